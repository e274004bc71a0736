/*
 * Checks what happens when a point on the map is pressed, a pin is reviewed, search results become
 * pins, or a favourite is opened. A press shows an unnamed place at once and starts a reverse
 * lookup, whose answer later fills in the chosen place and the pin's id. The tests control when
 * that answer arrives, so they can also close the card, replace the pins or press again first.
 * Most checks compare three things that must agree: the chosen place in the store, the map's pins
 * and the card flags.
 */
#include "cards_fixture.h"

#include "map/favourite_item_annotation.h"
#include "map/favourite_pin_on_map_annotation.h"
#include "model/favourite_item.h"
#include "platform/string_table.h"

using namespace cardstest;
using map::FilterPOIType;

namespace {

using PlacePtr = std::shared_ptr<const model::LocationSearchResult>;

// Two features, of which the first is expected to win. Its name differs from its address and its
// position from most of the pressed points, so a test can see which of them was used. GeoJSON puts
// longitude before latitude.
const QByteArray namedAnswer = R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": [145.5, -38.5]},
     "properties": {"id": "place-9", "name": "Not used", "address": "9 High St", "type": "station"}},
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": [145.6, -38.6]},
     "properties": {"id": "place-10", "name": "Second", "address": "10 High St"}}]})";
// A valid answer without places, which is a different case from an answer that fails to decode.
const QByteArray emptyAnswer = R"({"type": "FeatureCollection", "features": []})";

class DroppedPinsTest : public CardsFixture {
protected:
    // Supplies the text expected for a place that cannot be named, for as long as the fixture
    // lives.
    ScopedStringTable m_strings{{{"unknown_location_pin", {"Unknown spot", {}, false}}}};

    // The pin has no id, name or address, like a point nobody has looked up yet.
    static map::PinOnMapAnnotationPtr pressAt(double latitude, double longitude)
    {
        return std::make_shared<map::PinOnMapAnnotation>(mapkit::LatLng{latitude, longitude});
    }
    // One turn is enough for the card to open and, unless the pin is only reviewed or long presses
    // are off, for the lookup to be recorded.
    void press(const map::PinOnMapAnnotationPtr& pin, bool isForReviewing = false)
    {
        viewState().presentPinOnMapCard().send({pin, isForReviewing});
        turn();
    }
    // Counts lookups, not presses: a press that starts no lookup takes no index. The index must
    // exist, as at() does not accept one out of range.
    FakePlaceSearch::Lookup& lookup(qsizetype i) { return *m_fakes.placeSearch.lookups.at(i); }
    // Plays a whole successful request: one body, then the end, then a turn in which the result
    // reaches the stores.
    void answer(qsizetype i, const QByteArray& body)
    {
        lookup(i).answer.send(body);
        lookup(i).answer.finish();
        turn();
    }
    PlacePtr chosen() const { return m_store->selectedSearchResult(); }
    QList<map::PinOnMapAnnotationPtr> pins() { return mapStore().pins(); }
    // Sets both the flags and the selections, so that the matching check below cannot pass on
    // state that was empty from the start.
    void openStopAndCarParkCards()
    {
        viewState().setPointOfInterestDetailsCardPresented(true);
        viewState().setPOIParkingDetailsCardPresented(true);
        selectStop(stop("1"));
        selectParking(carPark("2"));
    }
    void expectStopAndCarParkCardsClosed()
    {
        EXPECT_FALSE(viewState().pointOfInterestDetailsCardPresented());
        EXPECT_FALSE(viewState().pOIParkingDetailsCardPresented());
        EXPECT_FALSE(mapStore().selectedStop());
        EXPECT_FALSE(mapStore().selectedParking());
    }

    QStringList m_log;
};

TEST_F(DroppedPinsTest, APressWhileLongPressesAreOffOnlyClosesTheStopAndCarParkCards)
{
    start();
    // Must precede the press. The cards of stops and car parks still close, but no lookup, pin or
    // chosen place may result.
    mapStore().setShouldAllowLongPress(false);
    openStopAndCarParkCards();
    press(pressAt(-37.8, 144.9));
    expectStopAndCarParkCardsClosed();
    EXPECT_TRUE(m_fakes.placeSearch.lookups.isEmpty());
    EXPECT_TRUE(pins().isEmpty());
    EXPECT_FALSE(chosen());
    EXPECT_FALSE(viewState().pinOnMapDetailInfoCardPresented());
}

