#include "shell_fixture.h"

#include <QColor>
#include <QQuickItem>

namespace shelltest {
namespace {

class UserOnboardingTest : public ShellViewTest {
protected:
    UserOnboardingTest()
    {
        requests = userStore->requiresSignInPublisher().publisher().sink(
            [this](bool value) { signInRequests.append(value); });
    }
    ~UserOnboardingTest() override { unload(); }

    bool loadView()
    {
        const bool loaded =
            load("UserOnboardingView", {{"userStore", QVariant::fromValue<QObject*>(userStore.get())}});
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        return loaded;
    }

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
    network.set(false);
    ASSERT_TRUE(loadView());
    ASSERT_TRUE(harness.click("continue-as-guest-button"));
    EXPECT_TRUE(userStore->isGuestUser());
    EXPECT_TRUE(defaults.boolean(QLatin1String(backend::UserStore::guestUserKey)));
    ASSERT_EQ(events().size(), 1);
    EXPECT_EQ(events()[0].name, "cont_as_guest");
    EXPECT_EQ(events()[0].parameters, (QVariantMap{{"button_label", "CONTINUE AS GUEST"}}));
    EXPECT_TRUE(signInRequests.isEmpty());
}

TEST_F(UserOnboardingTest, TheTermsPageOpensAgainAfterItsSheetIsClosed)
{
    ASSERT_TRUE(loadView());
    ASSERT_TRUE(harness.click("terms-of-use-link"));
    settle();
    ASSERT_TRUE(harness.click("web-page-sheet-close"));
    settle();
    EXPECT_FALSE(harness.find("web-page-sheet"));
    ASSERT_TRUE(harness.click("terms-of-use-link"));
    settle();
    EXPECT_TRUE(harness.find("web-page-sheet"));
}

struct LogoCase {
    const char* flavour;
    const char* logo;
};

class OnboardingLogoTest : public UserOnboardingTest, public ::testing::WithParamInterface<LogoCase> {};

TEST_P(OnboardingLogoTest, TheLogoFollowsTheEditionAndFallsBackToTheMainOne)
{
    setEdition(QString::fromUtf8(GetParam().flavour));
    ASSERT_TRUE(loadView());
    EXPECT_TRUE(harness.property("user-onboarding-logo", "source")
                    .toUrl()
                    .toString()
                    .endsWith(QStringLiteral("/%1.svg").arg(QString::fromUtf8(GetParam().logo))));
}

INSTANTIATE_TEST_SUITE_P(Editions, OnboardingLogoTest,
                         ::testing::Values(LogoCase{"vesk", "VESKA_app_logo"},
                                           LogoCase{"qorin", "QORIN_logo"}, LogoCase{"lumra", "Lumra_Logo"},
                                           LogoCase{"Qorin", "Lumra_Logo"}, LogoCase{"", "Lumra_Logo"}));

TEST_F(UserOnboardingTest, InQorinTheTermsTurnWhiteWithPinkLinksOnlyOnOnboarding)
{
    setEdition("qorin");
    ASSERT_TRUE(harness.loadData(R"(
import QtQuick
import Lumra.Kit
import Lumra.Shell
Column {
    width: 390
    TermsAndConditionsView { objectName: "onboarding-terms"; isUserOnboarding: true; textFont: Theme.font(13); isQorin: true }
    TermsAndConditionsView { objectName: "phone-terms"; isUserOnboarding: false; textFont: Theme.font(13); isQorin: true }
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
    ASSERT_EQ(messaging.calls().size(), 1);
    EXPECT_EQ(messaging.calls()[0].operation, "presentHelpArticle");
    EXPECT_EQ(messaging.calls()[0].arguments, QVariantList{"6001101"});
}

} // namespace
} // namespace shelltest
