/*
 * Checks which screen AppContainer chooses from the edition, the view state's flags and the
 * stores, and how the loaded root view follows that choice with its splash, sign-in flow, sheets
 * and banner. A test calls makeRoot, then loadRoot if it needs the view, and then brings the
 * session and the launch through, by finishStart or step by step. From there it sends events
 * through the messaging, network and user store objects it shares with the container. Time moves
 * only when a test advances the clock or the animations, so a state half way through a move can be
 * held and looked at.
 */
#include "fake_main_screen.h"
#include "kit/ui/lumra_banner_store.h"
#include "platform/bug_reporting.h"
#include "platform/in_app_messaging.h"
#include "shell/app_container.h"
#include "shell/app_container_view_state.h"
#include "shell/bug_reporter.h"
#include "shell_fixture.h"
#include "support/documents_read.h"

#include <QAccessible>
#include <QEasingCurve>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace shelltest {
namespace {

using shell::AppContainer;
using Screen = shell::AppContainer::Screen;
using platform::MessengerWindowEvent;

class AppContainerTest : public ShellViewTest {
protected:
    // The edition goes to the base fixture before a container is made; derived fixtures pass their
    // own through here.
    explicit AppContainerTest(const QString& edition = QStringLiteral("lumra"))
        : ShellViewTest(edition)
    {
    }
    ~AppContainerTest() override
    {
        // The order matters: the loaded view holds a bare pointer to the container, and the
        // container was given the view state by reference. Each goes before what it uses.
        unload();
        container.reset();
        viewState.reset();
    }

    void makeRoot(std::optional<bool> animatedSplash = std::nullopt) { makeRoot(animatedSplash, rootViews); }
    // Takes the services as an argument so that a test can put its own messenger or bug reporter
    // in place of the fixture's.
    void makeRoot(std::optional<bool> animatedSplash, const shell::RootViewServices& views)
    {
        // The view state comes first because the container is built on it. An empty animatedSplash
        // leaves the starting value of that flag to the view state.
        viewState = std::make_unique<shell::AppContainerViewState>(defaults, *launchStore, *userStore,
                                                                   animatedSplash);
        container = std::make_unique<AppContainer>(*viewState, mainScreen, network, messaging, views);
    }
    // The launch and the session are through, the first-run screens done.
    void finishStart()
    {
        // Being a guest is what keeps the choice of signing in from coming up; tests that want
        // that screen go through these steps without it. The two flags are cleared last, by hand,
        // so no splash has to play out and the clock stays where it was.
        settleSession();
        userStore->setIsGuestUser(true);
        launchSource.succeed(allowingConfiguration());
        runUntilIdle();
        viewState->setShowAnimatedSplash(false);
        viewState->setShowWalkthrough(false);
    }
    bool loadRoot()
    {
        // The view gets a plain QObject pointer; the fixture's unique_ptr goes on owning the
        // container, so the view has to be unloaded first.
        const bool loaded =
            load("AppContainerView", {{"container", QVariant::fromValue<QObject*>(container.get())}});
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        return loaded;
    }
    int hideRequests() const
    {
        // Counts over the whole test, so an expected 1 after a second wait means that no further
        // request was made.
        return int(std::count_if(messaging.calls().cbegin(), messaging.calls().cend(),
                                 [](const auto& c) { return c.operation == "hideMessenger"; }));
    }

    // Declared before the container, which takes it by reference, so it is destroyed after it.
    FakeMainScreen mainScreen;
    std::unique_ptr<shell::AppContainerViewState> viewState;
    std::unique_ptr<AppContainer> container;
};

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct ScreenCase {
    const char* name;
    const char* edition;
    bool staticSplash, animatedSplash, walkthrough, onboarding;
    Screen expected;
};

class ScreenChoiceTest : public AppContainerTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenChoiceTest, EachEditionLooksOnlyAtItsOwnFlags)
{
    // The fixture starts as lumra, so the row's edition is set before the container is made. No
    // view is loaded: screen() answers from the flags alone.
    setEdition(QString::fromUtf8(GetParam().edition));
    makeRoot();
    viewState->setShowStaticSplash(GetParam().staticSplash);
    viewState->setShowAnimatedSplash(GetParam().animatedSplash);
    viewState->setShowWalkthrough(GetParam().walkthrough);
    viewState->setShowUserOnboarding(GetParam().onboarding);
    EXPECT_EQ(container->screen(), GetParam().expected);
}

