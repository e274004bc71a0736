/*
 * Issues and checks tokens signed with HMAC-SHA256 under one server secret. The secret is read
 * from the data directory or made there, then handed to the constructor; sign and verify both
 * compute the signature over kind and payload with it, so no record of issued tokens is kept.
 */
#include "token_signer.h"

#include "private_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSaveFile>

namespace sample {

namespace {

// The URL alphabet contains no dot, so the dots in a token only separate its parts.
constexpr auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

} // namespace

TokenSigner::TokenSigner(QByteArray secret)
    : m_secret(std::move(secret))
{
}

QByteArray TokenSigner::loadOrCreateSecret(const QString& directory)
{
    const QString path = QDir(directory).filePath(QStringLiteral("server-secret"));
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        const QByteArray secret = QByteArray::fromHex(existing.readAll().trimmed());
        // A missing, unreadable or too short secret falls through to a new one.
        if (secret.size() >= 32)
            return secret;
    }
    QByteArray secret(32, '\0');
    // fillRange counts 32-bit words, so 32 bytes are 8 of them.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(secret.data()), secret.size() / 4);
    PrivateFiles::makeFolder(directory);
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failure before that leaves the path as it
    // was. The secret is returned even if saving failed; tokens signed with it then stop verifying
    // after a restart.
    if (file.open(QIODevice::WriteOnly) && PrivateFiles::restrict(file)) {
        file.write(secret.toHex());
        file.commit();
    }
    return secret;
}

QByteArray TokenSigner::sign(const QByteArray& kind, const QJsonObject& claims) const
{
    const QByteArray payload = QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(kBase64);
    // The kind is signed too, so a token cannot be passed off as another kind. It must contain no
    // dot, or verify would count more than three parts.
    const QByteArray signedPart = kind + '.' + payload;
    const QByteArray signature =
        QMessageAuthenticationCode::hash(signedPart, m_secret, QCryptographicHash::Sha256).toBase64(kBase64);
    return signedPart + '.' + signature;
}

std::optional<QJsonObject> TokenSigner::verify(const QByteArray& kind, const QByteArray& token) const
{
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3 || parts[0] != kind)
        return std::nullopt;
    const QByteArray expected =
        QMessageAuthenticationCode::hash(parts[0] + '.' + parts[1], m_secret, QCryptographicHash::Sha256)
            .toBase64(kBase64);
    if (expected != parts[2])
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(parts[1], kBase64);
    if (!decoded)
        return std::nullopt;
    // The payload is parsed only once the signature has matched.
    const QJsonDocument document = QJsonDocument::fromJson(*decoded);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace sample