TEST_F(DroppedPinsTest, APressedPointShowsAnUnnamedPlaceAtOnceAndItsAddressOnceLookedUp)
{
    start();
    // An older pin without an id, which the new press has to remove from the map.
    setPins({pressAt(-37.7, 144.7)});
    openStopAndCarParkCards();
    FlagLog flags(viewState(), m_log, {"pinOnMapDetailInfoCardPresented"});
    const auto pin = pressAt(-37.81234, 144.96789);
    press(pin);

    expectStopAndCarParkCardsClosed();
    EXPECT_EQ(m_log, QStringList{animated("pinOnMapDetailInfoCardPresented true")});
    ASSERT_TRUE(chosen());
    // Until the answer arrives the place has only a position. Its texts are empty, not the
    // unknown-place text.
    EXPECT_EQ(chosen()->id(), QString());
    EXPECT_EQ(chosen()->name(), QString());
    EXPECT_EQ(chosen()->address(), QString());
    EXPECT_EQ(chosen()->geometry(), model::Geometry::point(-37.81234, 144.96789));
    // Shared pointers compare by identity, so this demands the pressed pin itself and not a copy
    // of it.
    EXPECT_EQ(pins(), QList{pin});
    ASSERT_EQ(m_fakes.placeSearch.lookups.size(), 1);
    EXPECT_EQ(lookup(0).coordinate, (model::Coordinate{-37.81234, 144.96789}));
    EXPECT_EQ(lookup(0).coordinate.speed, -1);
    EXPECT_EQ(lookup(0).coordinate.horizontalAccuracy, -1);

    answer(0, namedAnswer);
    const auto named = std::dynamic_pointer_cast<const model::DestinationResult>(chosen());
    ASSERT_TRUE(named);
    EXPECT_EQ(named->id(), "place-9");
    // The address takes the place of the record's name, so "Not used" must not appear.
    EXPECT_EQ(named->name(), "9 High St");
    EXPECT_EQ(named->address(), "9 High St");
    EXPECT_EQ(named->type(), "station");
    // Where the user pressed, not where the place's record stands.
    EXPECT_EQ(named->geometry(), model::Geometry::point(-37.81234, 144.96789));
    EXPECT_EQ(mapStore().selectedPlace(), chosen());
    EXPECT_EQ(pins(), QList{pin});
    // The pin already on the map receives the id in place, so no second pin is needed for the
    // named one.
    EXPECT_EQ(pin->pointId(), "place-9");
    EXPECT_TRUE(viewState().pinOnMapDetailInfoCardPresented());
}

TEST_F(DroppedPinsTest, APointTheLookupCannotNameIsTheUnknownPlaceAtItsPosition)
{
    // The expected id joins latitude and longitude with a comma, so -37.5 and 145.25 give
    // "-37.5,145.25". A whole number keeps one decimal: 145.0 stays "145.0". Each row has its own
    // longitude and therefore its own id.
    const struct {
        const char* what;
        std::optional<QByteArray> body; // none: the lookup fails
        double longitude;
        const char* id;
    } cases[] = {
        {"no features", emptyAnswer, 145.25, "-37.5,145.25"},
        {"an answer that does not decode", QByteArray("<html>"), 145.5, "-37.5,145.5"},
        {"a failed lookup", std::nullopt, 145.0, "-37.5,145.0"},
    };
    start();
    qsizetype i = 0;
    for (const auto& c : cases) {
        const auto pin = pressAt(-37.5, c.longitude);
        press(pin);
        // Taken after the press, so only lines printed while handling the answer are counted.
        const auto consoleBefore = m_console.lines().size();
        if (c.body) {
            answer(i, *c.body);
        } else {
            // A failure ends the request by itself, so no finish() follows as it does in answer().
            lookup(i).answer.fail(platform::UrlError(platform::UrlError::NotConnectedToInternet));
            turn();
        }
        const auto place = std::dynamic_pointer_cast<const model::DestinationResult>(chosen());
        ASSERT_TRUE(place) << c.what;
        EXPECT_EQ(place->id(), c.id) << c.what;
        EXPECT_EQ(place->name(), "Unknown spot") << c.what;
        EXPECT_EQ(place->address(), "Unknown spot") << c.what;
        EXPECT_EQ(place->type(), std::nullopt) << c.what;
        EXPECT_EQ(pin->pointId(), c.id) << c.what;
        EXPECT_EQ(pins(), QList{pin}) << c.what;
        const QStringList printed = m_console.lines().mid(consoleBefore).filter("Error : ");
        // An empty answer is a normal result and prints nothing, while the other two rows print
        // one error each. An optional without a value never equals the empty answer, so the failed
        // lookup falls on the side that expects 1.
        EXPECT_EQ(printed.size(), c.body == emptyAnswer ? 0 : 1) << c.what;
        ++i;
    }
}

