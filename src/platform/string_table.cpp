/*
 * Serves localized texts from one process-wide table that all lookups share behind a mutex. The
 * first lookup reads and parses the bundled resource; later ones only search the hash. loadJson
 * parses its data first and hands the result to install, which swaps the whole table and marks it
 * as loaded, so the resource is not read over it afterwards.
 */
#include "platform/string_table.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

namespace platform {

namespace {

struct TableState {
    QMutex mutex;
    bool loaded = false;
    QHash<QString, StringTable::Entry> entries;
};

TableState& state()
{
    static TableState s;
    return s;
}

// Only broken JSON or a top level that is not an object fails the whole parse. A value that is
// neither text nor object is skipped: {"a": "Hi", "b": 3} gives a table holding just "a".
std::optional<QHash<QString, StringTable::Entry>> parse(const QByteArray& json)
{
    QJsonParseError error{};
    const auto doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    QHash<QString, StringTable::Entry> entries;
    const auto object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        StringTable::Entry entry;
        if (it->isString()) {
            entry.text = it->toString();
        } else if (it->isObject()) {
            const auto forms = it->toObject();
            entry.plural = true;
            entry.one = forms.value(QStringLiteral("one")).toString();
            entry.text = forms.value(QStringLiteral("other")).toString();
        } else {
            continue;
        }
        entries.insert(it.key(), entry);
    }
    return entries;
}

// Caller holds the mutex.
const QHash<QString, StringTable::Entry>& entriesLocked()
{
    auto& s = state();
    if (!s.loaded) {
        // Set before the file is tried, so a failed read is not repeated on each lookup; keys then
        // read as missing until a table is installed.
        s.loaded = true;
        QFile file(QString::fromLatin1(StringTable::resourcePath));
        if (file.open(QIODevice::ReadOnly)) {
            if (auto parsed = parse(file.readAll()))
                s.entries = std::move(*parsed);
        }
    }
    return s.entries;
}

QString missing(const QString& key)
{
    return QStringLiteral("[LOC_ERR] ") + key;
}

} // namespace

QString StringTable::text(const QString& key)
{
    QMutexLocker lock(&state().mutex);
    const auto& entries = entriesLocked();
    const auto it = entries.constFind(key);
    return it == entries.cend() ? missing(key) : it->text;
}

QString StringTable::plural(const QString& key, long long n)
{
    QMutexLocker lock(&state().mutex);
    const auto& entries = entriesLocked();
    const auto it = entries.constFind(key);
    if (it == entries.cend())
        return missing(key);
    return (it->plural && n == 1) ? it->one : it->text;
}

bool StringTable::contains(const QString& key)
{
    QMutexLocker lock(&state().mutex);
    return entriesLocked().contains(key);
}

bool StringTable::loadJson(const QByteArray& json)
{
    auto parsed = parse(json);
    if (!parsed)
        return false;
    // install locks the mutex itself and QMutex is not recursive, so it must not be held here.
    install(std::move(*parsed));
    return true;
}

void StringTable::install(QHash<QString, Entry> table)
{
    QMutexLocker lock(&state().mutex);
    state().loaded = true;
    state().entries = std::move(table);
}

} // namespace platform
