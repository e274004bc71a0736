#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>

// A self-signed certificate for 127.0.0.1 made at run time, with the digests a pin list would hold.
struct TestCertificate {
    enum class KeyType { rsa2048, ecP256 };

    QSslCertificate certificate;
    QSslKey privateKey;
    QByteArray spkiDer;  // the DER SubjectPublicKeyInfo
    QByteArray pkcs1Der; // RSA only: the PKCS#1 public key
    static TestCertificate make(KeyType type);
};
