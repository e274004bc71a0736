/*
 * Checks how a journey is handed to a maps app and which screen a new one is presented on.
 * GoogleMapsProvider writes the route into an address, opens it through the URL opener and reports
 * the outcome to an optional completion. AppleMapsProvider instead passes two MapItems to a
 * SystemMapsApp, which is either the recorder below or the default one that turns them into a maps
 * address. The addresses show coordinates in the form that standardDoubleText is tested for. The
 * ViewController test stands apart and follows presented screens from a window's root.
 */
#include "kit/ui/apple_maps_provider.h"
#include "kit/ui/google_maps_provider.h"
#include "kit/ui/standard_double_text.h"
#include "kit/ui/system_maps_app.h"
#include "kit/ui/view_controller.h"
#include "platform/recording_url_opener.h"

#include <QGuiApplication>
#include <QWindow>
#include <gtest/gtest.h>

using kit::AppleMapsProvider;
using kit::GoogleMapsProvider;
using kit::MapItem;
using kit::SystemMapsApp;

namespace {

// Latitude comes first, as in the addresses: at(10.5, -20.25) is written 10.5,-20.25.
model::Coordinate at(double latitude, double longitude)
{
    model::Coordinate c;
    c.latitude = latitude;
    c.longitude = longitude;
    return c;
}

class RecordingMapsApp : public SystemMapsApp {
public:
    // Opens nothing; it keeps the items in the order given, together with the mode, for the test
    // to compare.
    void openMaps(const QList<MapItem>& items, DirectionsMode mode) override { opened.append({items, mode}); }
    QList<std::pair<QList<MapItem>, DirectionsMode>> opened;
};

class MapsHandOffTest : public ::testing::Test {
protected:
    // Both maps schemes can be opened at the start; a test that needs an app to be missing narrows
    // the list.
    platform::RecordingUrlOpener opener{{"comgooglemaps", "maps"}};
    RecordingMapsApp maps;
};

TEST(StandardDoubleTextTest, ShortestTextAlwaysWithAFraction)
{
    // A whole number still gets a fraction, so 145 becomes 145.0.
    EXPECT_EQ(kit::standardDoubleText(145), "145.0");
    EXPECT_EQ(kit::standardDoubleText(10.5), "10.5");
    EXPECT_EQ(kit::standardDoubleText(-20.25), "-20.25");
    EXPECT_EQ(kit::standardDoubleText(-37.8136), "-37.8136");
    // The sum is not exactly 0.3, and 17 digits are the fewest that read back as the same double.
    EXPECT_EQ(kit::standardDoubleText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(kit::standardDoubleText(0), "0.0");
    // Near the equator or the prime meridian the text stays plain digits.
    EXPECT_EQ(kit::standardDoubleText(-0.0005), "-0.0005");
    EXPECT_EQ(kit::standardDoubleText(0.0001), "0.0001");
    EXPECT_EQ(kit::standardDoubleText(100000), "100000.0");
    // The plain form ends between 0.0001 and 0.00001. The smaller value takes an exponent of two
    // digits and gets no added fraction.
    EXPECT_EQ(kit::standardDoubleText(0.00001), "1e-05");
}

TEST_F(MapsHandOffTest, OtherMapsAppGetsTheRouteAddress)
{
    // Starts empty so that a completion that was never called differs from one called with false.
    std::optional<bool> outcome;
    GoogleMapsProvider::openGoogleMapsJourneyRoute(opener, at(10.5, -20.25), at(1, 2),
                                                   GoogleMapsProvider::DirectionsMode::bicycling,
                                                   [&](bool opened) { outcome = opened; });
    ASSERT_EQ(opener.openedUrls().size(), 1);
    EXPECT_EQ(opener.openedUrls().first().toString(),
              "comgooglemaps://?saddr=10.5,-20.25&daddr=1.0,2.0&directionsmode=bicycling");
    // The completion has already run when the call returns; nothing here waits for it.
    EXPECT_EQ(outcome, true);

    EXPECT_TRUE(GoogleMapsProvider::journeyRouteAddress(at(1, 2), at(3, 4),
                                                        GoogleMapsProvider::DirectionsMode::walking)
                    .endsWith("&directionsmode=walking"));
    EXPECT_TRUE(GoogleMapsProvider::journeyRouteAddress(at(1, 2), at(3, 4),
                                                        GoogleMapsProvider::DirectionsMode::driving)
                    .endsWith("&directionsmode=driving"));
}

TEST_F(MapsHandOffTest, MissingOtherMapsAppReportsFalseWithoutOpening)
{
    // Leaves out comgooglemaps, so the provider has to find the app missing and report that.
    opener.setOpenableSchemes({"maps"});
    std::optional<bool> outcome;
    GoogleMapsProvider::openGoogleMapsJourneyRoute(opener, at(1, 2), at(3, 4),
                                                   GoogleMapsProvider::DirectionsMode::driving,
                                                   [&](bool opened) { outcome = opened; });
    // Equal to false, not merely empty: the completion was called.
    EXPECT_EQ(outcome, false);
    EXPECT_TRUE(opener.openedUrls().isEmpty());
    // Without a completion nothing is reported, and nothing breaks.
    GoogleMapsProvider::openGoogleMapsJourneyRoute(opener, at(1, 2), at(3, 4),
                                                   GoogleMapsProvider::DirectionsMode::driving);
}

TEST_F(MapsHandOffTest, SystemMapsAppGetsStartThenEndWithTheMode)
{
    // Pairs the mode asked for with the one the system app should receive. Bicycling is expected
    // to arrive as walking.
    struct Case {
        AppleMapsProvider::DirectionsMode mode;
        SystemMapsApp::DirectionsMode expected;
    };
    // Case is spelled out in each entry because the loop cannot deduce a type from bare nested
    // braces.
    for (const Case& c :
         {Case{AppleMapsProvider::DirectionsMode::walking, SystemMapsApp::DirectionsMode::walking},
          Case{AppleMapsProvider::DirectionsMode::bicycling, SystemMapsApp::DirectionsMode::walking},
          Case{AppleMapsProvider::DirectionsMode::driving, SystemMapsApp::DirectionsMode::driving}}) {
        AppleMapsProvider::openAppleMapsJourneyRoute(maps, {std::nullopt, at(-37.81, 144.96)},
                                                     {QString("Car park"), at(-37.8, 144.97)}, c.mode);
        ASSERT_FALSE(maps.opened.isEmpty());
        // The recorder is not emptied between rounds, so the last entry is the one from this
        // round.
        const auto& [items, mode] = maps.opened.last();
        EXPECT_EQ(mode, c.expected);
        ASSERT_EQ(items.size(), 2);
        // The start comes first, and its missing name is passed on as missing, not replaced by a
        // text.
        EXPECT_EQ(items[0], (MapItem{std::nullopt, -37.81, 144.96}));
        EXPECT_EQ(items[1], (MapItem{QString("Car park"), -37.8, 144.97}));
    }
}

TEST_F(MapsHandOffTest, DefaultSystemMapsAppHandsAMapsAddressOver)
{
    // Uses the fixture's opener, which outlives this local, so the hand-off can be read from the
    // recorded addresses.
    const std::unique_ptr<SystemMapsApp> ownMaps = SystemMapsApp::viaUrlOpener(opener);
    AppleMapsProvider::openAppleMapsJourneyRoute(*ownMaps, {std::nullopt, at(1, 2)},
                                                 {QString("End"), at(3.5, 4)},
                                                 AppleMapsProvider::DirectionsMode::bicycling);
    ASSERT_EQ(opener.openedUrls().size(), 1);
    // The mode ends as dirflg=w because bicycling has already become walking, and the name "End"
    // does not appear in the address.
    EXPECT_EQ(opener.openedUrls().first().toString(), "maps:?saddr=1.0,2.0&daddr=3.5,4.0&dirflg=w");
}

TEST(ViewControllerTest, PresentationTargetIsTheInnermostPresentedScreen)
{
    using kit::ViewController;
    EXPECT_EQ(ViewController::viewControllerForPresentation({}), nullptr);

    // The windows are never shown; they serve only to have root screens attached.
    QWindow window;
    QWindow second;
    const QList<QWindow*> windows{&window, &second};
    EXPECT_EQ(ViewController::viewControllerForPresentation(windows), nullptr); // no root screen

    ViewController root;
    ViewController::setRootViewController(&window, &root);
    EXPECT_EQ(ViewController::rootViewController(&window), &root);
    EXPECT_EQ(ViewController::viewControllerForPresentation(windows), &root);

    {
        // Both screens live only in this block. At its end root still has modal set as its
        // presented screen, and the check after the block shows that a destroyed screen drops out
        // by itself.
        ViewController modal;
        ViewController overModal;
        root.setPresentedViewController(&modal);
        modal.setPresentedViewController(&overModal);
        // The search goes from root to modal to overModal and stops where nothing further is
        // presented.
        EXPECT_EQ(ViewController::viewControllerForPresentation(windows), &overModal);
        modal.setPresentedViewController(nullptr);
        EXPECT_EQ(ViewController::viewControllerForPresentation(windows), &modal);
    }
    // A presented screen that has gone is no longer on top.
    EXPECT_EQ(ViewController::viewControllerForPresentation(windows), &root);

    // Only the first window counts.
    ViewController other;
    ViewController::setRootViewController(&second, &other);
    EXPECT_EQ(ViewController::viewControllerForPresentation(windows), &root);
    // First means first in the list passed in, so swapping the order makes the other root the
    // target.
    EXPECT_EQ(ViewController::viewControllerForPresentation({&second, &window}), &other);
}

} // namespace
