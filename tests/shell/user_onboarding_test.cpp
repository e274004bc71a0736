/*
 * Loads the onboarding view over the fixture's user store and checks what its controls do: signing
 * in sends a request through the store, continuing as a guest writes a local flag, and the terms
 * link opens a page. Other tests look at the welcome text, the logo of each edition, the colours
 * of the terms and the pixels round the focused guest button. Theme, edition and network are set
 * before the view is loaded; items are then clicked by object name, and the recorded events, calls
 * or properties are read back.
 */
#include "shell_fixture.h"

#include "kit/ui/kit_theme.h"
#include "support/qml_singletons.h"
#include "support/wcag_contrast.h"

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtMath>

namespace shelltest {
namespace {

class UserOnboardingTest : public ShellViewTest {
protected:
    UserOnboardingTest()
    {
        // Subscribed before a test loads the view, so requests are collected from the first click
        // on.
        requests = userStore->requiresSignInPublisher().publisher().sink(
            [this](bool value) { signInRequests.append(value); });
    }
    // Takes the view down while this class's members still exist; the base destructors run only
    // after those are gone.
    ~UserOnboardingTest() override { unload(); }

    bool loadView()
    {
        // The view gets a plain pointer to the store, which the fixture goes on owning. Load
        // errors are reported here, and the result is returned so that the caller can stop with
        // ASSERT_TRUE.
        const bool loaded =
            load("UserOnboardingView", {{"userStore", QVariant::fromValue<QObject*>(userStore.get())}});
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        return loaded;
    }

