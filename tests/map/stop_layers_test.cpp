/*
 * Checks how stop markers get from the store to the map's annotation manager: which images are
 * registered, which stops are drawn, in what order and with which icon. Most tests load a map, put
 * a stop list into the store and then change the filter, the favourites, the route lines or the
 * selection. The map reacts on a later turn of the scheduler, so a test has to run the scheduler
 * before it reads the icons. Icons are compared as "id=image" in drawing order, where the last
 * entry lies on top. The final test calls MapStore::stopMarkers() directly and covers the same
 * rules without a map.
 */
#include "map/map_store.h"
#include "map/stop_layers.h"
#include "map_view_fixture.h"

#include <gmock/gmock.h>

using namespace maptest;
using map::FilterPOIType;
using ::testing::ElementsAre;

namespace {

class StopLayersTest : public MapViewFixture {
protected:
    // The map loaded with the stops of an answer in the store.
    void showStops(const QList<map::PointOfInterestAnnotationPtr>& list)
    {
        store().setPointAnnotations(list);
        // Setting the list does not redraw at once; the markers change when the scheduler runs.
        m_scheduler.runUntilIdle();
    }
    QPointF offsetOf(const QString& id)
    {
        for (const auto& a : stopManager().annotations())
            if (a.id() == id)
                return a.iconOffset;
        // A stop that is not drawn gives an offset that is neither the resting (0, 0) nor the
        // lifted (0, -25.5), so it cannot pass for either.
        return QPointF(99, 99);
    }

