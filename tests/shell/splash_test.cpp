/*
 * Checks the splash screens against the fixture's stepped time: which picture or animation each
 * edition gets, which screen state is reported, and when the animated splash ends. The view is
 * given viewState, and when the time is up showAnimatedSplash turns false there and one completion
 * line goes to the console. Three of the tests advance to one millisecond before the end and then
 * one more, which pins the moment from both sides.
 */
#include "shell/app_container_view_state.h"
#include "shell/gif_player_view.h"
#include "shell_fixture.h"

#include <QQuickItem>

namespace shelltest {
namespace {

class SplashTest : public ShellViewTest {
protected:
    SplashTest()
    {
        viewState = std::make_unique<shell::AppContainerViewState>(defaults, *launchStore, *userStore, true);
    }
    // The view holds a bare pointer to viewState, a member that is destroyed after this body, so
    // the view must be unloaded first.
    ~SplashTest() override { unload(); }

    bool loadSplash(const QString& name)
    {
        const bool loaded = load(name, {{"viewState", QVariant::fromValue<QObject*>(viewState.get())}});
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        return loaded;
    }
    // Counted, not just looked for, so a splash that ends twice is caught.
    int completeLines() const { return int(console.lines().count("Splash Screen Complete")); }

    std::unique_ptr<shell::AppContainerViewState> viewState;
};

struct LaunchScreenCase {
    const char* flavour;
    const char* screen;
};

class LaunchScreenTest : public SplashTest, public ::testing::WithParamInterface<LaunchScreenCase> {};

TEST_P(LaunchScreenTest, TheStaticSplashShowsTheEditionsLaunchScreenAndReportsItself)
{
    setEdition(QString::fromUtf8(GetParam().flavour));
    ASSERT_TRUE(load("StaticSplashScreen"));
    EXPECT_TRUE(harness.find(QString::fromUtf8(GetParam().screen)));
    EXPECT_EQ(trackedStates(), QStringList{"lumra:splash:home"});
}

// An edition that is not known by name gets the same screen as lumra; the vesk edition's item ends
// in veska.
INSTANTIATE_TEST_SUITE_P(Editions, LaunchScreenTest,
                         ::testing::Values(LaunchScreenCase{"lumra", "launch-screen"},
                                           LaunchScreenCase{"qorin", "launch-screen-qorin"},
                                           LaunchScreenCase{"vesk", "launch-screen-veska"},
                                           LaunchScreenCase{"other", "launch-screen"}));

TEST_F(SplashTest, TheMainEditionsAnimatedSplashEndsThreeSecondsAfterAppearing)
{
    ASSERT_TRUE(loadSplash("AnimatedSplashScreen"));
    harness.saveScreenshot("splash");
    EXPECT_EQ(trackedStates(), QStringList{"lumra:splash:home"});
    advance(2999);
    EXPECT_TRUE(viewState->showAnimatedSplash());
    advance(1);
    EXPECT_FALSE(viewState->showAnimatedSplash());
    EXPECT_EQ(completeLines(), 1);
}

TEST_F(SplashTest, QorinPlaysItsLogoFittedWithTheMakersLogoAndEndsAfterOneAndAHalfSeconds)
{
    setEdition("qorin");
    ASSERT_TRUE(loadSplash("AnimatedQORINSplashScreen"));
    auto* player = qobject_cast<shell::GIFPlayerView*>(harness.find("splash-animated-image"));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->gifName(), "qorin_animation_logo");
    EXPECT_EQ(player->contentMode(), shell::GIFPlayerView::ContentMode::ScaleAspectFit);
    EXPECT_TRUE(player->hasImage());
    EXPECT_TRUE(harness.property("splash-maker-logo", "visible").toBool());
    EXPECT_TRUE(trackedStates().isEmpty()) << "this splash reports no screen state";

    // The waits add up: 500 + 999 is 1499, still showing, and the last millisecond makes 1500.
    advance(500);
    EXPECT_EQ(player->frameIndex(), 5);
    harness.saveScreenshot("splash-qorin-animated");
    advance(999);
    EXPECT_TRUE(viewState->showAnimatedSplash());
    advance(1);
    EXPECT_FALSE(viewState->showAnimatedSplash());
    EXPECT_EQ(completeLines(), 1);
}

TEST_F(SplashTest, VeskFillsWithItsAnimationWithoutTheMakersLogoAndEndsAfterOnePointOneSeconds)
{
    setEdition("vesk");
    // The same QML screen as for qorin; the edition alone picks the animation, its fit, the logo
    // and the time.
    ASSERT_TRUE(loadSplash("AnimatedQORINSplashScreen"));
    auto* player = qobject_cast<shell::GIFPlayerView*>(harness.find("splash-animated-image"));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->gifName(), "splash-veltrix-transparent");
    EXPECT_EQ(player->contentMode(), shell::GIFPlayerView::ContentMode::ScaleAspectFill);
    EXPECT_FALSE(harness.property("splash-maker-logo", "visible").toBool());
    advance(1099);
    EXPECT_TRUE(viewState->showAnimatedSplash());
    advance(1);
    EXPECT_FALSE(viewState->showAnimatedSplash());
}

TEST_F(SplashTest, TheClearingRunsEvenWhenTheSplashIsAlreadyGone)
{
    setEdition("qorin");
    ASSERT_TRUE(loadSplash("AnimatedQORINSplashScreen"));
    // The view goes before its time is up. The clearing must therefore not hang on the view's
    // lifetime, but still run once on viewState after 1500 ms.
    unload();
    int writes = 0;
    QObject::connect(viewState.get(), &shell::AppContainerViewState::showAnimatedSplashChanged,
                     [&] { ++writes; });
    advance(1500);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(completeLines(), 1);
}

TEST_F(SplashTest, APlayerWithoutItsImageStaysEmptyAndTheNameIsTakenOnce)
{
    ASSERT_TRUE(harness.loadData(R"(
import QtQuick
import Lumra.Shell
GIFPlayerViewRepresentable { width: 200; height: 200; gifName: "missing_animation" }
)")) << harness.errors().toStdString();
    auto* player = qobject_cast<shell::GIFPlayerView*>(harness.root());
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->hasImage());
    // The first name stays, even though its image was not found, so setting a good name later
    // changes nothing.
    player->setGifName("qorin_animation_logo");
    EXPECT_EQ(player->gifName(), "missing_animation");
    EXPECT_TRUE(console.lines().join('\n').contains("missing_animation"));
}

} // namespace
} // namespace shelltest
