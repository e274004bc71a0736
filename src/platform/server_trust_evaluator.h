#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslError>
#include <QString>

namespace platform {

// Decides whether a TLS server may be talked to, after the standard chain check. Refusing a server
// ends its request as cancelled.
class ServerTrustEvaluator {
public:
    struct Challenge {
        QString host;
        // The server's chain, its own certificate first.
        QList<QSslCertificate> chain;
        // Whether the chain passed the standard evaluation, and why not when it did not.
        bool trusted = false;
        QList<QSslError> errors;
    };

    virtual ~ServerTrustEvaluator() = default;
    virtual bool accept(const Challenge& challenge) = 0;
};

} // namespace platform
