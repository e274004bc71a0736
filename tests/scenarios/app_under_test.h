#pragma once

#include "live_nmea_feed.h"
#include "recording_speech.h"
#include "sample_backend_process.h"

#include "platform/manual_clock.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QQuickWindow;

namespace app {
class Composition;
}

namespace platform {
class Reachability;
class RecordingUrlOpener;
class SecretStore;
} // namespace platform

namespace scenarios {

// The assembled app of one edition in this process, as its user starts it: the app's own composition
// with its positions from an NMEA log of a phone standing in the edition's city, against the sample
// backend of that edition on loopback. The app's clock and the backend's stand at the same instant.
// Only one per process: the app's objects are process-wide.
class AppUnderTest {
public:
    // The instant both clocks start at, on a weekday morning in the city.
    static QDateTime startInstant();

    explicit AppUnderTest(const QString& edition);
    ~AppUnderTest();
    AppUnderTest(const AppUnderTest&) = delete;
    AppUnderTest& operator=(const AppUnderTest&) = delete;

    // Starts the edition's backend with its clock set, then the app against it; false (with error())
    // when either cannot start.
    bool start();
    // Starts only the edition's backend, with further command-line options, its clock set; the app
    // then starts with startApp(backend().apiBase(), backend().identityBase()).
    bool startBackend(const QStringList& options = {});
    // Starts only the app, against a backend that runs already.
    bool startApp(const QUrl& apiBase, const QUrl& identityBase);
    QString error() const { return m_error; }
    // Closes the app as its user quits it, leaving what it stored; the backend runs on.
    void quitApp();

    QQuickWindow* window() const;
    // Whether a frame has drawn the animated splash of the "qorin" and "vesk" editions. It shows for about a
    // second from its first frame, which a busy machine may spend before a step looks at the window.
    bool drewSplash() const { return m_drewSplash; }
    SampleBackendProcess& backend() { return m_backend; }
    platform::ManualClock& clock() { return m_clock; }

    // Positions from then on come from a stream the scenario writes, not from the standing log; call
    // before startApp. The feed belongs to the app's position source.
    LiveNmeaFeed& feedPositionsLive();

    // The network path the app sees from then on, in place of the machine's; call before startApp.
    void watchNetworkThrough(std::shared_ptr<platform::Reachability> reachability)
    {
        m_reachability = std::move(reachability);
    }

    // What the app spoke, in order (the speech engine writes it down instead of speaking).
    QStringList spokenPrompts() const { return m_speech->spoken; }
    RecordingSpeech::Log& speech() { return *m_speech; }
    // The app speaks through the machine's own engine from then on, as ./run does, and nothing is
    // written down; call before startApp.
    void speakAloud() { m_speakAloud = true; }
    bool spokenAloud() const { return m_speakAloud; }

    // What the app handed to other apps (browser, dialler, maps): recorded here, never opened.
    QList<QUrl> openedUrls() const;

    // The edition's city centre and the NMEA log of a phone standing in it.
    double cityLatitude() const;
    double cityLongitude() const;
    QString positionLog() const;

private:
    void installInformationList(const QUrl& apiBase);

    QString m_edition;
    SampleBackendProcess m_backend;
    platform::ManualClock m_clock;
    std::shared_ptr<platform::SecretStore> m_secrets;
    std::unique_ptr<app::Composition> m_composition;
    LiveNmeaFeed* m_liveFeed = nullptr;
    std::shared_ptr<platform::RecordingUrlOpener> m_urls;
    std::shared_ptr<platform::Reachability> m_reachability;
    std::shared_ptr<RecordingSpeech::Log> m_speech = std::make_shared<RecordingSpeech::Log>();
    bool m_speakAloud = false;
    std::unique_ptr<LiveNmeaFeed> m_ownFeed;
    bool m_drewSplash = false;
    QMetaObject::Connection m_splashWatch;
    QString m_error;
};

} // namespace scenarios
