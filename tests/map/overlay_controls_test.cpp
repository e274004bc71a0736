/*
 * Loads the map's overlay controls as a QML view over a map store and checks which buttons show,
 * which legends are requested and what the stored hints hold. The tests push state in through the
 * store's active filter, the user's location and the user defaults, then read the result from
 * named QML items, the list of presented modals and the defaults. Time is simulated, so pulses and
 * animations move only when a test advances them. A parameterised suite at the end takes
 * screenshots of the same view in several editions and appearances.
 */
#include "kit/lumra_user_defaults.h"
#include "kit/ui/kit_theme.h"
#include "kit/ui/modal_presenter.h"
#include "map/legend_services.h"
#include "map/map_overlay_controls_view_state.h"
#include "overlay_view_fixture.h"
#include "support/qml_singletons.h"

#include <QQuickItem>

namespace mapviewtest {
namespace {

using kit::LumraUserDefaults;
using map::FilterPOIType;

class OverlayControlsTest : public OverlayViewTest {
protected:
    // The result still has to be asserted by the caller: the expectation inside only records the
    // QML errors and does not stop the test.
    bool loadControls(QSize window = {390, 300})
    {
        const bool loaded =
            load("MapOverlayControlsView", storeProperty(), window, QStringLiteral("MapAreaBackground"));
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        return loaded;
    }
    // False covers an item that is not in the scene as well as one that is hidden, whether by
    // itself or through a parent.
    bool visible(const QString& objectName) const
    {
        QQuickItem* item = harness.find(objectName);
        return item && item->isVisible();
    }
    // Sending nullopt withdraws a position sent earlier, which takes the recentre button away
    // again.
    void setUserLocation(bool known)
    {
        location.location.send(known ? std::optional(model::Coordinate{-37.81, 144.96, -1, -1})
                                     : std::nullopt);
    }
    // An absent key comes back as nullopt and not as 0, so a test can tell a hint that was never
    // written from one stored as zero.
    std::optional<qint64> stored(QLatin1String key) const
    {
        return defaults.contains(key) ? std::optional(defaults.integer(key)) : std::nullopt;
    }
    // Only the file names are kept. Callers compare the whole list, so a second, unwanted legend
    // fails the test too.
    QStringList presentedViews() const
    {
        QStringList views;
        for (const kit::Modal& modal : modals.presented)
            views.append(modal.view.fileName());
        return views;
    }
};

// Petrol is a filter without a legend and must look just like no filter. Each round sets the
// filter before loading and unloads afterwards, so the view starts under that filter instead of
// changing to it.
TEST_F(OverlayControlsTest, WithoutALegendOrAPositionTheColumnIsEmpty)
{
    for (FilterPOIType filter : {FilterPOIType::none, FilterPOIType::petrol}) {
        SCOPED_TRACE(map::rawValue(filter).toStdString());
        store().setActiveMap(filter);
        ASSERT_TRUE(loadControls());
        EXPECT_FALSE(visible("map-legend-button"));
        EXPECT_FALSE(visible("map-legend-pulse"));
        EXPECT_FALSE(visible("map-recentre-button"));
        EXPECT_EQ(store().overlayControlsViewSize().height(), 0);
        unload();
    }
    EXPECT_FALSE(storesAHint());
}

// No filter is set here, yet the legend button shows, so the store begins with a filter that has a
// legend.
TEST_F(OverlayControlsTest, TheColumnReportsItsSizeAsButtonsComeAndGo)
{
    setUserLocation(true);
    ASSERT_TRUE(loadControls());
    EXPECT_TRUE(visible("map-legend-button"));
    EXPECT_TRUE(visible("map-recentre-button"));
    // The legend button alone makes the column 40 high, as checked below; the recentre button with
    // its spacing adds the other 50.
    EXPECT_EQ(store().overlayControlsViewSize(), QSizeF(50, 90));
    // Bottom-trailing, 10 points in from the trailing edge.
    QQuickItem* recentre = harness.find("map-recentre-button");
    const QPointF corner = recentre->mapToScene(QPointF(recentre->width(), recentre->height()));
    EXPECT_EQ(corner, QPointF(390 - 10, 300));

    setUserLocation(false);
    settle();
    EXPECT_FALSE(visible("map-recentre-button"));
    EXPECT_EQ(store().overlayControlsViewSize(), QSizeF(50, 40));
}

TEST_F(OverlayControlsTest, TheLegendButtonOpensTheLegendOfTheActiveFilterAndStoresNothing)
{
    struct Case {
        FilterPOIType filter;
        const char* view;
        // The button is read as the legend it opens.
        const char* name;
    };
    ASSERT_TRUE(loadControls());
    for (const Case& c : {Case{FilterPOIType::cycling, "BikingLegendView.qml", "Cycling map legend"},
                          Case{FilterPOIType::public_transport, "PublicTransportLegendView.qml",
                               "Public transport map legend"}}) {
        SCOPED_TRACE(c.view);
        // Cleared for each case, so the list and its first entry belong to this click alone.
        modals.presented.clear();
        store().setActiveMap(c.filter);
        settle();
        EXPECT_TRUE(modals.presented.isEmpty()) << "only parking opens by itself";
        ASSERT_TRUE(harness.click("map-legend-button"));
        EXPECT_EQ(presentedViews(), QStringList{QString::fromUtf8(c.view)});
        EXPECT_EQ(modals.presented.first().presentationStyle,
                  kit::Modal::PresentationStyle::overCurrentContext);
        EXPECT_EQ(modals.presented.first().transitionStyle, kit::Modal::TransitionStyle::crossDissolve);
        EXPECT_EQ(accessibleName("map-legend-button"), c.name);
    }
    EXPECT_FALSE(storesAHint());
}

// The stored mark runs from absent to 1 to 2. The first choice opens the legend and stores 1, the
// next stores 2 without opening anything, and later choices leave it at 2.
TEST_F(OverlayControlsTest, TheFirstParkingChoiceOpensItsLegendOnceAndLaterOnesOnlyRecordIt)
{
    ASSERT_TRUE(loadControls());
    // The mark is written after the request to present.
    std::optional<qint64> markWhenPresented;
    // The sink runs as the legend is requested and reads the mark at that moment: still absent
    // there, 1 once the view has settled.
    rx::Cancellable watch = testsupport::appModals().presentModalPublisher().publisher().sink(
        [&](const kit::Modal&) { markWhenPresented = stored(LumraUserDefaults::isShownParkingLegendKey); });

    store().setActiveMap(FilterPOIType::parking);
    EXPECT_EQ(presentedViews(), QStringList{"ParkingLegendView.qml"});
    EXPECT_EQ(markWhenPresented, std::nullopt);
    settle();
    EXPECT_EQ(accessibleName("map-legend-button"), "Parking map legend");
    EXPECT_EQ(stored(LumraUserDefaults::isShownParkingLegendKey), 1);

    // Parking again, even the same value published again: recorded, nothing opens.
    store().setFilterActive(FilterPOIType::parking);
    EXPECT_EQ(stored(LumraUserDefaults::isShownParkingLegendKey), 2);
    store().setActiveMap(FilterPOIType::public_transport);
    store().setActiveMap(FilterPOIType::parking);
    EXPECT_EQ(modals.presented.size(), 1);
    EXPECT_EQ(stored(LumraUserDefaults::isShownParkingLegendKey), 2);
    EXPECT_EQ(stored(LumraUserDefaults::showPulseKey), std::nullopt) << "the controls never write the pulse";
}

// The filter is set before the view exists, so loading alone has to act on it. The first load
// opens the legend and stores 1; the second, after unload(), stores 2 and opens nothing.
TEST_F(OverlayControlsTest, ControlsComingOnScreenUnderParkingActAsIfParkingWasJustChosen)
{
    store().setActiveMap(FilterPOIType::parking);
    ASSERT_TRUE(loadControls());
    EXPECT_EQ(presentedViews(), QStringList{"ParkingLegendView.qml"});
    EXPECT_EQ(stored(LumraUserDefaults::isShownParkingLegendKey), 1);
    unload();
    ASSERT_TRUE(loadControls());
    EXPECT_EQ(modals.presented.size(), 1);
    EXPECT_EQ(stored(LumraUserDefaults::isShownParkingLegendKey), 2);
}

TEST_F(OverlayControlsTest, OtherFiltersNeverTouchTheStoredHints)
{
    // Zero is stored beforehand, so a filter that counted itself as a parking choice would show up
    // as a changed number.
    defaults.setInteger(LumraUserDefaults::isShownParkingLegendKey, 0);
    ASSERT_TRUE(loadControls());
    for (FilterPOIType filter : {FilterPOIType::cycling, FilterPOIType::none, FilterPOIType::petrol,
                                 FilterPOIType::public_transport})
        store().setActiveMap(filter);
    EXPECT_EQ(stored(LumraUserDefaults::isShownParkingLegendKey), 0);
    EXPECT_TRUE(modals.presented.isEmpty());
}

TEST_F(OverlayControlsTest, ThePulseRingsTheLegendButtonWhileTheStoredHintIsOnUnderParking)
{
    // With the mark at 2 the parking legend counts as already shown, so choosing parking opens
    // nothing over the pulse.
    defaults.setInteger(LumraUserDefaults::isShownParkingLegendKey, 2);
    store().setActiveMap(FilterPOIType::parking);
    ASSERT_TRUE(loadControls({200, 160}));
    const auto scale = [this](const char* ring) { return harness.property(ring, "scale").toReal(); };
    EXPECT_FALSE(visible("map-legend-pulse"));

    // A stored 1 turns the pulse on and a stored 2, further down, turns it off.
    LumraUserDefaults::setShowPulse(1, defaults);
    // Turned without settling, which would play the pulse to its end.
    QCoreApplication::processEvents();
    scheduler.runUntilIdle();
    EXPECT_TRUE(visible("map-legend-pulse"));
    // The rings grow over a second to 1.4 and 1.2 times the button, easing out.
    harness.advanceAnimations(500);
    // Growing evenly from the button's own size, the big ring would be at 1.2 after half of its
    // second; being beyond that shows the easing.
    EXPECT_GT(scale("map-legend-pulse-big"), 1.2);
    EXPECT_LT(scale("map-legend-pulse-big"), 1.4);
    harness.advanceAnimations(500);
    EXPECT_DOUBLE_EQ(scale("map-legend-pulse-big"), 1.4);
    EXPECT_DOUBLE_EQ(scale("map-legend-pulse-small"), 1.2);
    harness.saveScreenshot("map-overlay-controls-pulse");

    // The stored hint stays at 1 while the filter changes, so the pulse comes back with parking
    // without being written again.
    store().setActiveMap(FilterPOIType::cycling);
    EXPECT_FALSE(visible("map-legend-pulse")) << "only under parking";
    store().setActiveMap(FilterPOIType::parking);
    EXPECT_TRUE(visible("map-legend-pulse"));

    LumraUserDefaults::setShowPulse(2, defaults);
    EXPECT_FALSE(visible("map-legend-pulse"));
    EXPECT_TRUE(visible("map-legend-button"));
}

// Closing the legend starts the pulse and, a second later, the hint is stored as 2, which ends it.
// The legend has to have been opened by the parking choice first, hence the assertion before the
// close.
TEST_F(OverlayControlsTest, TheFirstParkingLegendsCloseStartsAOneSecondPulse)
{
    ASSERT_TRUE(loadControls());
    store().setActiveMap(FilterPOIType::parking);
    ASSERT_EQ(presentedViews(), QStringList{"ParkingLegendView.qml"});
    legends->closeParkingLegend();
    EXPECT_TRUE(visible("map-legend-pulse"));
    // This is the scheduler's time, so the test does not wait a real second.
    scheduler.advance(1000);
    EXPECT_FALSE(visible("map-legend-pulse"));
    EXPECT_EQ(stored(LumraUserDefaults::showPulseKey), 2);
}

TEST_F(OverlayControlsTest, TheRecentreButtonShowsTheHeadingAndMovesTheMapToTheUser)
{
    setUserLocation(true);
    ASSERT_TRUE(loadControls());
    EXPECT_EQ(accessibleName("map-recentre-button"), "Show my location");
    // Read before the store is touched, this is the icon of its initial state; turning the map
    // away from north and back must restore it.
    const QUrl northUp = harness.property("map-recentre-icon", "source").toUrl();
    store().setIsMapOnNorth(false);
    EXPECT_EQ(harness.property("map-recentre-icon", "source").toUrl(),
              testsupport::appTheme().image("icnLocation-outlined"));
    store().setIsMapOnNorth(true);
    EXPECT_EQ(harness.property("map-recentre-icon", "source").toUrl(), northUp);
    EXPECT_EQ(northUp, testsupport::appTheme().image("icn_location"));

    QList<map::MapStore::Reposition> requests;
    rx::Cancellable watch = store().repositionMapForUsersLocationPublisher().publisher().sink(
        [&](const map::MapStore::Reposition& request) { requests.append(request); });
    // Events recorded while loading are dropped, since the comparison below expects the tap's
    // event and no other.
    measurement.clear();
    ASSERT_TRUE(harness.click("map-recentre-button"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_DOUBLE_EQ(requests.first().user.latitude, -37.81);
    EXPECT_EQ(measurement.events(),
              (QList<platform::RecordingAppMeasurement::Event>{{"user_locator_tapped", std::nullopt}}));
}

struct LookCase {
    const char* edition;
    bool dark;
};

class ControlsLookTest : public OverlayControlsTest, public ::testing::WithParamInterface<LookCase> {};

// Edition, appearance and heading are set before loading, so the view is built with them from the
// start. With the map off north the recentre button shows its outlined icon.
TEST_P(ControlsLookTest, Screenshot)
{
    setEdition(QString::fromUtf8(GetParam().edition));
    setDark(GetParam().dark);
    setUserLocation(true);
    store().setIsMapOnNorth(false);
    ASSERT_TRUE(loadControls({200, 160}));
    // Both parameters go into the name, as in "map-overlay-controls-qorin-light", so no case
    // overwrites another's picture.
    harness.saveScreenshot(QStringLiteral("map-overlay-controls-%1-%2")
                               .arg(QString::fromUtf8(GetParam().edition),
                                    GetParam().dark ? QStringLiteral("dark") : QStringLiteral("light")));
}

// The first edition is taken in both appearances and the other two in one each, which gives four
// pictures instead of six.
INSTANTIATE_TEST_SUITE_P(EditionsAndAppearances, ControlsLookTest,
                         ::testing::Values(LookCase{"lumra", false}, LookCase{"lumra", true},
                                           LookCase{"qorin", false}, LookCase{"vesk", true}));

} // namespace
} // namespace mapviewtest