// The lumra rows clear one flag after another and so spell out the precedence: static splash,
// animated splash, walkthrough, onboarding, map. In the other editions a row that sets a flag and
// still expects LoadingPage shows that the flag is ignored there. For example, qorin with only the
// static splash set gets the loading page, and an unknown edition heeds the animated splash but
// not the other three.
INSTANTIATE_TEST_SUITE_P(
    Editions, ScreenChoiceTest,
    ::testing::Values(
        ScreenCase{"lumraStaticBeforeAnimated", "lumra", true, true, true, true, Screen::StaticSplash},
        ScreenCase{"lumraAnimated", "lumra", false, true, true, true, Screen::AnimatedSplash},
        ScreenCase{"lumraWalkthrough", "lumra", false, false, true, true, Screen::Walkthrough},
        ScreenCase{"lumraOnboarding", "lumra", false, false, false, true, Screen::UserOnboarding},
        ScreenCase{"lumraMap", "lumra", false, false, false, false, Screen::MapScreen},
        ScreenCase{"qorinNeverStaticSplash", "qorin", true, false, false, false, Screen::LoadingPage},
        ScreenCase{"qorinNeverWalkthrough", "qorin", false, false, true, false, Screen::LoadingPage},
        ScreenCase{"qorinOnboarding", "qorin", false, false, false, true, Screen::UserOnboarding},
        ScreenCase{"veskAnimated", "vesk", true, true, false, false, Screen::AnimatedQorinSplash},
        ScreenCase{"veskNeverOnboarding", "vesk", false, false, false, true, Screen::LoadingPage},
        ScreenCase{"unknownEdition", "other", true, false, true, true, Screen::LoadingPage},
        ScreenCase{"unknownEditionAnimated", "other", false, true, false, false, Screen::AnimatedSplash}),
    [](const auto& info) { return std::string(info.param.name); });

class QorinRootTest : public AppContainerTest {
protected:
    QorinRootTest()
        : AppContainerTest(QStringLiteral("qorin"))
    {
    }
};

TEST_F(QorinRootTest, WithoutAMessengerWindowTheMapComesAtTheFiveSecondTick)
{
    makeRoot(true);
    ASSERT_TRUE(loadRoot());
    finishStart();
    EXPECT_EQ(container->screen(), Screen::LoadingPage);
    harness.saveScreenshot("root-qorin-loading");
    // Stopping at 4999 ms and then adding one pins the tick to exactly five seconds. It sends a
    // hide request even though no window was announced.
    advance(4999);
    EXPECT_EQ(container->screen(), Screen::LoadingPage);
    advance(1);
    EXPECT_EQ(container->screen(), Screen::MapScreen);
    EXPECT_EQ(hideRequests(), 1);
    // Long enough for four more ticks, had the timer been a repeating one.
    advance(20000);
    EXPECT_EQ(hideRequests(), 1) << "the tick comes once";
}

TEST_F(QorinRootTest, AnAnnouncedWindowKeepsTheLoadingPageUntilItIsAboutToHide)
{
    makeRoot(true);
    ASSERT_TRUE(loadRoot());
    finishStart();
    // The window is announced at 2 s, well before the tick, so the tick at 2000 + 3000 ms finds it
    // already known.
    advance(2000);
    messaging.sendWindowEvent(MessengerWindowEvent::WillShow);
    EXPECT_TRUE(mainScreen.isOnboardingShown());
    EXPECT_EQ(container->screen(), Screen::LoadingPage) << "the main screen's flag is read, not observed";
    advance(3000);
    EXPECT_EQ(hideRequests(), 1) << "at 5 s the window is told to hide";
    EXPECT_EQ(container->screen(), Screen::LoadingPage);
    // The tick only asked for the window to go; the map waits for the word that it is going.
    messaging.sendWindowEvent(MessengerWindowEvent::WillHide);
    EXPECT_EQ(container->screen(), Screen::MapScreen);
}

