/*
 * Tests the list of off-street car parks from its model through to its QML view. Annotations go in
 * through the parking area store, and the list's rows follow the order they were handed over in.
 * Clicks and keys travel the other way: the header buttons raise flags in the shared card view
 * state, and a row publishes its annotation there. The list also reads the chosen place and the
 * device's position, which settle where estimates start from and whether they are on foot or by
 * car.
 */
#include "accessible_nodes.h"
#include "backend/features_configuration.h"
#include "backend/lumra_api.h"
#include "backend/map_data_source.h"
#include "backend/poi_query_tolerance_configuration.h"
#include "backend/zoom_level_configuration.h"
#include "cards/card_presentation_view_state.h"
#include "kit/localized_string.h"
#include "map/card_map.h"
#include "map/favourites_source.h"
#include "map/map_store.h"
#include "map/offer_discount_source.h"
#include "map/poi_parking_annotation.h"
#include "model/destination_result.h"
#include "parking/off_street_parking_list.h"
#include "parking/parking_area_store.h"
#include "parking/parking_filter_store.h"
#include "parking/parking_time_store.h"
#include "parking_view_fixture.h"
#include "platform/memory_user_defaults.h"
#include "support/map_screen_fakes.h"
#include "support/outside_analytics.h"
#include "support/qml_singletons.h"

using namespace parking_test;
using parking::OffStreetParkingList;

namespace {

using testsupport::NoMapData;

// Without a distance the annotation gets no estimate at all, which differs from an estimate whose
// distance is -1. Distances are in metres and durations in seconds: 2500 reads as 2.5km, and 2250
// as 37 min.
map::POIParkingAnnotationPtr carPark(const QString& id, const QString& name, std::optional<float> distance,
                                     double durationSec = 0)
{
    // The prefixed id comes back in the row's object name, as in off-street-row-off_street_A.
    auto parking =
        std::make_shared<map::POIParkingAnnotation>(model::POIParkingType::off_street, "off_street_" + id);
    parking->name = name;
    parking->address = QStringLiteral("Peel St");
    parking->cost = 12;
    if (distance) {
        model::ETAModel eta;
        eta.durationSec = durationSec;
        eta.distance = *distance;
        parking->eta = eta;
    }
    return parking;
}

class OffStreetList : public ParkingViewTest {
protected:
    OffStreetList()
    {
        // As the search family hands it, after the list has subscribed.
        static_cast<map::CardMap&>(store).showChosenPlace(chosenPlace);
        // Bravo is put before Alpha, so a list that sorted by name on its own would show up in the
        // order checks.
        area.setPOIAreaOffstreetParkingAnnotations(map::MapStore::ParkingList{b, a});
        // Runs the work queued by the new annotations, so that the list has its rows before a test
        // begins.
        device.scheduler.runUntilIdle();
    }
    ~OffStreetList() override
    {
        // The view is bound to the list member, so it is taken down before the members are
        // destroyed.
        delete harness.root();
        settle();
    }
    bool loadList()
    {
        // The view gets the fixture's own list object, so later changes made through area reach a
        // view that is already loaded.
        return loadQml(R"(
            import QtQuick
            import Lumra.Parking
            Item {
                required property OffStreetParkingList list
                OffStreeParkingListView { anchors.fill: parent; list: parent.list }
            })",
                       {{"list", QVariant::fromValue<QObject*>(&list)}}, {390, 500});
    }
    // Reads the names from the model and not from the items on screen, so the order of the data
    // and the layout can be checked apart.
    QStringList rowNames() const
    {
        QStringList names;
        for (int i = 0; i < list.rowCount(); ++i)
            names << list.data(list.index(i), OffStreetParkingList::NameRole).toString();
        return names;
    }

    // Declared in order of need: the map store takes the location, favourites, analytics and
    // defaults above it, the area takes the store and the stay, and the list comes after those.
    // Destruction runs the other way, so the list goes before what it was built from.
    NoMapData mapData;
    FakeLocation location;
    testsupport::FeatureSwitches configuration;
    map::FavouritesSource favourites;
    testsupport::OutsideAnalytics analytics;
    platform::MemoryUserDefaults defaults;
    map::MapStore store{location,
                        map::MapStore::Configuration(configuration),
                        map::MapStoreType::publicTransport,
                        std::make_shared<map::OfferDiscountSource>(),
                        favourites,
                        map::MapStore::ViewServices{analytics, defaults, testsupport::appAlerts(),
                                                    testsupport::appModals(), device.clock}};
    parking::ParkingTimeStore stay{device.clock};
    parking::ParkingAreaStore area{store, mapData, location, stay};
    cards::CardPresentationViewState viewState;
    OffStreetParkingList list{store, area, viewState, location};
    // Built after the list, yet ready for the constructor's body, which hands it to the map store.
    const std::shared_ptr<map::ChosenPlace> chosenPlace = std::make_shared<map::ChosenPlace>();
    map::POIParkingAnnotationPtr a = carPark("A", "Alpha Car Park", 850, 765);
    map::POIParkingAnnotationPtr b = carPark("B", "Bravo Car Park", 2500, 2250);
};

