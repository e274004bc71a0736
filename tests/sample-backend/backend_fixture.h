#pragma once

#include "sample_backend.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// One sample backend in the test process on a free loopback port, at a fixed "now", with a
// data directory of its own, and a client to talk to it.
class BackendFixture : public ::testing::Test {
protected:
    struct Reply {
        int status = 0;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QByteArray body;
        QByteArray entityTag;
        QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
        bool isJson() const { return !QJsonDocument::fromJson(body).isNull(); }
    };
    enum class Credentials { Mobility, Security, None };

    static const char* const kNow; // a Monday morning, local summer time

    void SetUp() override;

    // Starts (or restarts) the server with extra command-line flags, keeping the data directory;
    // m_adjust, when set, changes the options the flags gave.
    void startBackend(const QStringList& flags = {});

    Reply send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = {},
               Credentials credentials = Credentials::Mobility,
               // Only how long a failure takes to show: a busy machine writes a dense answer late.
               const QList<QPair<QByteArray, QByteArray>>& headers = {}, int timeoutMs = 60000);
    Reply get(const QString& pathAndQuery, Credentials credentials = Credentials::Mobility)
    {
        return send("GET", pathAndQuery, {}, credentials);
    }
    Reply post(const QString& path, const QJsonObject& body, Credentials credentials = Credentials::Mobility)
    {
        return send("POST", path, QJsonDocument(body).toJson(), credentials);
    }

    // Signs a new user in through the identity protocol; returns the sign-in answer.
    QJsonObject signIn(const QString& phone = QStringLiteral("+61400000001"));

    // True when the body is {"errors": [{"title": text, "detail": text}]}.
    static bool isErrorBody(const QByteArray& body);

    QTemporaryDir m_dataDir;
    QNetworkAccessManager m_network;
    std::unique_ptr<sample::SampleBackend> m_backend;
    QStringList m_log;
    std::function<void(sample::BackendOptions&)> m_adjust;

    static const QString kClientId;
    static const QString kClientSecret;
    static const QString kSecurityId;
    static const QString kSecuritySecret;
    static const QByteArray kControlToken; // sent with every "/_control" request by send()
};
