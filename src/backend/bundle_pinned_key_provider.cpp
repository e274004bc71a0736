/*
 * Reads the pinned key digests from a JSON resource at the first request and answers later
 * requests from the kept list. The checks go from the outside in: the file, the JSON syntax, the
 * structure, then the prefix of each entry. The first one that fails is fatal, so a caller is not
 * handed part of a list.
 */
#include "backend/bundle_pinned_key_provider.h"

#include "kit/fatal_error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace backend {

BundlePinnedKeyProvider::BundlePinnedKeyProvider(const QString& bundleResourceName, const QString& bundle)
    : m_bundleResourcePath(bundle + QLatin1Char('/') + bundleResourceName + QStringLiteral(".json"))
{
}

QStringList BundlePinnedKeyProvider::allowedKeys()
{
    // An empty list also counts as read, since the optional is then set.
    if (!m_allowedKeys)
        m_allowedKeys = extractAllowedKeys();
    return *m_allowedKeys;
}

QStringList BundlePinnedKeyProvider::extractAllowedKeys() const
{
    QFile file(m_bundleResourcePath);
    if (!file.open(QIODevice::ReadOnly))
        kit::fatalError(QStringLiteral("Error loading/deserialising keys.json file"));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        kit::fatalError(QStringLiteral("Error loading/deserialising keys.json file"));
    if (!document.isObject() || !document.object().value(QLatin1String("keys")).isArray())
        kit::fatalError(QStringLiteral("Unexpected JSON Structure"));
    const QJsonArray entries = document.object().value(QLatin1String("keys")).toArray();
    // The types are checked in a pass of their own, because toString() turns a number into an
    // empty string, which would be reported below as a bad prefix.
    for (const QJsonValue& entry : entries) {
        if (!entry.isString())
            kit::fatalError(QStringLiteral("Unexpected JSON Structure"));
    }
    const QLatin1String prefix("sha256/");
    QStringList keys;
    for (const QJsonValue& entry : entries) {
        const QString text = entry.toString();
        if (!text.startsWith(prefix))
            kit::fatalError(
                QStringLiteral("Invalidly formatted key entry. Expecting 'sha256/<PublicKeyInfoHash>'"));
        // "sha256/abc=" is kept as "abc=".
        keys.append(text.mid(prefix.size()));
    }
    return keys;
}

} // namespace backend
