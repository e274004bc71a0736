#include "kit_view_fixture.h"

#include "kit/ui/device_facilities.h"
#include "kit/ui/screen_state_reporter.h"
#include "kit/ui/web_engine_setup.h"
#include "kit/ui/web_navigation_policy.h"
#include "kit/ui/web_view_coordinator.h"
#include "kit/ui/web_view_state.h"
#include "platform/recording_url_opener.h"
#include "platform/silent_haptic_feedback.h"
#include "rx/virtual_scheduler.h"
#include "support/loopback_server.h"
#include "support/qml_singletons.h"

#include <QAccessible>
#include <QQuickItem>
#include <QSignalSpy>

using kit::WebNavigationPolicy;
using Type = kit::WebNavigationPolicy::NavigationType;

namespace {

// The engine has to be set up before the test main makes the application object.
[[maybe_unused]] const bool webEngineReady = (kit::WebEngineSetup::initialize(), true);

// The members of a web view that the coordinator uses.
class FakeWebView : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canGoBack MEMBER canGoBack)
    Q_PROPERTY(QUrl url MEMBER url)

public:
    Q_INVOKABLE void reload() { ++reloads; }
    Q_INVOKABLE void goBack() { ++backs; }
    Q_INVOKABLE void stop() { ++stops; }

    bool canGoBack = false;
    QUrl url;
    int reloads = 0;
    int backs = 0;
    int stops = 0;
};

// A navigation or new-window request as the web view hands it over.
class FakeRequest : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl url MEMBER url)
    Q_PROPERTY(QUrl requestedUrl MEMBER url)
    Q_PROPERTY(int navigationType MEMBER navigationType)

public:
    FakeRequest(QUrl u, int type)
        : url(std::move(u))
        , navigationType(type)
    {
    }
    Q_INVOKABLE void accept() { answer = "accept"; }
    Q_INVOKABLE void reject() { answer = "reject"; }

    QUrl url;
    int navigationType;
    QString answer;
};

class RecordingReporter : public kit::ScreenStateReporter {
public:
    void trackState(const QString& name, const StateData& data) override { states.append({name, data}); }
    QList<std::pair<QString, StateData>> states;
};

TEST(WebNavigationPolicyTest, AllowsPerTheSheetsRules)
{
    const QUrl first("https://lumra.app/terms");
    const QUrl other("https://lumra.app/privacy");
    const QUrl maps("maps://?daddr=1,2");
    struct Case {
        bool canNavigate;
        QUrl request;
        Type type;
        bool mapsOpenable;
        WebNavigationPolicy::Decision expected;
    };
    const Case cases[] = {
        {true, other, Type::linkActivated, true, {true, std::nullopt}},
        {true, maps, Type::linkActivated, true, {true, maps}},
        {true, maps, Type::linkActivated, false, {true, std::nullopt}},
        {false, QUrl(), Type::linkActivated, true, {true, std::nullopt}},
        {false, first, Type::other, true, {true, std::nullopt}},
        {false, first, Type::reload, true, {true, std::nullopt}},
        {false, first, Type::linkActivated, true, {false, std::nullopt}},
        {false, first, Type::backForward, true, {false, std::nullopt}},
        {false, other, Type::other, true, {false, std::nullopt}},
        {false, maps, Type::linkActivated, true, {false, std::nullopt}},
    };
    for (const Case& c : cases) {
        const auto canOpen = [&](const QUrl& url) { return c.mapsOpenable && url.scheme() == "maps"; };
        EXPECT_EQ(WebNavigationPolicy::decide(c.canNavigate, first, c.request, c.type, canOpen), c.expected)
            << c.canNavigate << " " << c.request.toString().toStdString() << " " << int(c.type);
    }
    // The sheet has no address bar: a typed load, and a redirect of one, are the app's own.
    EXPECT_EQ(WebNavigationPolicy::fromWebEngine(1), Type::other);
    EXPECT_EQ(WebNavigationPolicy::fromWebEngine(6), Type::other);
    EXPECT_EQ(WebNavigationPolicy::fromWebEngine(0), Type::linkActivated);
    EXPECT_EQ(WebNavigationPolicy::fromWebEngine(4), Type::reload);
    EXPECT_EQ(WebNavigationPolicy::fromWebEngine(3), Type::backForward);
}

class WebViewCoordinatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        coordinator.setFacilities(&facilities);
        coordinator.setViewState(&state);
        coordinator.setWebView(&view);
    }

    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler mainScheduler{scheduler};
    platform::RecordingUrlOpener opener{{"https", "maps"}};
    RecordingReporter reporter;
    platform::SilentHapticFeedback haptics;
    kit::DeviceFacilities facilities{opener, haptics, reporter};
    kit::WebViewState state{QUrl("https://lumra.app/terms")};
    FakeWebView view;
    kit::WebViewCoordinator coordinator;
};

TEST_F(WebViewCoordinatorTest, LoadingStateFollowsNavigations)
{
    EXPECT_TRUE(state.isLoading());
    EXPECT_FALSE(state.canGoBack());
    view.canGoBack = true;
    coordinator.loadingChanged(kit::WebViewCoordinator::LoadSucceeded);
    EXPECT_FALSE(state.isLoading());
    EXPECT_TRUE(state.canGoBack());
    coordinator.loadingChanged(kit::WebViewCoordinator::LoadStarted);
    EXPECT_TRUE(state.isLoading());
    // A failure ends the loading like a finish and is not shown.
    view.canGoBack = false;
    coordinator.loadingChanged(kit::WebViewCoordinator::LoadFailed);
    EXPECT_FALSE(state.isLoading());
    EXPECT_FALSE(state.canGoBack());
}