TEST_F(OffStreetList, RowsFollowTheMapStoresOrderAndKeepTheirItemsOnAResort)
{
    for (bool dark : {false, true}) {
        setDark(dark);
        ASSERT_TRUE(loadList());
        // The text for a stay that the test has left at its defaults.
        EXPECT_EQ(harness.text("off-street-stay-text"), "Parking now for 30 min");
        EXPECT_EQ(harness.text("off-street-sort-text"), "Sorted by price");
        EXPECT_TRUE(visible("off-street-note"));
        harness.saveScreenshot("off-street-list-" + scheme(dark));
        delete harness.root();
        settle();
    }
    ASSERT_TRUE(loadList());
    EXPECT_EQ(rowNames(), (QStringList{"Bravo Car Park", "Alpha Car Park"}));
    // The item pointers are kept to compare with those found after the re-sort.
    QQuickItem* rowA = harness.find("off-street-row-off_street_A");
    QQuickItem* rowB = harness.find("off-street-row-off_street_B");
    ASSERT_TRUE(rowA && rowB);
    EXPECT_LT(rowB->y(), rowA->y());

    // Fresh markers of the same car parks, re-sorted: the rows move.
    auto freshA = carPark("A", "Alpha Car Park", 850);
    // Alpha is a new annotation with the old id, while Bravo is the same object, so rows have to
    // be matched by id for Alpha's item to survive.
    area.setPOIAreaOffstreetParkingAnnotations(map::MapStore::ParkingList{freshA, b});
    settle();
    EXPECT_EQ(rowNames(), (QStringList{"Alpha Car Park", "Bravo Car Park"}));
    // The same pointers as before show that the items were moved and not built again, which would
    // lose state such as the focus.
    EXPECT_EQ(harness.find("off-street-row-off_street_A"), rowA);
    EXPECT_EQ(harness.find("off-street-row-off_street_B"), rowB);
    EXPECT_LT(rowA->y(), rowB->y());

    // An area query empties the list; the headers and note stay.
    area.setPOIAreaOffstreetParkingAnnotations(std::nullopt);
    settle();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(visible("off-street-stay-text"));
    EXPECT_TRUE(visible("off-street-note"));
}

TEST_F(OffStreetList, HeadersRaiseThePickersAndARowOpensItsCarPark)
{
    ASSERT_TRUE(loadList());
    QList<map::POIParkingAnnotationPtr> opened;
    // Declared after opened, so it is destroyed first, while the list that its sink writes to
    // still exists.
    rx::CancellableSet subscriptions;
    viewState.presentPOIParkingDetailsCard()
        .publisher()
        .sink([&](const auto& p) { opened << p; })
        .storeIn(subscriptions);

    // Each header's icon is part of its button: the focus ring goes round it, not through it.
    for (const auto& [button, icon] : {std::pair{"off-street-stay-button", "off-street-stay-icon"},
                                       std::pair{"off-street-sort-button", "off-street-sort-icon"}}) {
        const QQuickItem* b = harness.find(button);
        const QQuickItem* i = harness.find(icon);
        ASSERT_TRUE(b && i) << button;
        // The two items have their own coordinates, so both rectangles are mapped to the scene
        // before they are compared.
        EXPECT_TRUE(b->mapRectToScene(b->boundingRect()).contains(i->mapRectToScene(i->boundingRect())))
            << button;
    }

    ASSERT_TRUE(harness.click("off-street-stay-button"));
    settle();
    EXPECT_TRUE(viewState.isParkingTimePickerPresented());
    // The sort picker must still be down here, or its check after the second click would prove
    // nothing.
    EXPECT_FALSE(viewState.showSortByParkingTimePickerPresented());
    ASSERT_TRUE(harness.click("off-street-sort-button"));
    settle();
    EXPECT_TRUE(viewState.showSortByParkingTimePickerPresented());

    // Anywhere in the row, its blank right-hand side too.
    QQuickItem* row = harness.find("off-street-row-off_street_A");
    // Ten pixels in from the right edge, at half the row's height.
    ASSERT_TRUE(clickAt("off-street-row-off_street_A", {row->width() - 10, row->height() / 2}));
    ASSERT_EQ(opened.size(), 1);
    // Pointers are compared: the row hands on the very annotation it was given, not a copy.
    EXPECT_EQ(opened.front(), a);

    // Changing the sort in the filter state updates the header of the loaded view.
    area.filterParkingState()->setIsSortBy(model::ParkingSortType::distance);
    settle();
    EXPECT_EQ(harness.text("off-street-sort-text"), "Sorted by distance");
}

