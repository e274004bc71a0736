/*
 * Checks how the coordinator opens and closes the destination search, the journey planner and the
 * card of a chosen place, and how a favourite's pin joins the map. A test starts the coordinator,
 * sends a request through the view state or calls the coordinator directly, then advances by
 * single turns or lets everything settle. It compares the logged flag changes, the stores recorded
 * by the fake factories and the map's pins. Single turns matter because several tests pin down
 * which effect comes first.
 */
#include "cards_fixture.h"

#include "map/favourite_pin_on_map_annotation.h"
#include "model/favourite_item.h"

using namespace cardstest;
using map::FilterPOIType;

namespace {

class DestinationSearchTest : public CardsFixture {
protected:
    void setMapCentre(double latitude, double longitude)
    {
        model::MapRegion region;
        region.centerCoordinate = model::Coordinate{latitude, longitude};
        region.zoomLevel = 15;
        mapStore().setMapRegion(region);
    }
    // The longitude is fixed because these tests tell such pins apart by id.
    static map::PinOnMapAnnotationPtr pinAt(const QString& id, double latitude)
    {
        auto pin = std::make_shared<map::PinOnMapAnnotation>(mapkit::LatLng{latitude, 144.96});
        pin->setPointId(id);
        return pin;
    }
    QStringList pinIds() const
    {
        QStringList ids;
        for (const auto& pin : m_store->mapStore().pins())
            ids.append(pin->pointId());
        return ids;
    }
    // Filled by the FlagLog of each test. As a fixture member it outlives that local object.
    QStringList m_log;
};

TEST_F(DestinationSearchTest, TheSearchIsMadeOnceAtTheFirstCentreAndEmptiedAtEachOpening)
{
    start();
    // A chosen place with its card open gives the search something to close when it opens.
    m_store->setSelectedSearchResult(place("chosen"));
    viewState().setSelectedSearchResultCardPresented(true);
    // Created after the set-up, so the log holds only the changes caused by the request.
    FlagLog flags(viewState(), m_log,
                  {"selectedSearchResultCardPresented", "searchDestinationViewPresented"});

    // Before the map reported a region the search takes its own default centre.
    viewState().presentSearchDestinationView().send();
    turn();
    ASSERT_EQ(m_fakes.destinationSearch.made.size(), 1);
    const auto search = m_fakes.destinationSearch.made[0];
    EXPECT_EQ(search->mapCenterCoordinate, std::nullopt);
    EXPECT_EQ(m_store->searchDestinationStore(), search);
    EXPECT_EQ(search->cancelCount, 0);
    // The order is part of the check: the place card goes down before the search comes up.
    EXPECT_EQ(m_log, (QStringList{animated("selectedSearchResultCardPresented false"),
                                  animated("searchDestinationViewPresented true")}));
    EXPECT_FALSE(m_store->selectedSearchResult());
    EXPECT_FALSE(mapStore().selectedPlace());

    // The map now has a centre, but the existing search is reused. Its stored centre therefore
    // stays nullopt instead of becoming -37.9, 145.1.
    setMapCentre(-37.9, 145.1);
    viewState().presentSearchDestinationView().send();
    settle();
    EXPECT_EQ(m_fakes.destinationSearch.made.size(), 1);
    EXPECT_EQ(m_store->searchDestinationStore(), search);
    EXPECT_EQ(search->mapCenterCoordinate, std::nullopt);
    // The first opening left the count at 0, so this one cancel belongs to the second. The text
    // "tram" and the result "Old" given by the fakes must be gone as well.
    EXPECT_EQ(search->cancelCount, 1);
    EXPECT_EQ(search->searchText, QString());
    EXPECT_TRUE(search->searchResults.isEmpty());
}

TEST_F(DestinationSearchTest, AChosenPlaceOpensAtOnceAndTheSearchClosesBehindItOneTurnLater)
{
    start();
    viewState().setSearchDestinationViewPresented(true);
    settle();
    FlagLog flags(viewState(), m_log,
                  {"selectedSearchResultCardPresented", "searchDestinationViewPresented"});

    const auto chosen = place("p1");
    viewState().presentSelectedSearchResultView().send(chosen);
    turn();
    // After one turn only the card has opened. The search is still up and closes in the next turn,
    // which is why turn() is used here and not settle().
    EXPECT_EQ(m_log, QStringList{animated("selectedSearchResultCardPresented true")});
    EXPECT_EQ(m_store->selectedSearchResult(), chosen);
    EXPECT_EQ(mapStore().selectedPlace(), chosen);
    turn();
    EXPECT_EQ(m_log, (QStringList{animated("selectedSearchResultCardPresented true"),
                                  animated("searchDestinationViewPresented false")}));

    // Closing the place card, or raising it with the search already closed, leaves the search alone.
    m_log.clear();
    // These setters change the flag directly, so the log shows plain entries without the animated
    // form. No entry for the search may appear.
    viewState().setSelectedSearchResultCardPresented(false);
    viewState().setSelectedSearchResultCardPresented(true);
    settle();
    EXPECT_EQ(m_log, (QStringList{"selectedSearchResultCardPresented false",
                                  "selectedSearchResultCardPresented true"}));
}

TEST_F(DestinationSearchTest, WhileANewFavouriteIsPickedThePlaceOpensTheEditorOnAnUnsavedFavourite)
{
    start();
    // A pin that is already there shows that the favourite's pin is added to the list rather than
    // replacing it.
    setPins({pinAt("other", -37.7)});
    viewState().setIsAddNewFavouriteViaLocationSearch(true);
    viewState().setSearchDestinationViewPresented(true);
    settle();
    FlagLog flags(viewState(), m_log,
                  {"selectedSearchResultCardPresented", "editFavoutiteItemCardPresented",
                   "searchDestinationViewPresented", "dashboardCardPresented"});

    // A place without an id is kept by its position.
    const auto chosen = std::make_shared<model::DestinationResult>(
        QString(), model::Geometry::point(-37.8136, 144.9631), "Cafe", QStringLiteral("1 Main St"), "");
    viewState().presentSelectedSearchResultView().send(chosen);
    turn();
    EXPECT_EQ(m_log, QStringList{animated("editFavoutiteItemCardPresented true")});
    // The store must hold a favourite built from the place, not the place that was sent. The cast
    // gives null for any other type, and the assertion stops the test before it is dereferenced.
    const auto draft = std::dynamic_pointer_cast<const model::FavouriteItem>(m_store->selectedSearchResult());
    ASSERT_TRUE(draft);
    // With an empty id, latitude and longitude are joined by an underscore: -37.8136 and 144.9631
    // give this text. The unknown places of dropped pins use a comma instead.
    EXPECT_EQ(draft->id(), "-37.8136_144.9631");
    EXPECT_EQ(draft->name(), "Cafe");
    EXPECT_EQ(draft->address(), "1 Main St");
    EXPECT_EQ(draft->type(), model::FavouriteType::other);
    EXPECT_EQ(mapStore().selectedPlace(), m_store->selectedSearchResult());
    // Opening the editor does not end the picking mode.
    EXPECT_TRUE(viewState().isAddNewFavouriteViaLocationSearch());
    // The pin comes with the request for the map's pins, served on the next turn.
    EXPECT_EQ(pinIds(), QStringList{"other"});
    turn();
    EXPECT_EQ(pinIds(), (QStringList{"other", "-37.8136_144.9631"}));
    const auto favouritePin =
        std::dynamic_pointer_cast<map::FavouritePinOnMapAnnotation>(mapStore().pins().last());
    ASSERT_TRUE(favouritePin);
    EXPECT_TRUE(favouritePin->favourited());
    EXPECT_EQ(m_log, (QStringList{animated("editFavoutiteItemCardPresented true"),
                                  animated("searchDestinationViewPresented false"),
                                  animated("dashboardCardPresented false")}));
    // The editor opens in place of the normal card, so this flag must never have been left on.
    EXPECT_FALSE(viewState().selectedSearchResultCardPresented());
}

TEST_F(DestinationSearchTest, AFavouritesPinReplacesThePinOfItsPlaceOrComesLast)
{
    start();
    const model::FavouriteItem home("home-1", "Home", "Home", std::nullopt, -37.5, 145.0,
                                    model::FavouriteType::home);
    // favouriteAt is the index where the favourite's pin is expected. In the first row home-1
    // stands at 1 and its replacement keeps that position. In the second it is absent, so it lands
    // at 2, the old length of the list. With no pins it becomes the first, at 0.
    const struct {
        QStringList before;
        QStringList after;
        int favouriteAt;
    } cases[] = {
        {{"a", "home-1", "b"}, {"a", "home-1", "b"}, 1},
        {{"a", "b"}, {"a", "b", "home-1"}, 2},
        {{}, {"home-1"}, 0},
    };
    for (const auto& c : cases) {
        QList<map::PinOnMapAnnotationPtr> pins;
        // The old pins lie at -37.6 and the favourite at -37.5, so the point checked below tells a
        // replaced pin from one that merely kept its id.
        for (const QString& id : c.before)
            pins.append(pinAt(id, -37.6));
        setPins(pins);

        m_coordinator->presentFavouriteItemOnMap(home, true);
        EXPECT_EQ(pinIds(), c.before) << "the map's own list changes with the request";
        settle();
        EXPECT_EQ(pinIds(), c.after);
        // value() gives a null pointer for an index out of range, so a missing pin fails the
        // assertion below instead of reading past the list.
        const auto favouritePin = std::dynamic_pointer_cast<map::FavouritePinOnMapAnnotation>(
            mapStore().pins().value(c.favouriteAt));
        ASSERT_TRUE(favouritePin) << c.favouriteAt;
        // The pin of an already saved favourite reports false here, whereas the pin of the unsaved
        // draft in the previous test reports true.
        EXPECT_FALSE(favouritePin->favourited());
        EXPECT_EQ(favouritePin->favType(), model::FavouriteType::home);
        // The favourite has no address, and the pin shows that as empty text.
        EXPECT_EQ(favouritePin->address(), QString());
        EXPECT_EQ(favouritePin->pointAnnotation().point, (mapkit::LatLng{-37.5, 145.0}));
        EXPECT_FALSE(viewState().dashboardCardPresented());
    }
}

TEST_F(DestinationSearchTest, TheMapsChosenPlaceFollowsTheStoresInTheSameCall)
{
    start();
    const auto chosen = place("p1");
    // A later observer of the store already finds the map's copy changed.
    rx::CancellableSet observing;
    // Left empty until the observer runs, so an observer that was never called cannot pass for one
    // that saw the right value.
    std::optional<bool> mapAlreadyHadIt;
    // dropFirst() skips the first value, so the observer reacts to the changes made below and not
    // to the state at subscription.
    observing.insert(m_store->selectedSearchResultPublisher().dropFirst().sink(
        [&](const cards::CardPresentationStore::LocationSearchResultPtr& value) {
            mapAlreadyHadIt = mapStore().selectedPlace() == value;
        }));
    // No turn follows before the checks: the map's copy has to change inside the setter.
    m_store->setSelectedSearchResult(chosen);
    EXPECT_EQ(mapStore().selectedPlace(), chosen);
    EXPECT_EQ(mapAlreadyHadIt, true);
    m_store->setSelectedSearchResult(nullptr);
    EXPECT_FALSE(mapStore().selectedPlace());
}

TEST_F(DestinationSearchTest, ThePlannerIsMadeAfreshAtEachOpeningAndClosesTheChosenPlace)
{
    start();
    setMapCentre(-37.9, 145.1);
    // Opening the planner is expected to record the active filter as the last one, which is
    // checked below with parking.
    mapStore().setFilterActive(FilterPOIType::parking);
    m_store->setSelectedSearchResult(place("chosen"));
    viewState().setSelectedSearchResultCardPresented(true);
    settle();
    FlagLog flags(viewState(), m_log, {"selectedSearchResultCardPresented", "journeySearchViewPresented"});

    const auto target = place("to");
    // The pair is origin, then destination. A null origin is allowed and reaches the planner's
    // factory unchanged.
    viewState().presentJourneySearchView().send({nullptr, target});
    turn();
    ASSERT_EQ(m_fakes.journeyPlanner.made.size(), 1);
    const auto first = m_fakes.journeyPlanner.made[0];
    EXPECT_EQ(first->fromDestination, nullptr);
    EXPECT_EQ(first->toDestination, target);
    ASSERT_TRUE(first->mapCenterCoordinate);
    EXPECT_EQ(*first->mapCenterCoordinate, (model::Coordinate{-37.9, 145.1}));
    EXPECT_EQ(m_store->journeySearchStore(), first);
    EXPECT_EQ(mapStore().lastFilterActive(), FilterPOIType::parking);
    // Here the new view comes up first and the place card closes after it, the reverse of the
    // order when the search opens.
    EXPECT_EQ(m_log, (QStringList{animated("journeySearchViewPresented true"),
                                  animated("selectedSearchResultCardPresented false")}));
    EXPECT_FALSE(m_store->selectedSearchResult());
    EXPECT_FALSE(mapStore().selectedPlace());

    // The same ends again: the running planner ends and a new one starts.
    const auto source = place("from");
    viewState().presentJourneySearchView().send({source, target});
    turn();
    ASSERT_EQ(m_fakes.journeyPlanner.made.size(), 2);
    // The first planner can still be read because the fake factory keeps it. It must have been
    // reset exactly once when its successor was made.
    EXPECT_EQ(first->resetCount, 1);
    EXPECT_EQ(m_fakes.journeyPlanner.made[1]->fromDestination, source);
    EXPECT_EQ(m_store->journeySearchStore(), m_fakes.journeyPlanner.made[1]);
}

} // namespace
