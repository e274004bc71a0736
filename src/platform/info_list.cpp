/*
 * Answers lookups from one process-wide map, filled from a JSON resource at the first lookup
 * unless install has supplied it before. One mutex guards both the map and its loaded flag.
 */
#include "platform/info_list.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

namespace platform {

namespace {

struct ListState {
    QMutex mutex;
    bool loaded = false;
    QVariantMap values;
};

ListState& state()
{
    static ListState s;
    return s;
}

} // namespace

QVariant InfoList::value(const QString& key)
{
    auto& s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.loaded) {
        // Set before the file is opened, so a missing or malformed resource is tried once and
        // leaves keys invalid until install is called.
        s.loaded = true;
        QFile file(QString::fromLatin1(resourcePath));
        if (file.open(QIODevice::ReadOnly)) {
            const auto doc = QJsonDocument::fromJson(file.readAll());
            if (doc.isObject())
                s.values = doc.object().toVariantMap();
        }
    }
    return s.values.value(key);
}

void InfoList::install(QVariantMap values)
{
    auto& s = state();
    QMutexLocker lock(&s.mutex);
    // Keeps a later first lookup from reading the resource over the installed values.
    s.loaded = true;
    s.values = std::move(values);
}

} // namespace platform