    QList<map::PointOfInterestAnnotationPtr> three = maptest::stops({{"A", "train_station", -37.81, 144.96},
                                                                     {"B", "bus_stop", -37.82, 144.97},
                                                                     {"C", "tram_stop", -37.83, 144.98}});
};

TEST_F(StopLayersTest, RegistersTheStopAndParkingImagesThenTheFavouritedOnesAndStopsAtTheFirstFailure)
{
    loadMap();
    const mapkit::Style& style = m_engine.style();
    for (const char* image :
         {"train_station", "vline_station_selected", "availabilityLikely", "busy_selected",
          "notprovidedOnStreet_selected", "rate", "rateAndVacancies_selected", "closed_selected",
          "ferry_stop_favourited", "night_bus_stop_selected_favourited"})
        EXPECT_TRUE(style.hasImage(image)) << image;
    EXPECT_FALSE(style.image("bus_stop")->image.isNull()) << "drawn from the kit's picture";
    EXPECT_FALSE(style.image("bus_stop")->sdf);

    QStringList tried;
    // Takes the place of the real registration, so the names are recorded in the order they are
    // tried. Failing on "busy" shows where the setup breaks off: 12 stop images, then
    // availabilityLikely and its selected form, then "busy" as the fifteenth and last.
    controller().stopLayers().setImageRegistrar([&](const QString& name, const QImage&) {
        tried.append(name);
        return name == "busy" ? mapkit::Status::failure("out of memory") : mapkit::Status::success();
    });
    // Drops whatever loading the map has logged, so that the failure is the only line compared.
    m_console.clear();
    controller().setupMapboxPOIs();
    EXPECT_EQ(tried.size(), 12 + 3)
        << "the twelve stop images, the first on-street pair, then the failing one";
    EXPECT_EQ(tried.mid(12), QStringList({"availabilityLikely", "availabilityLikely_selected", "busy"}));
    EXPECT_EQ(m_console.lines(), QStringList{"Load style error: out of memory"});

    // The same registrar is still in place, but no favourite image is called "busy", so all twelve
    // are tried. Positions 5 and 6 are the seam between the two halves: the last plain favourite,
    // then the first selected one.
    tried.clear();
    controller().setupMapboxFavouritePOIs();
    EXPECT_EQ(tried.size(), 12);
    EXPECT_EQ(tried.mid(5, 2),
              QStringList({"vline_station_favourited", "train_station_selected_favourited"}));
}

TEST_F(StopLayersTest, DrawsTheRegionsStopsWithTheirKindsAndTheUsersFavourites)
{
    m_favourites.stops = {favouriteStop("B", model::PointOfInterestType::bus_stop)};
    loadMap();
    showStops(three);
    EXPECT_THAT(stopIcons(), ElementsAre("A=train_station", "B=bus_stop_favourited", "C=tram_stop"));
    EXPECT_FALSE(three[0]->isFavourited());
    EXPECT_EQ(stopManager().annotations()[0].point, three[0]->pointAnnotation().point);
    EXPECT_TRUE(m_console.lines().contains("filterType public_transport"));
    // The favourite stop, selected, shows its selected favourite icon.
    selectStop(three[1]);
    m_scheduler.runUntilIdle();
    EXPECT_EQ(stopIcons().last(), "B=bus_stop_selected_favourited");
    // The selection has to go first, because an open stop stays drawn even when a new answer lacks
    // it, and B would then survive the empty list.
    selectStop(nullptr);

    // An empty answer with nothing selected empties the map.
    showStops({});
    EXPECT_TRUE(stopManager().annotations().isEmpty());
}

TEST_F(StopLayersTest, UnderAnotherFilterOnlyTheOpenStopStaysAndNothingUnderCycling)
{
    loadMap();
    showStops(three);
    const auto open = three[1];
    selectStop(open);
    m_scheduler.runUntilIdle();
    // B is still the selected stop in all of these cases, yet it is expected with its plain icon
    // and not as bus_stop_selected.
    const struct {
        FilterPOIType filter;
        QStringList drawn;
    } cases[] = {{FilterPOIType::parking, {"B=bus_stop"}},
                 {FilterPOIType::none, {"B=bus_stop"}},
                 {FilterPOIType::petrol, {"B=bus_stop"}},
                 {FilterPOIType::cycling, {}}};
    for (const auto& c : cases) {
        // Going back to public transport before each case makes every switch start from the full
        // set of stops, and not from what the previous case left on the map.
        store().setFilterActive(FilterPOIType::public_transport);
        m_scheduler.runUntilIdle();
        store().setFilterActive(c.filter);
        m_scheduler.runUntilIdle();
        EXPECT_EQ(stopIcons(), c.drawn) << rawValue(c.filter).toStdString();
    }

    // Back to public transport: what the store holds now, at once, before any new answer.
    const auto fresh = maptest::stops({{"D", "ferry_stop", -37.84, 144.99}});
    store().setPointAnnotations(fresh);
    // The last case left cycling active, so the new list is in the store but not on the map. B is
    // let go as well, otherwise it would be drawn beside D after the switch.
    selectStop(nullptr);
    store().setFilterActive(FilterPOIType::public_transport);
    m_scheduler.runUntilIdle();
    EXPECT_THAT(stopIcons(), ElementsAre("D=ferry_stop"));
}

TEST_F(StopLayersTest, AJourneysLinesHideTheStopsUntilADifferentStopListArrives)
{
    loadMap();
    showStops(three);
    store().setPolylineRoutes(QList<map::PolylineRoute>{
        map::PolylineRoute{1, {{-37.8, 144.9}}, Qt::red, model::JourneyLegType::walk, std::nullopt}});
    showStops(maptest::stops({{"A", "train_station", -37.81, 144.96}}));
    EXPECT_TRUE(stopManager().annotations().isEmpty());

    // Removing the lines does not bring the stops back by itself. The list with A alone arrived
    // while they were hidden and counts as the last one seen, so sending it again changes nothing.
    // The list A, B, C differs from it and is drawn.
    store().setPolylineRoutes(std::nullopt);
    showStops(maptest::stops({{"A", "train_station", -37.81, 144.96}}));
    EXPECT_TRUE(stopManager().annotations().isEmpty()) << "the same stops again are no change";
    showStops(three);
    EXPECT_EQ(stopManager().annotations().size(), 3);
}

TEST_F(StopLayersTest, ARefreshedAnswerWithTheSameStopsIsNotDrawnAgain)
{
    loadMap();
    showStops(three);
    // The favourites change here without favouriteStopsChanged(), so a redraw would show up as
    // A=train_station_favourited. The icon staying plain is what proves that the second answer was
    // skipped.
    m_favourites.stops = {favouriteStop("A", model::PointOfInterestType::train_station)};
    // The same three ids in another order count as the same stops, and the markers keep their
    // first order A, B, C.
    const auto again = maptest::stops({{"C", "tram_stop", -37.83, 144.98},
                                       {"A", "train_station", -37.81, 144.96},
                                       {"B", "bus_stop", -37.82, 144.97}});
    showStops(again);
    EXPECT_THAT(stopIcons(), ElementsAre("A=train_station", "B=bus_stop", "C=tram_stop"));
    EXPECT_FALSE(again[1]->isFavourited()) << "neither icons nor flags are recomputed";
}

TEST_F(StopLayersTest, TheSelectedStopIsLiftedAndHighlightedAndTheLastOneRestored)
{
    loadMap();
    showStops(three);
    const auto a = three[0];
    const auto b = three[1];

    selectStop(a);
    EXPECT_THAT(stopIcons(), ElementsAre("A=train_station", "B=bus_stop", "C=tram_stop"))
        << "on a later turn";
    m_scheduler.runUntilIdle();
    // The selected stop moves from first to last, which puts it above its neighbours.
    EXPECT_THAT(stopIcons(), ElementsAre("B=bus_stop", "C=tram_stop", "A=train_station_selected"));
    EXPECT_EQ(offsetOf("A"), QPointF(0, -25.5));

    // Another stop: the old one is restored (and no longer being edited), the new one highlighted.
    a->setIsOnEditing(true);
    // The fixture's favourite list is empty in this test, so the favourited icon expected for B
    // can come only from this flag on the selected marker itself.
    b->setIsFavourited(true);
    selectStop(b);
    m_scheduler.runUntilIdle();
    EXPECT_THAT(stopIcons(), ElementsAre("C=tram_stop", "A=train_station", "B=bus_stop_selected_favourited"));
    EXPECT_EQ(offsetOf("A"), QPointF(0, 0));
    EXPECT_EQ(a->pointAnnotation().iconImage, "train_station");
    EXPECT_FALSE(a->isOnEditing());

    // A fresh marker of the same stop keeps it being edited; while edited it shows as a favourite.
    const auto c = three[2];
    selectStop(c);
    m_scheduler.runUntilIdle();
    c->setIsOnEditing(true);
    const auto c2 = maptest::stops({{"C", "tram_stop", -37.83, 144.98}}).first();
    // c2 is a different object with the same id as c. Selecting it therefore does not count as
    // leaving the stop, and c keeps its editing flag, whereas a lost its flag when b, another
    // stop, was selected.
    c2->setIsOnEditing(true);
    selectStop(c2);
    m_scheduler.runUntilIdle();
    EXPECT_TRUE(c->isOnEditing());
    EXPECT_EQ(stopIcons().last(), "C=tram_stop_selected_favourited");

    // Cleared without a chosen place: restored, and the camera stays.
    const mapkit::CameraState camera = m_engine.cameraState();
    c2->setIsOnEditing(false);
    selectStop(nullptr);
    m_scheduler.runUntilIdle();
    // Longer than the half second that an ease back to a chosen place takes, so a camera movement
    // started by the clearing would have shown by now.
    m_scheduler.advance(600);
    EXPECT_EQ(stopIcons().last(), "C=tram_stop");
    EXPECT_EQ(m_engine.cameraState(), camera);
}

TEST_F(StopLayersTest, ClearingTheStopWhileAPlaceIsChosenEasesBackToThePlaceKeepingTheZoom)
{
    loadMap();
    showStops(three);
    selectStop(three[0]);
    m_scheduler.runUntilIdle();
    choosePlace(place("p", -37.79, 144.95));
    // Sets a zoom of its own after the place is chosen, so that the final check can tell a kept
    // zoom from one picked by the ease.
    m_engine.setCamera(mapkit::CameraOptions{{}, {}, 16.5, {}, {}});
    selectStop(nullptr);
    m_scheduler.runUntilIdle();
    // The two steps bracket the duration: at 480 ms the camera must still be moving, and at 520 ms
    // it must have arrived.
    m_scheduler.advance(480);
    EXPECT_TRUE(m_engine.isAnimating()) << "over half a second";
    m_scheduler.advance(40);
    EXPECT_FALSE(m_engine.isAnimating());
    EXPECT_NEAR(m_engine.cameraState().center.latitude, -37.79, 1e-9);
    EXPECT_NEAR(m_engine.cameraState().center.longitude, 144.95, 1e-9);
    EXPECT_EQ(m_engine.cameraState().zoom, 16.5);
    EXPECT_EQ(m_engine.cameraState().padding, controller().currentEdgeInset());
}

TEST_F(StopLayersTest, AStopThatIsNotDrawnIsNeitherHighlightedNorRestored)
{
    loadMap();
    showStops(three);
    // Z is not in the store's list, and cycling draws no stops. Neither selecting nor clearing it
    // may therefore add a marker, and the scheduler is run after each step so that a late one
    // would be seen.
    const auto elsewhere = maptest::stops({{"Z", "bus_stop", -37.9, 145.1}}).first();
    store().setFilterActive(FilterPOIType::cycling);
    m_scheduler.runUntilIdle();
    selectStop(elsewhere);
    m_scheduler.runUntilIdle();
    EXPECT_TRUE(stopManager().annotations().isEmpty());
    selectStop(nullptr);
    m_scheduler.runUntilIdle();
    EXPECT_TRUE(stopManager().annotations().isEmpty());
}

TEST_F(StopLayersTest, AnOpenStopStaysDrawnAndAFavouriteOneMovesToItsFreshMarker)
{
    m_favourites.stops = {favouriteStop("A", model::PointOfInterestType::train_station)};
    loadMap();
    showStops(three);
    selectStop(three[0]);
    m_scheduler.runUntilIdle();
    EXPECT_EQ(stopIcons().last(), "A=train_station_selected_favourited");

    // A new answer without the open stop keeps it on the map, as its own marker draws it.
    const auto elsewhere = maptest::stops({{"B", "bus_stop", -37.82, 144.97}});
    showStops(elsewhere);
    // A is kept although the answer lacks it, and it comes after B. Its icon drops the selected
    // form but keeps the favourite one, going from train_station_selected_favourited to
    // train_station_favourited.
    EXPECT_THAT(stopIcons(), ElementsAre("B=bus_stop", "A=train_station_favourited"));

    // A new answer with a fresh marker of it draws it selected and favourited at once; the selection and
    // the fresh marker are left as they are.
    const auto selected = store().selectedStop();
    const auto fresh =
        maptest::stops({{"A", "train_station", -37.81, 144.96}, {"B", "bus_stop", -37.82, 144.97}});
    store().setPointAnnotations(fresh);
    // A single turn, not a run until idle, shows that the first redraw already has the final
    // icons, with no plain A in between. The run until idle further down then checks that no later
    // turn changes them.
    m_scheduler.runOneTurn();
    EXPECT_THAT(stopIcons(), ElementsAre("B=bus_stop", "A=train_station_selected_favourited"));
    EXPECT_EQ(store().selectedStop(), selected);
    EXPECT_FALSE(fresh[0]->isFavourited());
    m_scheduler.runUntilIdle();
    EXPECT_THAT(stopIcons(), ElementsAre("B=bus_stop", "A=train_station_selected_favourited"));
}

TEST_F(StopLayersTest, AChangeOfTheFavouriteStopsRedrawsTheMarksWithoutANewAnswer)
{
    loadMap();
    showStops(three);
    m_favourites.stops = {favouriteStop("C", model::PointOfInterestType::tram_stop)};
    // Changing the fixture's list alone redraws nothing; this call is what tells the map to work
    // the icons out again from the stops it already has.
    store().favouriteStopsChanged();
    m_scheduler.runUntilIdle();
    EXPECT_THAT(stopIcons(), ElementsAre("A=train_station", "B=bus_stop", "C=tram_stop_favourited"));
    m_favourites.stops = {};
    store().favouriteStopsChanged();
    m_scheduler.runUntilIdle();
    EXPECT_THAT(stopIcons(), ElementsAre("A=train_station", "B=bus_stop", "C=tram_stop"));
}

// The icon of every stop marker from the stops, the favourite stops and the selection: "+" marks a lifted
// icon. The markers handed in are left as they are.
TEST(StopMarkers, IconsFollowFromTheStopsTheFavouritesAndTheSelection)
{
    using map::MapStore;
    const auto answer = maptest::stops({{"A", "train_station", -37.81, 144.96},
                                        {"B", "bus_stop", -37.82, 144.97},
                                        {"C", "tram_stop", -37.83, 144.98}});
    const auto elsewhere = maptest::stops({{"Z", "ferry_stop", -37.9, 145.1}}).first();
    // This marker and the edited one below are separate objects that share the id of answer[0].
    // The selection is thus matched by id, and their flags reach the drawn icon without touching
    // the markers in the answer.
    const auto marked = maptest::stops({{"A", "train_station", -37.81, 144.96}}).first();
    marked->setIsFavourited(true);
    const auto edited = maptest::stops({{"A", "train_station", -37.81, 144.96}}).first();
    edited->setIsOnEditing(true);
    const struct {
        const char* name;
        QList<map::PointOfInterestAnnotationPtr> stops;
        // Holds stop ids. An id without a stop to draw, such as Y in the second case, has no
        // effect.
        QSet<QString> favourites;
        map::PointOfInterestAnnotationPtr selected;
        QStringList drawn;
        // Ids of stops that were selected earlier, from lowest to highest. With B, Z, A the
        // untouched C is drawn first, then B, then A, and Z is passed over because no such stop is
        // given. With C, A and A selected, B comes first, then C, and A ends on top as the
        // selected one.
        QStringList raised = {};
    } cases[] = {
        {"plain", answer, {}, nullptr, {"A=train_station", "B=bus_stop", "C=tram_stop"}},
        {"favourites among the stops only",
         answer,
         {"B", "Y"},
         nullptr,
         {"A=train_station", "B=bus_stop_favourited", "C=tram_stop"}},
        {"selected comes last, lifted",
         answer,
         {},
         answer[0],
         {"B=bus_stop", "C=tram_stop", "A=train_station_selected+"}},
        {"a selected favourite",
         answer,
         {"B"},
         answer[1],
         {"A=train_station", "C=tram_stop", "B=bus_stop_selected_favourited+"}},
        {"selected and marked as a favourite",
         answer,
         {},
         marked,
         {"B=bus_stop", "C=tram_stop", "A=train_station_selected_favourited+"}},
        {"selected while being saved as a favourite",
         answer,
         {},
         edited,
         {"B=bus_stop", "C=tram_stop", "A=train_station_selected_favourited+"}},
        {"a selected stop not among them stays, plain",
         answer,
         {},
         elsewhere,
         {"A=train_station", "B=bus_stop", "C=tram_stop", "Z=ferry_stop"}},
        {"the same, a favourite", {}, {"Z"}, elsewhere, {"Z=ferry_stop_favourited"}},
        {"no stops, nothing selected", {}, {"A"}, nullptr, {}},
        {"stops let go above the others, in their order",
         answer,
         {},
         nullptr,
         {"C=tram_stop", "B=bus_stop", "A=train_station"},
         {"B", "Z", "A"}},
        {"the selected above the stops let go",
         answer,
         {"A"},
         answer[0],
         {"B=bus_stop", "C=tram_stop", "A=train_station_selected_favourited+"},
         {"C", "A"}},
    };
    for (const auto& c : cases) {
        QStringList drawn;
        for (const mapkit::PointAnnotation& marker :
             MapStore::stopMarkers(c.stops, c.favourites, c.selected, c.raised)) {
            // The offset is compared with the shared function to decide on the "+", and the next
            // line pins its value to -25.5. A marker with some third offset counts as not lifted
            // and then fails against (0, 0).
            const bool lifted = marker.iconOffset == map::selectedStopIconOffset();
            EXPECT_EQ(lifted ? QPointF(0, -25.5) : QPointF(0, 0), marker.iconOffset) << c.name;
            drawn.append(marker.id() + QLatin1Char('=') + marker.iconImage + (lifted ? "+" : ""));
        }
        EXPECT_EQ(drawn, c.drawn) << c.name;
    }
    // The same marker objects went through the cases above, selected and favourited ones included,
    // so anything written to them along the way would show here.
    for (const auto& stop : answer) {
        EXPECT_FALSE(stop->isFavourited());
        EXPECT_EQ(stop->pointAnnotation().iconImage, model::rawValue(stop->type()));
        EXPECT_EQ(stop->pointAnnotation().iconOffset, QPointF(0, 0));
    }
}

} // namespace
