#include "backend/ssl_pinning_url_session_delegate.h"

#include <QCryptographicHash>
#include <QSslKey>

namespace backend {

SSLPinningURLSessionDelegate::SSLPinningURLSessionDelegate(
    std::shared_ptr<PublicKeyHashProvider> allowedKeyProvider, QString pinnedHost)
    : m_allowedKeyProvider(std::move(allowedKeyProvider))
    , m_pinnedHost(std::move(pinnedHost))
{
}

bool SSLPinningURLSessionDelegate::accept(const Challenge& challenge)
{
    if (!challenge.trusted || challenge.chain.isEmpty() || challenge.chain.first().isNull())
        return false;
    if (challenge.host != m_pinnedHost)
        return true;
    return m_allowedKeyProvider && publicKeyHashContainedIn(challenge.chain.first(), *m_allowedKeyProvider);
}

QString publicKeyHash(const QSslCertificate& certificate)
{
    // The whole SubjectPublicKeyInfo, so keys of any algorithm and size hash correctly; for RSA-2048 it
    // is the fixed 24-byte header followed by the PKCS#1 key, the form the pins were made from.
    const QByteArray spki = certificate.publicKey().toDer();
    if (spki.isEmpty())
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(spki, QCryptographicHash::Sha256).toBase64());
}

bool publicKeyHashContainedIn(const QSslCertificate& certificate, PublicKeyHashProvider& keyProvider)
{
    const QString hash = publicKeyHash(certificate);
    return !hash.isEmpty() && keyProvider.allowedKeys().contains(hash);
}

} // namespace backend
