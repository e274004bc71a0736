/*
 * Assembles one edition of the app inside the test process, with its clock, speech, opened links,
 * positions and, when given, network path replaced by ones the scenario controls. Control runs
 * from the backend, whose clock is set first, to startApp, which installs the information list,
 * picks a position source and hands everything to the composition in one options object. Whatever
 * changes those options must therefore be called before startApp. The composition borrows the
 * clock and shares the recorders, so the records stay readable after the app has quit.
 */
#include "app_under_test.h"
#include "recording_speech.h"

#include "app/composition.h"
#include "platform/clock.h"
#include "platform/file_secret_store.h"
#include "platform/info_list.h"
#include "platform/qt_location_source.h"
#include "platform/recording_url_opener.h"
#include "support/drawn_scene.h"
#ifdef LUMRA_HAS_WEBENGINE
#include "kit/ui/web_engine_setup.h"
#endif

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNmeaPositionInfoSource>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimeZone>

#include <utility>

namespace scenarios {

namespace {

// An exact, case-sensitive match; every other edition name falls through to the Lumra town's
// coordinates and log.
bool isQorin(const QString& edition)
{
    return edition == QLatin1String("qorin");
}

} // namespace

QDateTime AppUnderTest::startInstant()
{
    // Tuesday 14 May 2024, 8:30 in the morning at +10:00.
    return QDateTime(QDate(2024, 5, 14), QTime(8, 30), QTimeZone(10 * 3600));
}

AppUnderTest::AppUnderTest(const QString& edition)
    : m_edition(edition)
    , m_clock(startInstant(), QTimeZone(10 * 3600))
{
}

AppUnderTest::~AppUnderTest()
{
    // The composition holds a plain pointer to m_clock and the splash watch writes to this object,
    // so the app goes first, while every member is still alive.
    m_composition.reset();
}

bool AppUnderTest::start()
{
    return startBackend() && startApp(m_backend.apiBase(), m_backend.identityBase());
}

bool AppUnderTest::startBackend(const QStringList& options)
{
    if (!m_backend.start(m_edition, options) || !m_backend.setClock(startInstant())) {
        m_error = m_backend.error();
        return false;
    }
    return true;
}

bool AppUnderTest::startApp(const QUrl& apiBase, const QUrl& identityBase)
{
    // What the app makes and caches once per process would belong to the first app started here.
    static bool started = false;
    // The flag is set before anything can fail, so a start that fails further down also uses up
    // the process's one attempt.
    if (std::exchange(started, true)) {
        m_error =
            QStringLiteral("the app starts once per process: run each scenario in a process of its own");
        return false;
    }
    installInformationList(apiBase);
    // The app's own fallback when the desktop has no secret service; a desktop's keyring is not the
    // scenario's to touch.
    m_secrets = std::make_shared<platform::FileSecretStore>(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Secrets.json"),
        m_clock);
    // Nothing leaves a scenario for a browser, a dialler or a maps app; every scheme counts as taken.
    m_urls = std::make_shared<platform::RecordingUrlOpener>(
        QSet<QString>{"http", "https", "mailto", "tel", "maps", "comgooglemaps"});

    std::unique_ptr<QGeoPositionInfoSource> positions;
    if (m_ownFeed) {
        auto live = std::make_unique<QNmeaPositionInfoSource>(QNmeaPositionInfoSource::RealTimeMode);
        // The live source becomes the feed's parent before the unique pointer lets go, so the feed
        // has exactly one owner afterwards. m_liveFeed keeps pointing at it for the scenario to
        // write to, which holds only as long as the position source lives.
        m_ownFeed->setParent(live.get());
        live->setDevice(m_ownFeed.release());
        positions = std::move(live);
    } else {
        positions = platform::QtLocationSource::createNmeaReplay(positionLog());
    }
    // Only the replay branch can leave this null; the live branch has always made its source.
    if (!positions) {
        m_error = QStringLiteral("cannot replay ") + positionLog();
        return false;
    }
    app::Composition::Options options;
    options.locationSource = std::make_shared<platform::QtLocationSource>(std::move(positions));
    options.apiBase = apiBase;
    options.identityBase = identityBase;
    options.urlOpener = m_urls;
    options.reachability = m_reachability;
    // The same clock object that clock() returns, so a scenario that moves it moves the app's time
    // too.
    options.clock = &m_clock;
    options.secrets = m_secrets;
    // The log is shared with the recorder, not owned by it, so spokenPrompts() still answers once
    // the composition is gone.
    if (!m_speakAloud)
        options.speech = std::make_shared<RecordingSpeech>(m_speech);
#ifdef LUMRA_HAS_WEBENGINE
    // As the app's main: the web-page sheet shows pages, in the context they share, which the test main
    // started making.
    options.webEngineAvailable = true;
    options.beforeFirstFrame = [] { kit::WebEngineSetup::installSharedContext(); };
#endif
    m_composition = std::make_unique<app::Composition>(std::move(options));
    if (QQuickWindow* shown = window()) {
        // afterAnimating comes on the GUI thread before each frame is synchronised, so the items
        // can be walked without racing the renderer. The window is the context object, which ends
        // the connection with it.
        m_splashWatch = QObject::connect(shown, &QQuickWindow::afterAnimating, shown, [this, shown] {
            testsupport::walkItems(shown->contentItem(), true, [this](QQuickItem* item) {
                if (item->objectName() != QLatin1String("animated-qorin-splash-screen") ||
                    item->width() <= 0 || item->height() <= 0)
                    return false;
                // An item with no width or height draws nothing, so only a splash with a real size
                // counts.
                m_drewSplash = true;
                return true;
            });
            // One sighting is enough; without the disconnect every later frame would walk the item
            // tree again.
            if (m_drewSplash)
                QObject::disconnect(m_splashWatch);
        });
    }
    return true;
}

LiveNmeaFeed& AppUnderTest::feedPositionsLive()
{
    // Later calls return the same feed. startApp chooses the live source by finding m_ownFeed set.
    if (!m_liveFeed) {
        m_ownFeed = std::make_unique<LiveNmeaFeed>();
        m_liveFeed = m_ownFeed.get();
    }
    return *m_liveFeed;
}

void AppUnderTest::quitApp()
{
    m_composition.reset();
    // Handles what the closing left in the event queue before the caller goes on.
    QCoreApplication::processEvents();
}

QList<QUrl> AppUnderTest::openedUrls() const
{
    return m_urls ? m_urls->openedUrls() : QList<QUrl>();
}

QQuickWindow* AppUnderTest::window() const
{
    // Null before startApp and again after quitApp.
    return m_composition ? m_composition->window() : nullptr;
}

double AppUnderTest::cityLatitude() const
{
    return isQorin(m_edition) ? -33.8688 : -37.8124517;
}

double AppUnderTest::cityLongitude() const
{
    return isQorin(m_edition) ? 151.2093 : 144.9595111;
}

QString AppUnderTest::positionLog() const
{
    // The "lumra" and "vesk" editions share the town of Lumra.
    return isQorin(m_edition) ? QStringLiteral(LUMRA_SCENARIO_SOURCE_DIR "/qorin_standing.nmea")
                              : QStringLiteral(LUMRA_SOURCE_DIR "/resources/location/sample_trip.nmea");
}

void AppUnderTest::installInformationList(const QUrl& apiBase)
{
    // The build's list, as the edition's own build would have it.
    QFile file(QString::fromLatin1(platform::InfoList::resourcePath));
    // Stays empty when the resource cannot be opened; the entries inserted below are installed all
    // the same.
    QVariantMap values;
    if (file.open(QIODevice::ReadOnly))
        values = QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
    const QString builtDomain = values.value(QStringLiteral("SUPPORT_EMAIL")).toString().section(u'@', 1);
    const QString domain = m_edition + QStringLiteral(".example");
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it->typeId() == QMetaType::QString && !builtDomain.isEmpty())
            *it = it->toString().replace(builtDomain, domain);
    }
    // As ./run builds it: the web pages from the sample backend beside the API.
    const QString pages = apiBase.resolved(QUrl(QStringLiteral("/pages"))).toString();
    // The leading slash in "/pages" replaced the API base's whole path, so these pages keep only
    // its scheme, host and port. They are inserted after the loop, which would otherwise rewrite
    // their text as well.
    values.insert(QStringLiteral("TERMS_URL"), pages + QStringLiteral("/legal/terms"));
    values.insert(QStringLiteral("PRIVACY_URL"), pages + QStringLiteral("/legal/privacy"));
    values.insert(QStringLiteral("FAQ_URL"), pages + QStringLiteral("/faq"));
    values.insert(QStringLiteral("APP_FLAVOUR"), m_edition);
    values.insert(QStringLiteral("FIREBASE_PLIST_FILENAME"), QStringLiteral("IdentityService-") + m_edition);
    platform::InfoList::install(values);
}

} // namespace scenarios