TEST_F(QorinRootTest, AWindowAnnouncedDuringTheSplashGivesTheMapAsSoonAsTheSplashEnds)
{
    makeRoot(true);
    ASSERT_TRUE(loadRoot());
    // finishStart is not used here because it would end the splash before the window could be
    // announced.
    settleSession();
    userStore->setIsGuestUser(true);
    launchSource.succeed(allowingConfiguration());
    runUntilIdle();
    messaging.sendWindowEvent(MessengerWindowEvent::WillShow);
    EXPECT_EQ(container->screen(), Screen::AnimatedQorinSplash);
    // The end of the splash makes the container choose again, and by now the main screen's flag is
    // set, so the loading page is passed over. This is well before the five-second tick.
    advance(1500);
    EXPECT_FALSE(viewState->showAnimatedSplash());
    EXPECT_EQ(container->screen(), Screen::MapScreen);
}

TEST_F(QorinRootTest, AWindowThatOpensAfterTheTickIsLeftAlone)
{
    makeRoot(true);
    ASSERT_TRUE(loadRoot());
    finishStart();
    // The tick has already sent its one request and given the map, so a later announcement neither
    // hides the window nor brings the loading page back.
    advance(5000);
    messaging.sendWindowEvent(MessengerWindowEvent::WillShow);
    advance(10000);
    EXPECT_EQ(hideRequests(), 1);
    EXPECT_EQ(container->screen(), Screen::MapScreen);
}

class AnimatedSplashLeavingTest : public AppContainerTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The edition has to be known when the base is constructed; googletest sets the parameter
    // before it makes the fixture, so GetParam can be used here.
    AnimatedSplashLeavingTest()
        : AppContainerTest(QString::fromLatin1(GetParam()))
    {
    }
};

TEST_P(AnimatedSplashLeavingTest, TheSplashFadesOutOverTheNextScreenInATenthOfASecond)
{
    makeRoot(true);
    ASSERT_TRUE(loadRoot());
    settleSession();
    userStore->setIsGuestUser(true);
    launchSource.succeed(allowingConfiguration());
    runUntilIdle();
    ASSERT_EQ(container->screen(), Screen::AnimatedQorinSplash);
    ASSERT_TRUE(harness.find("animated-qorin-splash-screen"));

    // Ended by hand rather than by the clock, so that the fade is caught at its very start.
    viewState->setShowAnimatedSplash(false);
    runUntilIdle();
    ASSERT_NE(container->screen(), Screen::AnimatedQorinSplash);
    // The next screen is made at once, under the splash, which is not taken away at once but fades out.
    EXPECT_TRUE(harness.property("app-container-screen", "item").value<QObject*>());
    EXPECT_TRUE(harness.find("animated-qorin-splash-screen"));
    // The fade is an animation and not an item, so it is looked up as a QObject under the root.
    const QObject* fade = harness.root()->findChild<QObject*>("animated-splash-fade");
    ASSERT_TRUE(fade);
    EXPECT_TRUE(fade->property("running").toBool());
    EXPECT_EQ(fade->property("duration").toInt(), 100);
    EXPECT_EQ(fade->property("easing").value<QEasingCurve>().type(), QEasingCurve::InOutQuad);

    // Exactly the fade's duration: at its end the layer goes inactive, which lets go of the
    // splash.
    harness.advanceAnimations(100);
    EXPECT_FALSE(harness.property("animated-splash-layer", "active").toBool());
    // The splash is deleted later, not at once, and such deletions may wait for a return to the
    // event loop, so they are carried out here before the lookup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(harness.find("animated-qorin-splash-screen"));
}

// Both of these editions show AnimatedQorinSplash as their animated splash.
INSTANTIATE_TEST_SUITE_P(Editions, AnimatedSplashLeavingTest, ::testing::Values("qorin", "vesk"));

TEST_F(AppContainerTest, TheMainEditionStillTicksOnceAndNothingChanges)
{
    makeRoot();
    ASSERT_TRUE(loadRoot());
    finishStart();
    EXPECT_EQ(container->screen(), Screen::MapScreen);
    // This edition has the map from the start, so the tick's hide request goes out but has no
    // screen to change.
    advance(5000);
    EXPECT_EQ(hideRequests(), 1);
    EXPECT_EQ(container->screen(), Screen::MapScreen);
}

