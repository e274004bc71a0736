/*
 * Checks that the lettering drawn into the logos stays readable on the screens that show them.
 * Each case picks an edition and a screen, loads it in the light and then the dark appearance, and
 * measures the logos it names. The lettering's colours come from the drawing itself, while the
 * background comes from a grab of the window with the logo hidden, so gradients and pictures
 * behind a logo count as drawn. The lowest ratio found over the logo's area is what has to reach
 * the limit. A separate test compares two colour properties directly for the qorin welcome screen.
 */
#include "shell/app_container_view_state.h"
#include "shell_fixture.h"

#include "kit/ui/kit_theme.h"
#include "support/qml_singletons.h"
#include "support/wcag_contrast.h"

#include <QImage>
#include <QQuickItem>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace shelltest {
namespace {

using testsupport::contrast;

// The colours of a drawing's lettering: every stroke and fill inside its groups of class "wordmark".
QList<QColor> wordmarkColours(const QUrl& drawing)
{
    return testsupport::drawingColours(drawing, QStringLiteral("wordmark"));
}

// One screen under one edition. A screen may show several logos, and each of them is measured
// separately.
struct WordmarkCase {
    const char* name;
    const char* edition;
    const char* screen;
    QList<const char*> logos;
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name in its
// messages instead of the struct's raw bytes.
void PrintTo(const WordmarkCase& wordmarkCase, std::ostream* os)
{
    *os << wordmarkCase.name;
}

class WordmarkContrastTest : public ShellViewTest, public ::testing::WithParamInterface<WordmarkCase> {
protected:
    WordmarkContrastTest()
        : viewState(defaults, *launchStore, *userStore, true)
    {
    }
    // Unloads here as well as in the test, because a failed ASSERT leaves the test with the screen
    // still loaded. The screen may hold a pointer to viewState, and this body runs before
    // viewState is destroyed.
    ~WordmarkContrastTest() override { unload(); }

    // The lowest contrast of the logo's lettering against what lies behind the logo on screen.
    double lowestContrast(const QString& logoName)
    {
        // A logo that is missing or hidden yields 0, which fails the caller's 4.5 check, so a case
        // cannot pass by showing nothing.
        auto* logo = harness.find(logoName);
        if (!logo || !logo->isVisible())
            return 0;
        const QList<QColor> lettering = wordmarkColours(logo->property("source").toUrl());
        // Without the early return below, a drawing with no marked lettering would leave the
        // result at its starting value of 21 and pass.
        EXPECT_FALSE(lettering.isEmpty()) << logoName.toStdString() << ": a drawing with its wordmark marked";
        if (lettering.isEmpty())
            return 0;
        // Hidden only for the grab, since otherwise the lettering would be compared with its own
        // pixels. It is shown again at once, so the screenshot saved later includes it.
        logo->setVisible(false);
        const QImage behind = harness.window()->grabWindow();
        logo->setVisible(true);
        // The grab is in device pixels and the item's geometry in logical units. A 400-wide window
        // grabbed as an 800-wide image gives 2.
        const qreal ratio = behind.width() / qreal(harness.window()->width());
        const QRectF area = logo->mapRectToScene(QRectF(0, 0, logo->width(), logo->height()));
        // 21 is the highest contrast WCAG defines, black on white, so a measured pixel can only
        // keep or lower it.
        double lowest = 21;
        // Rounding outwards takes in pixels the logo covers in part. With a ratio of 2, a top of
        // 10.25 becomes 20.5 and starts at row 20, and a bottom of 30.25 becomes 60.5 and ends
        // with row 60.
        for (int y = qFloor(area.top() * ratio); y < qCeil(area.bottom() * ratio); ++y) {
            for (int x = qFloor(area.left() * ratio); x < qCeil(area.right() * ratio); ++x) {
                const QColor background = behind.pixelColor(x, y);
                for (const QColor& colour : lettering)
                    lowest = std::min(lowest, contrast(colour, background));
            }
        }
        return lowest;
    }