TEST_F(DroppedPinsTest, AFoundPlaceWithoutAnAddressIsNamedByItsOwnName)
{
    // The answer's reader gives a missing address as the empty text.
    const char* const places[] = {R"("id": "p-1", "name": "Corner Park")",
                                  R"("id": "p-2", "name": "Corner Park", "address": "")"};
    start();
    qsizetype i = 0;
    // The first record has no address at all and the second an empty one. Both must end the same
    // way.
    for (const char* properties : places) {
        // The longitude grows with the index, 145.0 and then 146.0, so each round presses a
        // different point.
        press(pressAt(-37.5, 145.0 + i));
        // The first piece ends inside the open properties object. The row supplies the fields, and
        // the last piece closes the objects and the list.
        answer(i, QByteArray(R"({"type": "FeatureCollection", "features": [{"type": "Feature",
            "geometry": {"type": "Point", "coordinates": [145.5, -38.5]}, "properties": {)") +
                      properties + "}}]}");
        const auto place = std::dynamic_pointer_cast<const model::DestinationResult>(chosen());
        ASSERT_TRUE(place) << properties;
        EXPECT_EQ(place->id(), QString::fromLatin1("p-") + QString::number(i + 1)) << properties;
        // The name is used only because there is no address to show. The address itself stays
        // empty and is not filled from the name.
        EXPECT_EQ(place->name(), "Corner Park") << properties;
        EXPECT_EQ(place->address(), QString()) << properties;
        ++i;
    }
}

TEST_F(DroppedPinsTest, TwoQuickPressesNameOnlyTheSecondPinAndLeaveTheFirstAlone)
{
    start();
    const auto first = pressAt(-37.1, 144.1);
    const auto second = pressAt(-37.2, 144.2);
    press(first);
    press(second);
    // The second unnamed place is not taken for the first.
    EXPECT_EQ(chosen()->geometry(), model::Geometry::point(-37.2, 144.2));
    EXPECT_EQ(pins(), QList{second});
    ASSERT_EQ(m_fakes.placeSearch.lookups.size(), 2);
    // The second press ends the first lookup before either is answered, so an answer to the first
    // point could not overwrite the second.
    EXPECT_TRUE(*lookup(0).cancelled);
    EXPECT_FALSE(*lookup(1).cancelled);

    answer(1, namedAnswer);
    EXPECT_EQ(chosen()->id(), "place-9");
    EXPECT_EQ(second->pointId(), "place-9");
    // The first pin object is still held here, which makes it possible to see that it was not
    // given the other point's id.
    EXPECT_EQ(first->pointId(), QString());
    EXPECT_EQ(pins(), QList{second});
}

TEST_F(DroppedPinsTest, ALateAnswerNeitherReopensAClosedCardNorBringsBackItsPin)
{
    // The three plain presses below create lookups 0, 1 and 2, and the indexes rely on that order.
    // Showing results and reviewing a pin add none.
    start();
    // The card closes before the answer: the lookup ends with it.
    const auto closed = pressAt(-37.1, 144.1);
    press(closed);
    // The lookup is cancelled within this call: the next line checks it before a turn has passed.
    viewState().setPinOnMapDetailInfoCardPresented(false);
    EXPECT_TRUE(*lookup(0).cancelled);
    settle();

    // Results replace the pins while the card stays open: the answer no longer has a pin to name.
    const auto replaced = pressAt(-37.2, 144.2);
    press(replaced);
    const auto result = pressAt(-37.3, 144.3);
    result->setPointId("result");
    viewState().presentSearchItemsOnMap().send({{result}, false});
    turn();
    // The place chosen after the replacement is remembered, because the late answer must leave
    // exactly this object in the store.
    const auto before = chosen();
    answer(1, namedAnswer);
    EXPECT_EQ(pins(), QList{result});
    EXPECT_EQ(chosen(), before);
    EXPECT_EQ(replaced->pointId(), QString());

    // Looking at another pin again ends the lookup of the one pressed before.
    const auto pressed = pressAt(-37.4, 144.4);
    press(pressed);
    result->setName("Result");
    // Reviewing starts no lookup of its own but still ends the pending one, and the reviewed pin
    // becomes the chosen place.
    press(result, true);
    EXPECT_TRUE(*lookup(2).cancelled);
    EXPECT_EQ(chosen()->id(), "result");
}

TEST_F(DroppedPinsTest, ReviewingAPinStartsNoLookupAndKeepsTheOtherPins)
{
    start();
    const auto shown = pressAt(-37.3, 144.3);
    shown->setPointId("result");
    shown->setName("Result");
    shown->setAddress("3 Low St");
    // Unlike a fresh press, which leaves only its own pin, reviewing keeps this one and adds the
    // shown pin after it.
    const auto other = pressAt(-37.4, 144.4);
    other->setPointId("other");
    setPins({other});
    FlagLog flags(viewState(), m_log, {"pinOnMapDetailInfoCardPresented"});

    press(shown, true);
    EXPECT_TRUE(m_fakes.placeSearch.lookups.isEmpty());
    ASSERT_TRUE(chosen());
    // The place is built from the pin's own id, name and address, as no lookup is there to supply
    // them.
    EXPECT_EQ(chosen()->id(), "result");
    EXPECT_EQ(chosen()->name(), "Result");
    EXPECT_EQ(chosen()->address(), "3 Low St");
    EXPECT_EQ(pins(), (QList{other, shown}));
    EXPECT_EQ(m_log, QStringList{animated("pinOnMapDetailInfoCardPresented true")});

    // The place already chosen: nothing changes, not even the card's flag.
    const auto before = chosen();
    press(shown, true);
    EXPECT_EQ(chosen(), before);
    // Still the single entry from the first review, so the card flag was not even set again to the
    // same value.
    EXPECT_EQ(m_log.size(), 1);
    EXPECT_EQ(pins(), (QList{other, shown}));
}

TEST_F(DroppedPinsTest, ALookedUpFavouritePlaceBecomesTheChosenPlace)
{
    // The answer carries the id place-9. The other favourite comes first, so taking the first
    // entry instead of matching the id would be noticed.
    m_favourites.places = {
        model::FavouriteItem("place-8", "Gym", "Gym", std::nullopt, -38, 145, model::FavouriteType::other),
        model::FavouriteItem("place-9", "Work", "9 High St", QStringLiteral("9 High St"), -38.5, 145.5,
                             model::FavouriteType::work)};
    start();
    press(pressAt(-38.5, 145.5));
    answer(0, namedAnswer);
    // The store must hold the saved favourite itself, with its name and type, rather than a plain
    // place made from the answer.
    const auto favourite = std::dynamic_pointer_cast<const model::FavouriteItem>(chosen());
    ASSERT_TRUE(favourite);
    EXPECT_EQ(*favourite, m_favourites.places[1]);
}

TEST_F(DroppedPinsTest, WhileANewFavouriteIsPickedAPressOpensTheEditorInstead)
{
    start();
    viewState().setIsAddNewFavouriteViaLocationSearch(true);
    settle();
    press(pressAt(-37.8, 144.9));
    // The editor opens with the press, before the lookup is answered. The later answer replaces
    // the chosen place and leaves the editor open.
    EXPECT_TRUE(viewState().editFavoutiteItemCardPresented());
    EXPECT_FALSE(viewState().pinOnMapDetailInfoCardPresented());
    answer(0, namedAnswer);
    EXPECT_EQ(chosen()->id(), "place-9");
    EXPECT_TRUE(viewState().editFavoutiteItemCardPresented());
}

TEST_F(DroppedPinsTest, ResultsOnTheMapBecomePinsInOrder)
{
    start();
    setPins({pressAt(-37.0, 144.0)});
    const auto ready = pressAt(-37.1, 144.1);
    // The inner place is called "Place a" and the row "Row a", so the pin's name shows which of
    // the two was used.
    auto row = [](const QString& id, std::optional<QString> type, std::optional<QString> address) {
        const model::DestinationResult place(id, model::Geometry::point(-37.6, 144.6), "Place " + id, address,
                                             type);
        return std::make_shared<cards::SearchDestinationListItem>(place, std::nullopt, "Row " + id, address,
                                                                  type);
    };
    FlagLog flags(viewState(), m_log, {"dashboardCardPresented"});
    // Rows and a ready pin are mixed in one list, and the pin already on the map is replaced by
    // all four.
    viewState().presentSearchItemsOnMap().send(
        {{row("a", "airport", "1 Sky Rd"), ready, row("b", "landmark", std::nullopt),
          row("c", std::nullopt, "")},
         false});
    turn();
    ASSERT_EQ(pins().size(), 4);
    // A ready pin is passed through as the same object, at its position among the rows.
    EXPECT_EQ(pins()[1], ready);
    // Index 1 is left out because the ready pin stands there. The type "airport" is kept, while
    // "landmark" and a missing type both become a plain location. A missing address and an empty
    // one both give empty text.
    const struct {
        qsizetype at;
        const char* id;
        const char* name;
        const char* address;
        model::LocationType type;
    } expected[] = {
        {0, "a", "Row a", "1 Sky Rd", model::LocationType::airport},
        {2, "b", "Row b", "", model::LocationType::location},
        {3, "c", "Row c", "", model::LocationType::location},
    };
    for (const auto& e : expected) {
        const auto pin = pins()[e.at];
        EXPECT_EQ(pin->pointId(), e.id);
        EXPECT_EQ(pin->name(), e.name);
        EXPECT_EQ(pin->address(), e.address);
        EXPECT_EQ(pin->locationType(), e.type) << e.id;
        EXPECT_EQ(pin->pointAnnotation().point, (mapkit::LatLng{-37.6, 144.6}));
    }
    // The second value sent above is false, which leaves the dashboard alone. The request below
    // sends true and closes it.
    EXPECT_TRUE(m_log.isEmpty());

    viewState().presentSearchItemsOnMap().send({{ready}, true});
    turn();
    EXPECT_EQ(pins(), QList{ready});
    EXPECT_EQ(m_log, QStringList{animated("dashboardCardPresented false")});
}

TEST_F(DroppedPinsTest, AFavouritesPinOpensItsCardATenthOfASecondLater)
{
    const model::FavouriteItem home("home-1", "Home", "Home", std::nullopt, -37.5, 145.0,
                                    model::FavouriteType::home);
    m_favourites.places = {home};
    start();
    // All markers share one position, so only the id can decide whether a favourite is found.
    auto marker = [](const QString& id) {
        auto annotation = std::make_shared<map::FavouriteItemAnnotation>(mapkit::LatLng{-37.5, 145.0});
        annotation->setPointId(id);
        return annotation;
    };

    // A favourite that is gone closes the cards and opens nothing.
    openStopAndCarParkCards();
    viewState().setSelectedSearchResultCardPresented(true);
    m_store->setSelectedSearchResult(place("chosen"));
    setPins({pressAt(-37.0, 144.0)});
    // No favourite has this id. The open cards close, but the chosen place and the pins stay as
    // they were.
    viewState().presentFavouritedPinOnMapCard().send(marker("gone"));
    settle();
    expectStopAndCarParkCardsClosed();
    EXPECT_FALSE(viewState().selectedSearchResultCardPresented());
    EXPECT_EQ(chosen()->id(), "chosen");
    EXPECT_EQ(pins().size(), 1);
    EXPECT_FALSE(viewState().pinOnMapDetailInfoCardPresented());

    viewState().presentFavouritedPinOnMapCard().send(marker("home-1"));
    turn();
    // For a known favourite the old pins and the chosen place are cleared first, and the card
    // follows only after the delay.
    EXPECT_TRUE(pins().isEmpty());
    EXPECT_FALSE(chosen());
    // At 99 ms nothing may have opened, even after all pending turns have run. One more
    // millisecond completes the 100, and the card and the chosen place appear without a further
    // turn.
    m_scheduler.advance(99);
    settle();
    EXPECT_FALSE(chosen());
    EXPECT_FALSE(viewState().pinOnMapDetailInfoCardPresented());
    m_scheduler.advance(1);
    EXPECT_TRUE(viewState().pinOnMapDetailInfoCardPresented());
    const auto favourite = std::dynamic_pointer_cast<const model::FavouriteItem>(chosen());
    ASSERT_TRUE(favourite);
    EXPECT_EQ(*favourite, home);
    // The favourite's pin arrives later than its card, through a request served on a following
    // turn.
    settle();
    ASSERT_EQ(pins().size(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<map::FavouritePinOnMapAnnotation>(pins()[0]));
    EXPECT_EQ(pins()[0]->pointId(), "home-1");
}

TEST_F(DroppedPinsTest, AFavouritePlaceChosenFromTheSearchOpensAtOnce)
{
    start();
    setPins({pressAt(-37.0, 144.0)});
    const model::FavouriteItem work("work-1", "Work", "Work", QStringLiteral("1 Office Rd"), -37.6, 145.1,
                                    model::FavouriteType::work);
    // Called directly instead of through a marker, so there is no delay: the card, the chosen
    // place and the emptied map are checked before any turn.
    m_coordinator->quickSelectFavouriteItemForRouting(work);
    EXPECT_TRUE(viewState().pinOnMapDetailInfoCardPresented());
    // The card opens outside an animation, unlike the card of a pressed point.
    EXPECT_FALSE(viewState().currentAnimation());
    const auto favourite = std::dynamic_pointer_cast<const model::FavouriteItem>(chosen());
    ASSERT_TRUE(favourite);
    EXPECT_EQ(*favourite, work);
    EXPECT_EQ(mapStore().selectedPlace(), chosen());
    EXPECT_TRUE(pins().isEmpty());
    // The favourite's pin needs this turn, while the old pins were already gone.
    turn();
    ASSERT_EQ(pins().size(), 1);
    EXPECT_EQ(pins()[0]->pointId(), "work-1");
}

TEST_F(DroppedPinsTest, AFavouriteStopOpensItsCardOnPublicTransportLoadedOrNot)
{
    start();
    // Kept so that the test can demand this very marker when the favourite has the same id.
    const auto loaded = stop("19");
    mapStore().setPointAnnotations(QList{stop("18"), loaded});
    model::PointOfInterest favourite;
    favourite.type = model::PointOfInterestType::bus_stop;
    favourite.geometry = model::Geometry::point(-37.7, 144.8);

    for (const char* id : {"19", "77"}) {
        // Set again in each round, to values other than public transport, so the second round
        // cannot pass on what the first one left behind.
        mapStore().setLastFilterActive(FilterPOIType::parking);
        mapStore().setFilterActive(FilterPOIType::cycling);
        favourite.id = id;
        m_coordinator->quickSelectFavouritePOIItemForRouting(favourite);
        EXPECT_EQ(mapStore().lastFilterActive(), FilterPOIType::public_transport);
        EXPECT_EQ(mapStore().filterActive(), FilterPOIType::public_transport);
        // The stop is selected within the call. Its card is checked only after settle().
        const auto marker = mapStore().selectedStop();
        ASSERT_TRUE(marker) << id;
        EXPECT_EQ(marker->pointID(), id);
        EXPECT_TRUE(marker->isFavourited());
        if (favourite.id == "19") {
            // A stop already on the map is reused as the same object. For "77", which is not
            // loaded, a marker is made from the favourite's id, type and position.
            EXPECT_EQ(marker, loaded);
        } else {
            EXPECT_EQ(marker->type(), model::PointOfInterestType::bus_stop);
            EXPECT_EQ(marker->pointAnnotation().id(), "77");
            EXPECT_EQ(marker->pointAnnotation().point, (mapkit::LatLng{-37.7, 144.8}));
        }
        settle();
        EXPECT_TRUE(viewState().pointOfInterestDetailsCardPresented()) << id;
        // The last stop store must belong to this round's stop, not to the one opened before it.
        EXPECT_EQ(m_stopFactory.made.last()->pointOfInterestId, id);
    }
}

} // namespace
