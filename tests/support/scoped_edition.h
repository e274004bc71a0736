#pragma once

#include "kit/lumra_static_content.h"
#include "platform/info_list.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

namespace testsupport {

// Runs with an information list naming the edition only, and puts the bundled list back after, so
// the tests after it read what the app reads, whatever the order.
class ScopedEdition {
public:
    explicit ScopedEdition(const QString& flavour)
    {
        platform::InfoList::install({{QStringLiteral("APP_FLAVOUR"), flavour}});
        kit::LumraStaticContent::resetCacheForTesting();
    }
    ~ScopedEdition()
    {
        QFile bundled(QString::fromLatin1(platform::InfoList::resourcePath));
        QVariantMap values;
        if (bundled.open(QIODevice::ReadOnly))
            values = QJsonDocument::fromJson(bundled.readAll()).object().toVariantMap();
        platform::InfoList::install(values);
        kit::LumraStaticContent::resetCacheForTesting();
    }
    ScopedEdition(const ScopedEdition&) = delete;
    ScopedEdition& operator=(const ScopedEdition&) = delete;
};

} // namespace testsupport
