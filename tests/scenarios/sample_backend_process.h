#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

namespace scenarios {

// The sample backend as its own program on a free loopback port, with a data folder of its own that
// goes with it. Its console is kept for the failure messages and for steps that read it (the SMS code).
class SampleBackendProcess {
public:
    SampleBackendProcess() = default;
    ~SampleBackendProcess();
    SampleBackendProcess(const SampleBackendProcess&) = delete;
    SampleBackendProcess& operator=(const SampleBackendProcess&) = delete;

    // Starts it for the edition, with further command-line options, and waits until it listens; false
    // (with error()) when it does not or runs already. Started again after stop(), it listens on the
    // same port and keeps its data folder, as a backend back from a restart.
    bool start(const QString& edition, const QStringList& options = {}, int timeoutMs = 120000);
    // Ends it as a server is shut down (killed when it does not end in time); its console is kept.
    bool stop(int timeoutMs = 5000);
    // Sets its clock through its controls; false (with error()) when it refuses.
    bool setClock(const QDateTime& now);
    // Adds a fault rule ({"path", "status", "drop", "times", ...}); clears every rule.
    bool injectFault(const QJsonObject& rule);
    bool clearFaults();

    // An ordinary API call as the app makes it (path and query under the API base); none when it fails.
    std::optional<QByteArray> apiGet(const QString& pathAndQuery);
    // One of the logs it keeps in its data folder ("locations.log", "feedback.log"); empty when none.
    QString dataLog(const QString& name) const;

    // Every user's favourites list as the app last sent it, one per user who saved one.
    QList<QJsonArray> storedFavourites() const;

    QUrl baseUrl() const { return m_baseUrl; }
    QUrl apiBase() const;
    QUrl identityBase() const;
    // Where its sample web pages lie (terms of use, privacy notice, questions).
    QUrl pagesBase() const;
    QString dataDir() const { return m_dataDir.path(); }
    // Everything it has written so far.
    QString console();
    QString error() const { return m_error; }

private:
    bool control(const QByteArray& method, const QString& path, const QByteArray& json);

    QTemporaryDir m_dataDir;
    QProcess m_process;
    QByteArray m_output;
    QUrl m_baseUrl;
    QByteArray m_controlToken;
    QString m_error;
};

} // namespace scenarios
