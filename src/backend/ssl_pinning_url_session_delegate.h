#pragma once

#include "backend/public_key_hash_provider.h"
#include "platform/server_trust_evaluator.h"

#include <QSslCertificate>
#include <QString>

#include <memory>

namespace backend {

// Accepts a server of the pinned host only when its own certificate's public key hashes to an allowed
// digest; other hosts need only pass the standard evaluation. A refusal ends the load as cancelled.
class SSLPinningURLSessionDelegate final : public platform::ServerTrustEvaluator {
public:
    SSLPinningURLSessionDelegate(std::shared_ptr<PublicKeyHashProvider> allowedKeyProvider,
                                 QString pinnedHost);

    bool accept(const Challenge& challenge) override;

private:
    std::shared_ptr<PublicKeyHashProvider> m_allowedKeyProvider;
    QString m_pinnedHost;
};

// Base64 SHA-256 of the certificate's DER SubjectPublicKeyInfo; empty when the key cannot be read.
QString publicKeyHash(const QSslCertificate& certificate);
bool publicKeyHashContainedIn(const QSslCertificate& certificate, PublicKeyHashProvider& keyProvider);

} // namespace backend
