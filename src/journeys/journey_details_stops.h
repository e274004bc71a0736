#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace journeys {

// The stop rows of a ridden leg, for the views (the singleton JourneyDetailsStops).
class JourneyDetailsStops : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit JourneyDetailsStops(QObject* parent = nullptr);

    // JourneyDetailsList::stopRows of the stops named.
    Q_INVOKABLE QVariantList rows(const QStringList& stopNames, bool expanded) const;
};

} // namespace journeys