    // What the screen requires.
    QVariantMap properties()
    {
        const QString screen = QString::fromUtf8(GetParam().screen);
        if (screen == QLatin1String("UserOnboardingView"))
            return {{"userStore", QVariant::fromValue<QObject*>(userStore.get())}};
        if (screen == QLatin1String("AnimatedQORINSplashScreen"))
            return {{"viewState", QVariant::fromValue<QObject*>(&viewState)}};
        return {};
    }

    shell::AppContainerViewState viewState;
};

// Our own drawings carry the edition's name: it must read as text does, at 4.5:1 at least, against
// each screen's background in both appearances.
TEST_P(WordmarkContrastTest, TheLetteringStandsOutInBothAppearances)
{
    setEdition(QString::fromUtf8(GetParam().edition));
    // The appearance is set before each load, so the screen is built afresh under it.
    for (const bool dark : {false, true}) {
        testsupport::appTheme().setIsDark(dark);
        ASSERT_TRUE(load(GetParam().screen, properties())) << harness.errors().toStdString();
        for (const char* logo : GetParam().logos)
            EXPECT_GE(lowestContrast(QString::fromUtf8(logo)), 4.5) << logo << (dark ? " dark" : " light");
        harness.saveScreenshot(QStringLiteral("wordmark-%1-%2")
                                   .arg(QString::fromUtf8(GetParam().name), dark ? "dark" : "light"));
        unload();
    }
}

// The qorin welcome screen writes white texts on its own blue: the blue stays deep in the dark
// appearance too.
TEST_F(ShellViewTest, QorinWelcomeTextsReadOnItsBlueInBothAppearances)
{
    setEdition(QStringLiteral("qorin"));
    for (const bool dark : {false, true}) {
        testsupport::appTheme().setIsDark(dark);
        ASSERT_TRUE(
            load("UserOnboardingView", {{"userStore", QVariant::fromValue<QObject*>(userStore.get())}}))
            << harness.errors().toStdString();
        // Title and background are read as properties of the loaded items, so this compares the
        // declared colours and not grabbed pixels.
        const QColor background = harness.property("user-onboarding-view", "color").value<QColor>();
        const QColor title = harness.property("user-onboarding", "color").value<QColor>();
        EXPECT_GE(contrast(title, background), 4.5) << (dark ? "dark" : "light");
        unload();
    }
}

// The case's name becomes the suffix of the test's name. GoogleTest needs it to be unique within
// the suite and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Screens, WordmarkContrastTest,
    ::testing::Values(WordmarkCase{"lumraSplash", "lumra", "StaticSplashScreen", {"launch-screen-logo"}},
                      WordmarkCase{"lumraWelcome", "lumra", "UserOnboardingView", {"user-onboarding-logo"}},
                      WordmarkCase{"qorinWelcome", "qorin", "UserOnboardingView", {"user-onboarding-logo"}},
                      WordmarkCase{"qorinLaunch",
                                   "qorin",
                                   "StaticSplashScreen",
                                   {"launch-screen-qorin-logo", "launch-screen-qorin-maker-logo"}},
                      WordmarkCase{
                          "qorinSplash", "qorin", "AnimatedQORINSplashScreen", {"splash-maker-logo"}},
                      WordmarkCase{"veskWelcome", "vesk", "UserOnboardingView", {"user-onboarding-logo"}},
                      WordmarkCase{"veskLaunch",
                                   "vesk",
                                   "StaticSplashScreen",
                                   {"launch-screen-veska-logo", "launch-screen-veska-maker-logo"}},
                      WordmarkCase{"veskLoading",
                                   "vesk",
                                   "PlaceholderLoadingPage",
                                   {"placeholder-loading-vesk-logo", "placeholder-loading-vesk-maker-logo"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace shelltest
