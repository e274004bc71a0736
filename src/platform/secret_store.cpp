/*
 * Answers lookups from an in-memory hash and passes the whole set to the subclass's save() after a
 * change. The hash is changed before save() runs, so the set it gets already holds that change.
 * The JSON helpers turn a set into text and back.
 */
#include "platform/secret_store.h"

#include "platform/console.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace platform {

SecretStore::SecretStore(Secrets secrets)
    : m_secrets(std::move(secrets))
{
}

SecretStore::~SecretStore() = default;

std::optional<QString> SecretStore::secret(const QString& key) const
{
    const auto found = m_secrets.constFind(key);
    if (found == m_secrets.constEnd())
        return std::nullopt;
    return *found;
}

void SecretStore::setSecret(const QString& key, const QString& value, Kept kept)
{
    const auto found = m_secrets.constFind(key);
    if (found != m_secrets.constEnd() && *found == value && !kept)
        return;
    m_secrets.insert(key, value);
    // An empty `kept` goes on as an empty Saved: wrapped in the lambda it would test as callable,
    // then throw when called.
    save(m_secrets, kept ? Saved([kept](const QString& failure) { kept(failure.isEmpty()); }) : Saved());
}

void SecretStore::removeSecret(const QString& key)
{
    if (m_secrets.remove(key) > 0)
        save(m_secrets, {});
}

QByteArray SecretStore::encoded(const Secrets& secrets)
{
    QJsonObject object;
    for (auto it = secrets.constBegin(); it != secrets.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<SecretStore::Secrets> SecretStore::decoded(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    // Malformed text parses to a null document and ends here too; "{}" gives an empty set.
    if (!document.isObject())
        return std::nullopt;
    Secrets secrets;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // Other values are skipped: {"a":"x","b":1} yields only a.
        if (it.value().isString())
            secrets.insert(it.key(), it.value().toString());
    }
    return secrets;
}

} // namespace platform