    // Declared before the subscription, so it is destroyed after it: the sink appends to this
    // list.
    QList<bool> signInRequests;
    rx::Cancellable requests;
};

TEST_F(UserOnboardingTest, SignInAsksTheShellEveryTimeAndReportsIt)
{
    ASSERT_TRUE(loadView());
    EXPECT_TRUE(trackedStates().contains("lumra:introduction:home"));
    harness.saveScreenshot("user-onboarding");

    ASSERT_TRUE(harness.click("sign-in-with-mobile-button"));
    ASSERT_TRUE(harness.click("sign-in-with-mobile-button"));
    // Two clicks give two entries, so an equal value sent again is not swallowed on the way.
    EXPECT_EQ(signInRequests, (QList<bool>{true, true}));
    ASSERT_EQ(events().size(), 2);
    EXPECT_EQ(events()[0].name, "signin_onboarding");
    EXPECT_EQ(events()[0].parameters, (QVariantMap{{"button_label", "SIGN IN WITH MOBILE"}}));
    EXPECT_FALSE(userStore->isGuestUser());
}

// The welcome is a headline of its own: the invitation to sign in starts the next line.
TEST_F(UserOnboardingTest, TheWelcomeStandsOnALineOfItsOwn)
{
    ASSERT_TRUE(loadView());
    EXPECT_TRUE(harness.text("user-onboarding").startsWith("Welcome<br><b>Sign in"))
        << harness.text("user-onboarding").toStdString();
}

TEST_F(UserOnboardingTest, ContinuingAsAGuestOnlyWritesTheLocalFlagEvenOffline)
{
    // Turned off before loading, so the whole path from load to click runs without a network.
    network.set(false);
    ASSERT_TRUE(loadView());
    ASSERT_TRUE(harness.click("continue-as-guest-button"));
    EXPECT_TRUE(userStore->isGuestUser());
    // Reads the stored flag under its key as well, which shows that the choice reached the
    // defaults and not just the store's own answer.
    EXPECT_TRUE(defaults.boolean(QLatin1String(backend::UserStore::guestUserKey)));
    ASSERT_EQ(events().size(), 1);
    EXPECT_EQ(events()[0].name, "cont_as_guest");
    EXPECT_EQ(events()[0].parameters, (QVariantMap{{"button_label", "CONTINUE AS GUEST"}}));
    EXPECT_TRUE(signInRequests.isEmpty());
}

// In the dark, the ring round the focused CONTINUE AS GUEST is not its white outline drawn thicker: the
// outline stays, a dark gap parts it from the ring, and the ring stands at 3:1 or more against that gap
// and against the page round it.
TEST_F(UserOnboardingTest, InTheDarkTheFocusRingIsPlainlyNotTheButtonsOutline)
{
    testsupport::appTheme().setIsDark(true);
    ASSERT_TRUE(loadView());
    QQuickItem* button = harness.find("continue-as-guest-button");
    ASSERT_TRUE(button);
    QQuickWindow& window = *harness.window();
    // Taken before the focus moves: it gives the outline and page colours that the focused picture
    // is measured against.
    const QImage unfocused = window.grabWindow();
    // The Tab reason makes this keyboard focus, the kind a focus ring is drawn for.
    button->forceActiveFocus(Qt::TabFocusReason);
    settle();
    ASSERT_TRUE(button->hasActiveFocus());
    const QImage focused = window.grabWindow();
    harness.saveScreenshot("user-onboarding-guest-focused-dark");

    // Up from the button's top edge at its middle: the outline, the gap, the ring's line, the page.
    const qreal ratio = focused.width() / qreal(window.width());
    const QPointF top = button->mapToScene(QPointF(button->width() / 2, 0));
    // Reads the pixel lying the given distance above the button's top edge, scaled from window
    // units to those of the picture. With a ratio of 2 and a top edge at y 100, 0.5 above gives
    // (100 - 0.5) * 2 = 199 and 3 above gives 194.
    const auto at = [&](const QImage& image, qreal above) {
        return image.pixelColor(qRound(top.x() * ratio), qFloor((top.y() - above) * ratio));
    };
    const auto name = [](const QColor& c) { return c.name().toStdString(); };
    const QColor outline = at(unfocused, 0.5);
    const QColor page = at(unfocused, 12);
    const QColor keptOutline = at(focused, 0.5);
    const QColor gap = at(focused, 1.5);
    const QColor ring = at(focused, 3);
    // Equal colours have a contrast of 1, so a limit of 1.1 allows only a barely visible
    // difference.
    EXPECT_LT(testsupport::contrast(keptOutline, outline), 1.1)
        << "the outline " << name(outline) << " is drawn over in " << name(keptOutline);
    EXPECT_GE(testsupport::contrast(gap, outline), 3.0) << name(gap) << " against " << name(outline);
    EXPECT_GE(testsupport::contrast(ring, gap), 3.0) << name(ring) << " against " << name(gap);
    EXPECT_GE(testsupport::contrast(ring, page), 3.0) << name(ring) << " against " << name(page);
}

TEST_F(UserOnboardingTest, TheTermsPageOpensAgainAfterItsSheetIsClosed)
{
    ASSERT_TRUE(loadView());
    ASSERT_TRUE(harness.click("terms-of-use-link"));
    settle();
    ASSERT_TRUE(harness.click("web-page-sheet-close"));
    settle();
    // The first sheet must be gone by now, or the last check would find it and pass without a
    // second opening.
    EXPECT_FALSE(harness.find("web-page-sheet"));
    ASSERT_TRUE(harness.click("terms-of-use-link"));
    settle();
    EXPECT_TRUE(harness.find("web-page-sheet"));
}

// Pairs an edition name, as given to setEdition, with the file name expected for its logo, without
// folder or extension.
struct LogoCase {
    const char* flavour;
    const char* logo;
};

class OnboardingLogoTest : public UserOnboardingTest, public ::testing::WithParamInterface<LogoCase> {};

TEST_P(OnboardingLogoTest, TheLogoFollowsTheEditionAndFallsBackToTheMainOne)
{
    setEdition(QString::fromUtf8(GetParam().flavour));
    ASSERT_TRUE(loadView());
    // The leading slash makes the whole file name count: "/QORIN_logo.svg" matches only a file of
    // exactly that name, in whatever folder.
    EXPECT_TRUE(harness.property("user-onboarding-logo", "source")
                    .toUrl()
                    .toString()
                    .endsWith(QStringLiteral("/%1.svg").arg(QString::fromUtf8(GetParam().logo))));
}

// Edition names are matched by case: "qorin" has a logo of its own, while "Qorin" falls back to
// the main one.
INSTANTIATE_TEST_SUITE_P(Editions, OnboardingLogoTest,
                         ::testing::Values(LogoCase{"vesk", "VESKA_app_logo"},
                                           LogoCase{"qorin", "QORIN_logo"}, LogoCase{"lumra", "Lumra_Logo"},
                                           LogoCase{"Qorin", "Lumra_Logo"}, LogoCase{"", "Lumra_Logo"}));

TEST_F(UserOnboardingTest, InQorinTheTermsTurnWhiteWithPinkLinksOnlyOnOnboarding)
{
    setEdition("qorin");
    // The two views differ only in isUserOnboarding and their object names, so a difference in
    // colour comes from that flag alone.
    ASSERT_TRUE(harness.loadData(R"(
import QtQuick
import Lumra.Kit
import Lumra.Shell
Column {
    id: root
    required property Messenger messenger
    width: 390
    TermsAndConditionsView { objectName: "onboarding-terms"; isUserOnboarding: true; textFont: Theme.font(13); isQorin: true; messenger: root.messenger }
    TermsAndConditionsView { objectName: "phone-terms"; isUserOnboarding: false; textFont: Theme.font(13); isQorin: true; messenger: root.messenger }
}
)")) << harness.errors().toStdString();
    auto* onboarding = harness.find("onboarding-terms");
    auto* phone = harness.find("phone-terms");
    ASSERT_TRUE(onboarding && phone);
    EXPECT_EQ(onboarding->property("textColour").value<QColor>(), QColor("white"));
    EXPECT_NE(phone->property("textColour").value<QColor>(), QColor("white"));
    EXPECT_NE(onboarding->property("linkColour").value<QColor>(),
              phone->property("linkColour").value<QColor>());

    // Outside the main edition the links open help articles.
    ASSERT_TRUE(harness.click("terms-of-use-link"));
    // Both views send through the same messenger, so one click must leave exactly one call.
    ASSERT_EQ(messaging.calls().size(), 1);
    EXPECT_EQ(messaging.calls()[0].operation, "presentHelpArticle");
    EXPECT_EQ(messaging.calls()[0].arguments, QVariantList{"6001101"});
}

} // namespace
} // namespace shelltest