TEST_F(AppContainerTest, TheMainScreenIsTheViewTheAppPlugsIn)
{
    makeRoot();
    ASSERT_TRUE(loadRoot());
    EXPECT_FALSE(harness.find("test-main-screen"));
    finishStart();
    settle();
    ASSERT_EQ(container->screen(), Screen::MapScreen);
    auto* view = harness.find("test-main-screen");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->size(), harness.find("app-container")->size()) << "it fills the window";
    harness.saveScreenshot("root-main-screen");
}

// The launch and the session come through in one turn: the splash gives way to the screen that
// follows it, never to one the next rule of the same turn takes back.
TEST_F(AppContainerTest, AReturningGuestGoesFromTheSplashStraightToTheMap)
{
    makeRoot();
    ASSERT_TRUE(loadRoot());
    // A returning guest has the walkthrough behind them; the flag is cleared before the launch so
    // that it cannot come in between.
    viewState->setShowWalkthrough(false);
    settleSession();
    userStore->setIsGuestUser(true);
    std::vector<Screen> screens;
    // Connected only now, so the list holds just the screens chosen from the launch's success
    // onwards. A screen that came and went within one turn would be in it too, which a look at the
    // end result would miss.
    QObject::connect(container.get(), &AppContainer::contentRebuilt,
                     [&] { screens.push_back(container->screen()); });
    launchSource.succeed(allowingConfiguration());
    runUntilIdle();
    settle();
    ASSERT_FALSE(screens.empty());
    // The onboarding is what would appear if the launch were acted on before the guest was taken
    // into account.
    EXPECT_EQ(std::count(screens.begin(), screens.end(), Screen::UserOnboarding), 0);
    EXPECT_EQ(screens.back(), Screen::MapScreen);
}

// What the main screen shows first is read while the splash is still up, and made only once chosen.
TEST_F(AppContainerTest, TheMainScreensDocumentIsReadWhileTheSplashIsUp)
{
    // Has to exist before the root is loaded, or the reading it watches for would be over.
    testsupport::DocumentsRead read(harness.engine());
    makeRoot();
    ASSERT_TRUE(loadRoot());
    ASSERT_EQ(container->screen(), Screen::StaticSplash);
    EXPECT_TRUE(read.contains(QStringLiteral("TestMainScreen.qml")));
    // Gives the view time to be made, so its absence means that it was held back and not merely
    // late.
    settle();
    EXPECT_FALSE(harness.find("test-main-screen"));

    finishStart();
    settle();
    ASSERT_EQ(container->screen(), Screen::MapScreen);
    EXPECT_TRUE(harness.find("test-main-screen"));
}