TEST_F(OffStreetList, EstimatesAreOnFootFromTheChosenPlaceElseByCar)
{
    const auto info = [&](const map::POIParkingAnnotationPtr& p) { return list.makeParkingDistanceInfo(*p); };
    // A position but no chosen place yet, so estimates start from the device and go by car.
    location.location.send(model::Coordinate{-37.8, 144.9, -1, -1});
    auto byCar = info(b);
    EXPECT_FALSE(byCar.nearbyDestination);
    EXPECT_EQ(byCar.transportType, model::JourneyLegType::drive);
    // By car the text is the distance, 2500 m as 2.5km. On foot, further down, it is the time:
    // 2250 seconds are 37.5 minutes, and the half is dropped.
    EXPECT_EQ(byCar.text, "2.5km ");
    EXPECT_EQ(byCar.distance, 2500);
    // The list passes on no price with its estimate; -1 stands for none, as it does for the
    // distance below.
    EXPECT_EQ(byCar.cost, -1);
    EXPECT_EQ(list.fromLoc().toMap().value("latitude").toDouble(), -37.8);

    chosenPlace->select(std::make_shared<model::DestinationResult>(
        "d", model::Geometry::point(-37.81, 144.96), "Place", std::nullopt, std::nullopt));
    auto onFoot = info(b);
    EXPECT_TRUE(onFoot.nearbyDestination);
    EXPECT_EQ(onFoot.transportType, model::JourneyLegType::walk);
    EXPECT_EQ(onFoot.text, "37 min ");
    // The chosen place has taken over from the device's position, which is still known.
    EXPECT_EQ(list.fromLoc().toMap().value("latitude").toDouble(), -37.81);

    // No estimate gives an empty text and a distance of -1, so a caller can tell it from a car
    // park zero metres away.
    auto noEstimate = carPark("C", "Charlie", std::nullopt);
    EXPECT_EQ(info(noEstimate).text, QString());
    EXPECT_EQ(info(noEstimate).distance, -1);
    auto noDistance = carPark("D", "Delta", -1, 60);
    EXPECT_EQ(info(noDistance).distance, -1);

    // With neither place nor position there is no starting point, so fromLoc is an invalid
    // variant, and the means of travel falls back to the car.
    chosenPlace->select(nullptr);
    location.location.send(std::nullopt);
    EXPECT_FALSE(list.fromLoc().isValid());
    EXPECT_EQ(info(b).transportType, model::JourneyLegType::drive);
}

TEST_F(OffStreetList, AStayOverTwoDaysWrapsRatherThanBeingCut)
{
    auto& stay = area.parkingTimeStore();
    stay.setStartDate(QDateTime(QDate(2026, 12, 9), QTime(23, 0), QTimeZone(11 * 3600)));
    // The stay ends on the next day, so the header has to name both dates, which makes it too long
    // for one line at the width of 390.
    stay.setEndDate(QDateTime(QDate(2026, 12, 10), QTime(9, 30), QTimeZone(11 * 3600)));
    ASSERT_TRUE(loadList());
    EXPECT_EQ(harness.text("off-street-stay-text"), "Parking from 9 Dec 23:00 to 10 Dec 09:30");
    QQuickItem* text = harness.find("off-street-stay-text");
    EXPECT_GT(text->property("lineCount").toInt(), 1);
    // Wrapping alone is not enough: a text can run over several lines and still be cut at the
    // last.
    EXPECT_FALSE(text->property("truncated").toBool());
    EXPECT_EQ(list.startParkingAt(), stay.startDate());
    harness.saveScreenshot("off-street-list-long-stay");
}