// A page that never answers gives up after 60 s, as its request would: the load is stopped and reload
// works again. A load that ends in time, or a new one started since, is left alone.
TEST_F(WebViewCoordinatorTest, ALoadThatNeverEndsGivesUpAfterAMinute)
{
    QSignalSpy timedOut(&coordinator, &kit::WebViewCoordinator::loadTimedOut);
    scheduler.advance(59'999);
    EXPECT_TRUE(state.isLoading());
    scheduler.advance(1);
    EXPECT_FALSE(state.isLoading());
    EXPECT_EQ(view.stops, 1);
    EXPECT_EQ(timedOut.count(), 1);

    // A reload that finishes in time is not stopped later; one started anew counts from its start.
    coordinator.loadingChanged(kit::WebViewCoordinator::LoadStarted);
    scheduler.advance(30'000);
    coordinator.loadingChanged(kit::WebViewCoordinator::LoadSucceeded);
    coordinator.loadingChanged(kit::WebViewCoordinator::LoadStarted);
    scheduler.advance(59'000);
    EXPECT_TRUE(state.isLoading());
    EXPECT_EQ(view.stops, 1);
    scheduler.advance(1'000);
    EXPECT_FALSE(state.isLoading());
    EXPECT_EQ(view.stops, 2);
    EXPECT_EQ(timedOut.count(), 2);

    coordinator.loadingChanged(kit::WebViewCoordinator::LoadStarted);
    coordinator.loadingChanged(kit::WebViewCoordinator::LoadFailed);
    scheduler.advance(120'000);
    EXPECT_EQ(view.stops, 2);
}

TEST_F(WebViewCoordinatorTest, ActionsReachTheViewAndBackOnlyWhenItCan)
{
    kit::WebViewState bare(QUrl("https://lumra.app"));
    bare.performRefresh(); // no web view yet: nothing to run
    bare.performGoBack();

    state.performGoBack();
    EXPECT_EQ(view.backs, 0);
    view.canGoBack = true;
    state.performGoBack();
    EXPECT_EQ(view.backs, 1);
    state.performRefresh();
    EXPECT_EQ(view.reloads, 1);
}

TEST_F(WebViewCoordinatorTest, PolicyAnswersAndHandsMapsAddressesOver)
{
    FakeRequest link(QUrl("https://lumra.app/privacy"), 0);
    coordinator.decidePolicy(&link);
    EXPECT_EQ(link.answer, "accept");

    FakeRequest maps(QUrl("maps://?daddr=-37.8,144.9"), 0);
    coordinator.decidePolicy(&maps);
    ASSERT_EQ(opener.openedUrls().size(), 1);
    EXPECT_EQ(opener.openedUrls().first(), maps.url);
    // The maps app took it; the engine must not launch it again.
    EXPECT_EQ(maps.answer, "reject");

    opener.setOpenableSchemes({"https"});
    FakeRequest unopenable(QUrl("maps://?daddr=1,2"), 0);
    coordinator.decidePolicy(&unopenable);
    EXPECT_EQ(unopenable.answer, "accept");
    EXPECT_EQ(opener.openedUrls().size(), 1);

    kit::WebViewState locked(QUrl("https://lumra.app/terms"), true, false, false);
    coordinator.setViewState(&locked);
    FakeRequest away(QUrl("https://lumra.app/privacy"), 0);
    FakeRequest firstLoad(QUrl("https://lumra.app/terms"), 1);
    coordinator.decidePolicy(&away);
    coordinator.decidePolicy(&firstLoad);
    EXPECT_EQ(away.answer, "reject");
    EXPECT_EQ(firstLoad.answer, "accept");
}

TEST_F(WebViewCoordinatorTest, NewWindowsOpenInTheSameViewAndShowingReportsTheScreen)
{
    FakeRequest window(QUrl("https://lumra.app/faq"), 0);
    coordinator.newWindowRequested(&window);
    EXPECT_EQ(view.url, QUrl("https://lumra.app/faq"));

    coordinator.didAppear();
    ASSERT_EQ(reporter.states.size(), 1);
    EXPECT_EQ(reporter.states.first().first, "lumra:webview:home");
    EXPECT_TRUE(reporter.states.first().second.isEmpty());
}

// The sheet over the real web engine, with pages from a loopback server.
class WebViewSheetTest : public KitViewTest {
protected:
    WebViewSheetTest()
    {
        const QByteArray html = "text/html; charset=utf-8";
        server.setAnswer(
            "/", testsupport::LoopbackServer::Answer::respond(
                     200,
                     "<html><body style='margin:0;font-family:sans-serif'>"
                     "<a id='next' href='/next' target='_blank' style='display:block;height:400px;"
                     "background:#dde7ff;padding:16px'>Terms of use: read the next page</a></body></html>",
                     {{"Content-Type", html}}));
        server.setAnswer("/next",
                         testsupport::LoopbackServer::Answer::respond(
                             200, "<html><body><h1>Next page</h1></body></html>", {{"Content-Type", html}}));
    }

    bool loadSheet(kit::WebViewState& state)
    {
        return harness.load(component("WebView"),
                            {{"viewState", QVariant::fromValue<QObject*>(&state)},
                             {"title", QString("Terms of use")},
                             {"facilities", QVariant::fromValue<QObject*>(&testsupport::appFacilities())}});
    }
    // Page loads come from another process; wait for them on the real loop.
    static bool waitLong(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 45000); }
    int requestsFor(const QString& path) const
    {
        return int(std::count_if(server.requests().begin(), server.requests().end(),
                                 [&](const auto& r) { return r.path == path; }));
    }
    void clickPage()
    {
        QQuickItem* page = harness.find("web-view-page");
        QTest::mouseClick(harness.window(), Qt::LeftButton, Qt::NoModifier,
                          page->mapToScene({page->width() / 2, 100}).toPoint());
    }

    testsupport::LoopbackServer server;
};

TEST_F(WebViewSheetTest, LoadsFollowsANewWindowLinkGoesBackAndCloses)
{
    kit::WebViewState state(server.url("/"));
    ASSERT_TRUE(loadSheet(state)) << harness.errors().toStdString();
    EXPECT_EQ(harness.text("web-view-title"), "Terms of use");
    EXPECT_EQ(harness.size("web-view-back-button"), QSizeF(24, 24));
    EXPECT_FALSE(harness.property("web-view-back-button", "enabled").toBool());
    EXPECT_FALSE(harness.property("web-view-reload-button", "enabled").toBool());
    EXPECT_TRUE(harness.property("web-view-close-button", "enabled").toBool());

    ASSERT_TRUE(waitLong([&] { return !state.isLoading(); }));
    EXPECT_TRUE(harness.property("web-view-reload-button", "enabled").toBool());
    EXPECT_FALSE(harness.property("web-view-back-button", "enabled").toBool());
    // The page is drawn in the sheet, under the bar.
    QQuickItem* page = harness.find("web-view-page");
    const QPoint inLink = page->mapToScene({page->width() / 2, 100}).toPoint();
    EXPECT_TRUE(
        waitLong([&] { return harness.window()->grabWindow().pixelColor(inLink) == QColor("#dde7ff"); }));
    harness.saveScreenshot("web_view_sheet_light");
    setDark(true);
    EXPECT_EQ(colorOf("web-view-sheet"), themeColor("appSystemBackground"));
    harness.saveScreenshot("web_view_sheet_dark");
    setDark(false);

    // The link asks for a new window: it opens in this sheet, which can then go back.
    clickPage();
    ASSERT_TRUE(waitLong([&] { return state.canGoBack() && !state.isLoading(); }));
    EXPECT_EQ(requestsFor("/next"), 1);
    ASSERT_TRUE(harness.click("web-view-back-button"));
    ASSERT_TRUE(waitLong([&] { return !state.canGoBack() && !state.isLoading(); }));
    EXPECT_EQ(harness.find("web-view-page")->property("url").toUrl(), server.url("/"));

    QSignalSpy dismissed(harness.root(), SIGNAL(dismiss()));
    ASSERT_TRUE(harness.click("web-view-close-button"));
    EXPECT_EQ(dismissed.count(), 1);
}

TEST_F(WebViewSheetTest, AScreenReaderHearsTheSheetsTitleAndThePagesWords)
{
    kit::WebViewState state(server.url("/"));
    ASSERT_TRUE(loadSheet(state)) << harness.errors().toStdString();
    QAccessibleInterface* title = QAccessible::queryAccessibleInterface(harness.find("web-view-title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->role(), QAccessible::Heading);
    EXPECT_EQ(title->text(QAccessible::Name), "Terms of use");

    ASSERT_TRUE(waitLong([&] { return harness.isVisible("web-view-page-text"); }));
    QAccessibleInterface* words = QAccessible::queryAccessibleInterface(harness.find("web-view-page-text"));
    ASSERT_TRUE(words);
    EXPECT_EQ(words->text(QAccessible::Name), "Terms of use: read the next page");
    // Showing on the bus, not only present: a screen reader skips what is reported invisible.
    EXPECT_FALSE(words->state().invisible);

    // The bar's buttons press on Return.
    QSignalSpy dismissed(harness.root(), SIGNAL(dismiss()));
    harness.find("web-view-close-button")->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_Return);
    EXPECT_EQ(dismissed.count(), 1);
}

TEST_F(WebViewSheetTest, WithoutNavigationLinksDoNothingWhileReloadWorks)
{
    kit::WebViewState state(server.url("/"), true, false, false);
    ASSERT_TRUE(loadSheet(state)) << harness.errors().toStdString();
    ASSERT_TRUE(waitLong([&] { return !state.isLoading(); }));

    clickPage();
    // The refused link may still start a load in the engine's own time, which turns the reload button
    // off for a moment and swallows a tap: tap again while no fetch has followed. How often the engine
    // fetches the page is its own affair; what counts is that reload fetches it and no link is followed.
    const int fetchedBefore = requestsFor("/");
    bool reloaded = false;
    for (int tap = 0; tap < 5 && !reloaded; ++tap) {
        ASSERT_TRUE(waitLong([&] { return !state.isLoading(); }));
        ASSERT_TRUE(harness.click("web-view-reload-button"));
        reloaded =
            QTest::qWaitFor([&] { return requestsFor("/") > fetchedBefore && !state.isLoading(); }, 8000);
    }
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(requestsFor("/next"), 0);
    EXPECT_FALSE(state.canGoBack());
}

// Offline, the page cannot load: the sheet keeps its title and bar and says so in place of the page; a
// reload that works shows the page again.
TEST_F(WebViewSheetTest, APageThatCannotLoadLeavesTheSheetWithItsTitleAndAClearMessage)
{
    server.setAnswer("/offline", testsupport::LoopbackServer::Answer::drop());
    kit::WebViewState state(server.url("/offline"));
    ASSERT_TRUE(loadSheet(state)) << harness.errors().toStdString();
    ASSERT_TRUE(waitLong([&] { return harness.isVisible("web-view-load-failed"); }));
    EXPECT_EQ(harness.text("web-view-title"), "Terms of use");
    EXPECT_EQ(harness.text("web-view-load-failed-message"),
              "This page can't be shown right now. Check your connection, then reload it.");
    EXPECT_TRUE(harness.isVisible("web-view-close-button"));
    harness.saveScreenshot("web_view_sheet_offline_light");
    setDark(true);
    harness.saveScreenshot("web_view_sheet_offline_dark");
    setDark(false);

    server.setAnswer("/offline",
                     testsupport::LoopbackServer::Answer::respond(
                         200, "<html><body>Back</body></html>", {{"Content-Type", QByteArray("text/html")}}));
    ASSERT_TRUE(waitLong([&] { return !state.isLoading(); }));
    ASSERT_TRUE(harness.click("web-view-reload-button"));
    EXPECT_TRUE(waitLong([&] { return !harness.isVisible("web-view-load-failed") && !state.isLoading(); }));
}

} // namespace

#include "web_view_test.moc"
