#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// An area's parking answer holding these features.
inline QByteArray parkingCollection(const QStringList& features)
{
    return (QStringLiteral(R"({"type": "FeatureCollection", "features": [)") + features.join(',') +
            QStringLiteral("]}"))
        .toUtf8();
}

// A car park at (latitude -37.81, longitude 144.96) with extra properties.
inline QString parkingFeature(const QString& id, const QString& extra = {},
                              const QString& type = QStringLiteral("off_street"))
{
    return QStringLiteral(
               R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [144.96, -37.81]},
            "properties": {"id": "%1", "type": "%2", "parking-availability": "vacancies" %3}})")
        .arg(id, type, extra.isEmpty() ? QString() : QStringLiteral(",") + extra);
}

} // namespace testsupport
