/*
 * Makes a new key pair and a self-signed certificate with OpenSSL, then moves both into Qt's types
 * as PEM text held in memory. The public key is also copied out as DER, so the OpenSSL objects can
 * be freed before the result is returned.
 */
#include "test_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

QByteArray fromBio(BIO* bio)
{
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, so the bytes are copied before the caller frees
    // the BIO.
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, size);
}

} // namespace

TestCertificate TestCertificate::make(KeyType type)
{
    EVP_PKEY* key = type == KeyType::rsa2048 ? EVP_RSA_gen(2048) : EVP_EC_gen("P-256");
    X509* x509 = X509_new();
    // The field counts from zero: 2 means version 3, which extensions require.
    X509_set_version(x509, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 7);
    X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x509), 3600L * 24 * 365);
    X509_set_pubkey(x509, key);
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(x509, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x509, x509, nullptr, nullptr, 0);
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
        X509_add_ext(x509, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // The signature covers the fields and the extension, so it has to come after them.
    X509_sign(x509, key, EVP_sha256());

    TestCertificate out;
    BIO* certBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certBio, x509);
    out.certificate = QSslCertificate(fromBio(certBio), QSsl::Pem);
    BIO_free(certBio);

    BIO* keyBio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
    out.privateKey = QSslKey(fromBio(keyBio), type == KeyType::rsa2048 ? QSsl::Rsa : QSsl::Ec, QSsl::Pem);
    BIO_free(keyBio);

    unsigned char* der = nullptr;
    int len = i2d_PUBKEY(key, &der);
    out.spkiDer = QByteArray(reinterpret_cast<const char*>(der), len);
    OPENSSL_free(der);
    if (type == KeyType::rsa2048) {
        // With a null pointer the call allocates a buffer; otherwise it would write to the one
        // just freed.
        der = nullptr;
        len = i2d_PublicKey(key, &der); // PKCS#1 RSAPublicKey for an RSA key
        out.pkcs1Der = QByteArray(reinterpret_cast<const char*>(der), len);
        OPENSSL_free(der);
    }
    X509_free(x509);
    EVP_PKEY_free(key);
    return out;
}