TEST_F(AppContainerTest, SignInLiesOverTheScreenWithAFreshStateEachTimeAndTheBannerAboveIt)
{
    makeRoot();
    ASSERT_TRUE(loadRoot());
    finishStart();
    auto& requests = userStore->requiresSignInPublisher();
    // A repeated request while the flow is wanted must still leave one flow with one state.
    requests.send(true);
    requests.send(true);
    settle();
    auto* first = container->signInOverlay();
    ASSERT_TRUE(first);
    EXPECT_TRUE(harness.find("sign-in-view"));
    EXPECT_EQ(container->screen(), Screen::MapScreen) << "the screen below stays";

    requests.send(false);
    // One turn delivers the request, and 150 ms of animation leaves the flow part way out. The
    // container has dropped its state by then, while the view stays up, disabled, until the exit
    // ends.
    turn();
    harness.advanceAnimations(150);
    EXPECT_FALSE(container->signInOverlay());
    ASSERT_TRUE(harness.find("sign-in-view")) << "it moves out to the bottom edge first";
    EXPECT_FALSE(harness.find("sign-in-view")->isEnabled());
    // An error while the flow moves out is not shown.
    AlertRecorder alerts;
    // The next verification is made to fail, which would bring an alert if the flow were still in
    // use.
    identity->verification.error = backend::ScriptedIdentityService::authError(17010);
    userStore->verifyPhoneNumber("+61412345678");
    turn();
    EXPECT_TRUE(alerts.alerts.isEmpty());
    auto* exit = harness.find("sign-in-overlay")->findChild<QObject*>("sign-in-overlay-exit");
    ASSERT_TRUE(exit);
    // Jumps to the end of the exit; only then is the view taken away.
    QMetaObject::invokeMethod(exit, "complete");
    settle();
    EXPECT_FALSE(harness.find("sign-in-view"));

    requests.send(true);
    settle();
    ASSERT_TRUE(container->signInOverlay());
    EXPECT_NE(container->signInOverlay(), first);

    // Asked for again while moving out, the flow stays with the new state.
    auto* second = container->signInOverlay();
    requests.send(false);
    turn();
    harness.advanceAnimations(150);
    requests.send(true);
    settle();
    // The exit is completed although the flow was called back: it must not remove a flow that is
    // wanted again.
    QMetaObject::invokeMethod(exit, "complete");
    settle();
    ASSERT_TRUE(harness.find("sign-in-view"));
    EXPECT_TRUE(harness.find("sign-in-view")->isEnabled());
    EXPECT_NE(container->signInOverlay(), second);
    // The view that stayed must be bound to the new state; with the old one it would show a flow
    // that the container no longer knows.
    EXPECT_EQ(harness.property("sign-in-view", "viewState").value<QObject*>(), container->signInOverlay());

    network.set(false);
    settle();
    auto* banner = harness.find("banner-layer");
    auto* overlay = harness.find("sign-in-overlay");
    ASSERT_TRUE(banner && overlay);
    EXPECT_TRUE(harness.find("banner"));
    // z orders siblings, so this comparison counts on both layers having the same parent.
    EXPECT_GT(banner->z(), overlay->z());
}

// Offline on the choice of signing in: the banner's retry is a stop of the Tab order, and Return and
// space press it as a tap does.
TEST_F(AppContainerTest, TheBannersRetryIsReachedByTabOnTheChoiceOfSigningIn)
{
    makeRoot();
    ASSERT_TRUE(loadRoot());
    // finishStart would make the user a guest and skip this screen, so the steps are taken one by
    // one.
    settleSession();
    launchSource.succeed(allowingConfiguration());
    runUntilIdle();
    viewState->setShowWalkthrough(false);
    network.set(false);
    settle();
    ASSERT_EQ(container->screen(), Screen::UserOnboarding);
    ASSERT_TRUE(container->alertStore()->isShowBanner());
    QQuickItem* retry = harness.find("banner-button");
    ASSERT_TRUE(retry);
    // Counts the presses after which the banner stays, which tells a press that was heard from one
    // that went nowhere.
    QSignalSpy pressed(container->alertStore(), &kit::LumraBannerStore::stayedUp);

    QQuickWindow* window = harness.window();
    // Key events and the active focus need an active window.
    window->requestActivate();
    harness.find("continue-as-guest-button")->forceActiveFocus(Qt::TabFocusReason);
    QStringList reached;
    // Bounded, so that a retry left out of the Tab order fails the test instead of looping for
    // good; the stops passed are kept for the message.
    for (int i = 0; i < 12 && window->activeFocusItem() != retry; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        reached << (window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString());
    }
    ASSERT_EQ(window->activeFocusItem(), retry) << reached.join(", ").toStdString();
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    EXPECT_EQ(pressed.count(), 1) << "offline, the retry is heard and the banner stays";
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_EQ(pressed.count(), 2);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(retry);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->role(), QAccessible::Button);
    EXPECT_TRUE(node->state().focusable);
}

