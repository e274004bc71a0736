/*
 * Starts the sample backend program, learns its address from its console and talks to it over
 * HTTP. A start() must have succeeded before the address getters, the controls and apiGet() have a
 * base URL to work from. The waits for the listening line and for replies turn the event loop, so
 * this process's timers and sockets go on meanwhile, whereas stop() and the destructor block.
 * Failed starts and requests leave their reason in m_error, which a later success does not clear.
 */
#include "sample_backend_process.h"

#include "platform/environment_secrets.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

#include <memory>

namespace scenarios {

SampleBackendProcess::~SampleBackendProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // The process should be gone before m_dataDir, destroyed after m_process, removes the
        // folder it writes to.
        m_process.waitForFinished(5000);
    }
}

bool SampleBackendProcess::start(const QString& edition, const QStringList& options, int timeoutMs)
{
    if (!m_dataDir.isValid()) {
        m_error = QStringLiteral("no data folder: ") + m_dataDir.errorString();
        return false;
    }
    if (m_process.state() != QProcess::NotRunning) {
        m_error = QStringLiteral("the sample backend runs already");
        return false;
    }
    // Started again, it takes the port the app knows.
    const int port = m_baseUrl.isValid() ? m_baseUrl.port() : 0;
    // Each run gets a new token of 32 hex digits: the backend receives it on its command line, and
    // control() sends it with each request.
    m_controlToken = QUuid::createUuid().toByteArray(QUuid::Id128);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList arguments{QStringLiteral("--port"),          QString::number(port),
                                QStringLiteral("--edition"),       edition,
                                QStringLiteral("--data-dir"),      m_dataDir.path(),
                                QStringLiteral("--control-token"), QString::fromLatin1(m_controlToken)};
    // Only this run's console says where it listens.
    const qsizetype earlier = console().size();
    m_process.start(QStringLiteral(LUMRA_SAMPLE_BACKEND), arguments + options);
    static const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+)"));
    QRegularExpressionMatch match;
    // The wait also ends when the process does, so a backend that fails at once is reported
    // without using up the timeout. That is why the match is tested again afterwards.
    const bool listens = QTest::qWaitFor(
        [&] {
            match = listening.match(console(), earlier);
            return match.hasMatch() || m_process.state() == QProcess::NotRunning;
        },
        timeoutMs);
    if (!listens || !match.hasMatch()) {
        m_error = QStringLiteral("the sample backend did not start: ") + m_process.errorString() +
                  QStringLiteral("\n") + console().mid(earlier);
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        return false;
    }
    // The first start passes port 0 and reads the real one here. If the console names port 40123,
    // a start after stop() passes 40123, because stop() leaves this URL alone.
    m_baseUrl = QUrl(match.captured(1));
    return true;
}

bool SampleBackendProcess::stop(int timeoutMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return true;
    m_process.terminate();
    if (!m_process.waitForFinished(timeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Takes in what the process wrote up to its end, so that it is kept with the earlier output.
    console();
    return m_process.state() == QProcess::NotRunning;
}

QUrl SampleBackendProcess::apiBase() const
{
    // A path with a leading slash replaces the base's whole path; scheme, host and port stay.
    return m_baseUrl.resolved(QUrl(QStringLiteral("/api")));
}

QUrl SampleBackendProcess::identityBase() const
{
    return m_baseUrl.resolved(QUrl(QStringLiteral("/identity/v1")));
}

QUrl SampleBackendProcess::pagesBase() const
{
    return m_baseUrl.resolved(QUrl(QStringLiteral("/pages")));
}

QString SampleBackendProcess::console()
{
    // The bytes are collected first and decoded as a whole on each call, so a UTF-8 character
    // split between two reads comes out right once its rest has arrived.
    m_output += m_process.readAll();
    return QString::fromUtf8(m_output);
}

bool SampleBackendProcess::setClock(const QDateTime& now)
{
    // Qt::ISODate writes whole seconds, so milliseconds are dropped. A UTC time ends in Z, while a
    // local one carries no offset.
    return control(QByteArrayLiteral("POST"), QStringLiteral("/_control/clock"),
                   QJsonDocument(QJsonObject{{QStringLiteral("now"), now.toString(Qt::ISODate)}})
                       .toJson(QJsonDocument::Compact));
}

bool SampleBackendProcess::injectFault(const QJsonObject& rule)
{
    return control(QByteArrayLiteral("POST"), QStringLiteral("/_control/faults"),
                   QJsonDocument(rule).toJson(QJsonDocument::Compact));
}

bool SampleBackendProcess::clearFaults()
{
    return control(QByteArrayLiteral("DELETE"), QStringLiteral("/_control/faults"), QByteArrayLiteral("{}"));
}

// Only status 200 counts as success. A refused connection finishes the reply too, but without a
// status attribute, so toInt() gives 0 and the error reads "/_control/clock: 0".
bool SampleBackendProcess::control(const QByteArray& method, const QString& path, const QByteArray& json)
{
    QNetworkAccessManager network;
    QNetworkRequest request(m_baseUrl.resolved(QUrl(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("X-Control-Token"), m_controlToken);
    // The manager is the reply's parent. Declared after it, the reply is deleted first and so
    // leaves its parent before the manager deletes its children.
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, json));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 60000)) {
        m_error = path + QStringLiteral(": no answer");
        return false;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        m_error = path + QStringLiteral(": ") + QString::number(status) + QLatin1Char(' ') +
                  QString::fromUtf8(reply->readAll());
        return false;
    }
    return true;
}

std::optional<QByteArray> SampleBackendProcess::apiGet(const QString& pathAndQuery)
{
    QNetworkAccessManager network;
    // The path is appended as text because resolving "/stops?x=1" against the base would drop its
    // "/api". It therefore has to begin with a slash.
    QNetworkRequest request(QUrl(apiBase().toString() + pathAndQuery));
    request.setRawHeader(QByteArrayLiteral("client_id"),
                         QByteArray(EnvironmentSecrets::LumraClientId_Mobility.data()));
    request.setRawHeader(QByteArrayLiteral("client_secret"),
                         QByteArray(EnvironmentSecrets::LumraClientSecret_Mobility.data()));
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 60000)) {
        m_error = pathAndQuery + QStringLiteral(": no answer");
        return std::nullopt;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    if (status != 200) {
        m_error = pathAndQuery + QStringLiteral(": ") + QString::number(status) + QLatin1Char(' ') +
                  QString::fromUtf8(body);
        return std::nullopt;
    }
    return body;
}

QString SampleBackendProcess::dataLog(const QString& name) const
{
    QFile file(QDir(m_dataDir.path()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A missing folder gives an empty list and a file that cannot be opened is passed over, but one
// that holds no JSON array still adds an empty array.
QList<QJsonArray> SampleBackendProcess::storedFavourites() const
{
    QList<QJsonArray> lists;
    const QDir folder(m_dataDir.path() + QStringLiteral("/favourites"));
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            lists.append(QJsonDocument::fromJson(file.readAll()).array());
    }
    return lists;
}

} // namespace scenarios