TEST_F(OffStreetList, RowsShowThePriceStatusAndHoursOfTheStay)
{
    // Wednesday 10:00 to 10:30: Alpha is open, Bravo closes in 20 minutes.
    a->openingHours = {{model::OpeningHourType::wed, {"08:00", "18:00"}}};
    // Closing at 10:20 falls inside the stay, which ends at 10:30, so Bravo loses its price
    // although its cost is 12.
    b->openingHours = {{model::OpeningHourType::wed, {"08:00", "10:20"}}};
    // An address that just repeats the name is hidden in the cell, as checked below.
    b->address = b->name;
    // A starting point is needed for the estimate that the first cell is expected to show.
    location.location.send(model::Coordinate{-37.81, 144.96, -1, -1});
    // The annotations were changed in place, so they are handed over again, now with Alpha first.
    // Cells are numbered by position, which makes Alpha 0 and Bravo 1.
    area.setPOIAreaOffstreetParkingAnnotations(map::MapStore::ParkingList{a, b});
    device.scheduler.runUntilIdle();
    for (bool dark : {false, true}) {
        setDark(dark);
        ASSERT_TRUE(loadList());
        EXPECT_EQ(harness.text("offstreet-cell-0-name"), "Alpha Car Park");
        EXPECT_EQ(harness.text("offstreet-cell-0-price"), "$12.0");
        EXPECT_EQ(harness.text("offstreet-cell-0-status"), "Open");
        EXPECT_TRUE(visible("offstreet-cell-0-address"));
        EXPECT_TRUE(visible("offstreet-cell-0-estimate"));
        EXPECT_EQ(harness.text("offstreet-cell-1-price"),
                  kit::LocalizedString::NewParking::not_any_info_text());
        EXPECT_EQ(harness.text("offstreet-cell-1-status"), "Closes soon");
        EXPECT_FALSE(visible("offstreet-cell-1-address"));
        harness.saveScreenshot("off-street-cells-" + scheme(dark));
        delete harness.root();
        settle();
    }
}

// Tab reaches the two headers and every row, as in every list of the app; Up and Down move along the
// rows too, Return opens one, and each row is read once, as a person would say it and offered to a
// screen reader with one press.
TEST_F(OffStreetList, TheKeyboardMovesAlongTheRowsAndOpensOne)
{
    ASSERT_TRUE(loadList());
    QList<map::POIParkingAnnotationPtr> opened;
    rx::CancellableSet subscriptions;
    viewState.presentPOIParkingDetailsCard()
        .publisher()
        .sink([&](const auto& p) { opened << p; })
        .storeIn(subscriptions);
    QQuickWindow* window = harness.window();
    // Gives an empty name when nothing has the focus, so a lost focus fails a comparison instead
    // of crashing.
    const auto focused = [&] {
        return window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString();
    };
    // Starts from the list itself, so that the first Tab lands on the first header.
    harness.find("off-street-list")->forceActiveFocus();
    QStringList reached;
    // There are four stops, so the fifth press shows that Tab comes round to the first again.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        settle();
        reached << focused();
    }
    EXPECT_EQ(reached, (QStringList{"off-street-stay-button", "off-street-sort-button",
                                    "off-street-row-off_street_B-tap", "off-street-row-off_street_A-tap",
                                    "off-street-stay-button"}));
    // The exact list is compared, so a row that offered a further action would fail too.
    for (const char* row : {"off-street-row-off_street_B-tap", "off-street-row-off_street_A-tap"})
        EXPECT_EQ(actionsOf(harness.find(row)), (QStringList{"Press", "SetFocus"})) << row;
    // From the first header, Shift+Tab goes round to the last row, and then back up through the
    // stops in reverse.
    QTest::keyClick(window, Qt::Key_Backtab);
    settle();
    EXPECT_EQ(focused(), "off-street-row-off_street_A-tap");
    QTest::keyClick(window, Qt::Key_Backtab);
    settle();
    EXPECT_EQ(focused(), "off-street-row-off_street_B-tap");
    QTest::keyClick(window, Qt::Key_Backtab);
    settle();
    EXPECT_EQ(focused(), "off-street-sort-button");
    QTest::keyClick(window, Qt::Key_Backtab);
    settle();
    // The focus is back on the stay header after the fourth Shift+Tab, and Space presses it as a
    // click would.
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_TRUE(viewState.isParkingTimePickerPresented());

    harness.find("off-street-row-off_street_B-tap")->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Down);
    settle();
    EXPECT_EQ(focused(), "off-street-row-off_street_A-tap");
    // Alpha is the last row, so a second Down leaves the focus where it is and does not wrap as
    // Tab does.
    QTest::keyClick(window, Qt::Key_Down);
    settle();
    EXPECT_EQ(focused(), "off-street-row-off_street_A-tap");
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    // One Return opens one car park; a row that handled the key twice would publish twice.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), a);
    // Tab leaves the list from the row it is on, and comes back to it.
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Backtab);
    settle();
    EXPECT_EQ(focused(), "off-street-row-off_street_A-tap");

    const QStringList heard = readings(harness.find("off-street-rows"));
    // Two rows must give two readings: a text inside a row that was also read by itself would add
    // a third.
    ASSERT_EQ(heard.size(), 2) << heard.join(" / ").toStdString();
    EXPECT_TRUE(heard[0].startsWith("Bravo Car Park, ")) << heard[0].toStdString();
    // The name may turn up in one reading only, so a row is not announced twice.
    EXPECT_EQ(heard.filter("Alpha Car Park").size(), 1);
}

} // namespace