TEST_F(AppContainerTest, TapsOnTheSignInFlowNeverReachTheScreenBelow)
{
    makeRoot();
    ASSERT_TRUE(loadRoot());
    settleSession();
    launchSource.succeed(allowingConfiguration());
    runUntilIdle();
    viewState->setShowWalkthrough(false);
    settle();
    ASSERT_EQ(container->screen(), Screen::UserOnboarding);
    auto* guest = harness.find("continue-as-guest-button");
    ASSERT_TRUE(guest);
    // Taken in scene coordinates before the flow comes up, so that the click below lands exactly
    // where the button lies.
    const QPointF guestCentre = guest->mapToScene(QPointF(guest->width() / 2, guest->height() / 2));

    userStore->requiresSignInPublisher().send(true);
    settle();
    // The entry at its end, as a person waits for it.
    auto* entry = harness.find("sign-in-overlay")->findChild<QObject*>("sign-in-overlay-entry");
    ASSERT_TRUE(entry);
    QMetaObject::invokeMethod(entry, "complete");
    settle();
    ASSERT_TRUE(harness.find("sign-in-view"));
    // The user was not made a guest in this test, so the flag can only turn true if the click gets
    // through to the button.
    QTest::mouseClick(harness.window(), Qt::LeftButton, Qt::NoModifier, guestCentre.toPoint());
    settle();
    EXPECT_FALSE(userStore->isGuestUser()) << "the onboarding's guest button lies under the sign-in flow";
}

// Escape in the sign-in flow presses the step's cancel button: the flow goes and the screen under it
// has the keyboard again.
TEST_F(AppContainerTest, EscapeInTheSignInFlowPressesItsCancelButton)
{
    makeRoot();
    ASSERT_TRUE(loadRoot());
    finishStart();
    userStore->requiresSignInPublisher().send(true);
    settle();
    auto* entry = harness.find("sign-in-overlay")->findChild<QObject*>("sign-in-overlay-entry");
    ASSERT_TRUE(entry);
    QMetaObject::invokeMethod(entry, "complete");
    settle();
    ASSERT_TRUE(container->signInOverlay());
    QQuickItem* overlay = harness.find("sign-in-overlay");
    const QQuickItem* focused = harness.window()->activeFocusItem();
    // Escape goes to the item with the focus, so the flow must hold it before the key means
    // anything.
    ASSERT_TRUE(focused && overlay->isAncestorOf(focused))
        << (focused ? focused->objectName().toStdString() : "");
    ASSERT_TRUE(harness.isVisible("sign-in-close-button"));
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(container->signInOverlay());
    // Cancelling closes the flow without signing anyone in.
    EXPECT_FALSE(userStore->isSignedIn());
}

// A screen reader reaches the screen under the sign-in flow until the flow has slid in over it, and
// again as soon as the flow moves out; in between it reaches the flow alone.
TEST_F(AppContainerTest, OnceTheSignInFlowCoversTheScreenAScreenReaderReachesOnlyTheFlow)
{
    makeRoot();
    ASSERT_TRUE(loadRoot());
    settleSession();
    launchSource.succeed(allowingConfiguration());
    runUntilIdle();
    viewState->setShowWalkthrough(false);
    settle();
    ASSERT_EQ(container->screen(), Screen::UserOnboarding);
    // Counts the nodes a screen reader finds within the named item. The item is looked up afresh
    // at each call, since views come and go between the calls.
    const auto reached = [&](const char* objectName) {
        const QList<ReadNode> nodes = readOut(harness.window());
        return std::count_if(nodes.cbegin(), nodes.cend(),
                             [&](const ReadNode& node) { return liesIn(node, harness.find(objectName)); });
    };
    ASSERT_GT(reached("user-onboarding-view"), 0);

    userStore->requiresSignInPublisher().send(true);
    turn();
    // Part way through the entry both are reachable, because the flow does not yet cover the
    // screen.
    harness.advanceAnimations(150);
    ASSERT_GT(reached("sign-in-view"), 0);
    EXPECT_GT(reached("user-onboarding-view"), 0) << "the flow is still on its way in";
    auto* entry = harness.find("sign-in-overlay")->findChild<QObject*>("sign-in-overlay-entry");
    ASSERT_TRUE(entry);
    QMetaObject::invokeMethod(entry, "complete");
    settle();
    EXPECT_EQ(reached("user-onboarding-view"), 0);
    EXPECT_GT(reached("sign-in-view"), 0);
    EXPECT_TRUE(harness.find("sign-in-view")->isVisible());

    // Moving out, the flow uncovers the screen from its first step.
    userStore->requiresSignInPublisher().send(false);
    turn();
    // About one frame at 60 Hz, enough for the first step out and far from the end of the move.
    harness.advanceAnimations(16);
    EXPECT_GT(reached("user-onboarding-view"), 0);
    // Asked for again on the way out, the flow covers it again once it is back.
    userStore->requiresSignInPublisher().send(true);
    turn();
    // The way back has an animation of its own, apart from the entry and the exit.
    auto* back = harness.find("sign-in-overlay")->findChild<QObject*>("sign-in-overlay-return");
    ASSERT_TRUE(back);
    QMetaObject::invokeMethod(back, "complete");
    settle();
    // At y 0 the flow is fully back in place; the screen below is hidden from a screen reader only
    // from then on.
    ASSERT_EQ(harness.find("sign-in-overlay")->y(), 0);
    EXPECT_EQ(reached("user-onboarding-view"), 0);
}

