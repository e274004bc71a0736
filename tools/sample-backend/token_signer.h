#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <optional>

namespace sample {

// Signed, self-contained tokens ("<kind>.<payload>.<signature>", base64url), so tokens stay
// valid across a restart of the server as long as its data directory is kept.
class TokenSigner {
public:
    explicit TokenSigner(QByteArray secret);

    // A secret kept in the directory (created on first use); a fresh one when it cannot be kept.
    static QByteArray loadOrCreateSecret(const QString& directory);

    QByteArray sign(const QByteArray& kind, const QJsonObject& claims) const;
    // The claims of a token of that kind with a good signature; nothing otherwise.
    std::optional<QJsonObject> verify(const QByteArray& kind, const QByteArray& token) const;

private:
    QByteArray m_secret;
};

} // namespace sample