// A new screen takes the keyboard's focus on its first control. A sheet over it (the Terms page, the
// help centre's and the bug report's windows) takes the focus inside, keeps Tab there and hides the screen
// under it from a screen reader; Escape closes the sheet alone and hands the focus back to the control
// that opened it, and a second Escape finds the screen under it.
TEST_F(AppContainerTest, SheetsOverTheScreenTakeTheFocusAndEscapeHandsItBack)
{
    // The outside services' stand-ins, whose windows the app draws.
    platform::ConsoleInAppMessaging helpCentre;
    helpCentre.configure(QStringLiteral("key"), QStringLiteral("app"));
    shell::InAppMessenger helpMessenger{helpCentre};
    platform::ConsoleBugReporting bugReporting;
    bugReporting.start(QStringLiteral("token"), 0);
    shell::BugReporter bugReporter{bugReporting};
    // Only the messenger and the bug reporter are replaced; the other services are the fixture's
    // own.
    makeRoot(std::nullopt,
             shell::RootViewServices{qmlAnalytics, signInActions, helpMessenger, bugReporter,
                                     rootViews.webPages, rootViews.timers, rootViews.signInKeyboard});
    ASSERT_TRUE(loadRoot());
    settleSession();
    launchSource.succeed(allowingConfiguration());
    runUntilIdle();
    viewState->setShowWalkthrough(false);
    settle();
    ASSERT_EQ(container->screen(), Screen::UserOnboarding);
    const auto focused = [&] {
        const QQuickItem* item = harness.window()->activeFocusItem();
        return item ? item->objectName() : QStringLiteral("<none>");
    };
    const auto key = [&](Qt::Key key) {
        QTest::keyClick(harness.window(), key);
        runUntilIdle();
        settle();
    };
    EXPECT_EQ(focused().toStdString(), "sign-in-with-mobile-button") << "the new screen's first control";
    // What a screen reader reaches of the choice outside the sheet over it.
    const auto reachedUnder = [&](const char* sheet) {
        const QList<ReadNode> nodes = readOut(harness.window());
        return std::count_if(nodes.cbegin(), nodes.cend(), [&](const ReadNode& node) {
            return liesIn(node, harness.find("user-onboarding-view")) && !liesIn(node, harness.find(sheet));
        });
    };
    // The opener is only given the focus, as if it had been pressed, while open brings the sheet
    // up directly. The control named by inside is where the focus must land and where Tab must
    // keep it.
    struct Sheet {
        const char* name;
        const char* opener;
        std::function<void()> open;
        const char* shown;
        const char* inside;
    };
    // The openers alternate between two buttons, so handing the focus to the screen's first
    // control every time would fail for the Terms and the bug report.
    const std::vector<Sheet> sheets{
        {"the Terms", "continue-as-guest-button",
         [&] {
             harness.find("user-onboarding-view")
                 ->setProperty("webViewItem",
                               QVariantMap{{"title", "Terms of Use"}, {"url", "http://127.0.0.1:9/terms"}});
         },
         "web-page-sheet", "web-page-sheet-close"},
        {"the help centre", "sign-in-with-mobile-button", [&] { helpCentre.presentHelpCenter(); },
         "messenger-window", "messenger-window-close"},
        {"the bug report", "continue-as-guest-button", [&] { bugReporting.showReportScreen(); },
         "report-screen", "report-screen-close"},
    };
    // All the sheets run over the same root, so one that left the focus or the screen under it in
    // a wrong state would spoil the next round.
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        harness.find(sheet.opener)->forceActiveFocus();
        sheet.open();
        runUntilIdle();
        settle();
        ASSERT_TRUE(harness.find(sheet.shown) && harness.find(sheet.shown)->isVisible());
        EXPECT_EQ(focused().toStdString(), sheet.inside);
        key(Qt::Key_Tab);
        EXPECT_EQ(focused().toStdString(), sheet.inside) << "Tab stays in the sheet";
        EXPECT_EQ(reachedUnder(sheet.shown), 0);
        key(Qt::Key_Escape);
        // Both ways of closing count: the sheet may be gone altogether or just hidden.
        EXPECT_FALSE(harness.find(sheet.shown) && harness.find(sheet.shown)->isVisible());
        EXPECT_EQ(focused().toStdString(), sheet.opener);
        EXPECT_GT(reachedUnder(sheet.shown), 0);
    }
}

TEST_F(AppContainerTest, ALaunchFailureShowsTheGenericBannerWhoseRetryFetchesAfresh)
{
    makeRoot();
    ASSERT_TRUE(loadRoot());
    settleSession();
    launchSource.fail(backend::APIError::statusCode(backend::StatusCodeError(503, std::nullopt)));
    settle();
    auto* banner = container->alertStore();
    ASSERT_TRUE(banner->isShowBanner());
    EXPECT_EQ(banner->bannerData().title, "Something went wrong");
    EXPECT_FALSE(banner->bannerData().showsCloseIcon()) << "a retry button";
    EXPECT_EQ(container->screen(), Screen::StaticSplash);

    // Stands for a press on the retry. There is no settle before the checks: the launch is reset
    // and the second fetch started within the call.
    banner->handleBannerAction();
    EXPECT_FALSE(launchStore->hasCompleted());
    EXPECT_FALSE(launchStore->meetsRequirements());
    EXPECT_FALSE(launchStore->error());
    // The first fetch is the one that failed; the retry makes the second.
    EXPECT_EQ(launchSource.fetchCount(), 2);
    EXPECT_FALSE(banner->isShowBanner());

    launchSource.succeed(allowingConfiguration());
    settle();
    // Leaving the splash shows that the launch's error did not outlast the retry.
    EXPECT_NE(container->screen(), Screen::StaticSplash);
    EXPECT_FALSE(banner->isShowBanner());
}

// The offline banner replaces any banner and a returning network hides every banner; a launch that
// is still failed must get its banner and retry back, or the app stays on the splash for good.
TEST_F(AppContainerTest, AFailedLaunchGetsItsBannerBackAfterTheNetworkComesAndGoes)
{
    makeRoot();
    ASSERT_TRUE(loadRoot());
    settleSession();
    // The fetch fails as offline while the network object still says online, so the banner comes
    // from the launch and not from the network.
    launchSource.fail(platform::UrlError(platform::UrlError::NotConnectedToInternet));
    settle();
    auto* banner = container->alertStore();
    ASSERT_TRUE(banner->isShowBanner());

    network.set(false);
    settle();
    EXPECT_TRUE(banner->isShowBanner());
    // The title tells the two banners apart: the launch error's leaves it unset, so a title here
    // would mean the offline banner had stayed.
    EXPECT_FALSE(banner->title()) << "the launch error's generic texts, not the offline texts";
    ASSERT_TRUE(banner->retryAction());

    network.set(true);
    // The returning network hides the banner, and the launch that is still failed puts it back.
    settle();
    EXPECT_TRUE(banner->isShowBanner());
    EXPECT_FALSE(banner->title());

    // The retry has to work after the banner was replaced and restored: this is the second fetch.
    banner->handleBannerAction();
    EXPECT_EQ(launchSource.fetchCount(), 2);
    EXPECT_FALSE(banner->isShowBanner());
    launchSource.succeed(allowingConfiguration());
    settle();
    // The same round again, now with the launch through: the offline banner goes with the outage
    // and nothing takes its place.
    network.set(false);
    settle();
    network.set(true);
    settle();
    EXPECT_FALSE(banner->isShowBanner()) << "a launch that went through needs no banner";
    EXPECT_EQ(container->screen(), Screen::Walkthrough) << "the first launch goes on to the walkthrough";
}

} // namespace
} // namespace shelltest
