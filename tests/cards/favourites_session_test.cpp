/*
 * Checks how favourites follow the session: a new user starts a fetch, signing out clears pins,
 * marks and running requests, and a favourite action held for sign-in is resumed or forgotten. A
 * test drives the user store, a sign-in notification or the coordinator, then reads the results
 * from the view state, the card store and the map store. A change of user is taken on a later
 * turn, so it needs turn() or settle() before its effects can be checked, while the effects of a
 * sign-in notification are checked straight after the post. Pins and stop markers share one log,
 * which makes their relative order part of what is tested.
 */
#include "cards_fixture.h"

#include "kit/lumra_constants.h"
#include "map/favourite_pin_on_map_annotation.h"
#include "model/favourite_item.h"

using namespace cardstest;
using FavouriteItemAction = cards::CardPresentationViewState::FavouriteItemAction;

namespace {

// A favourite stop's details store that counts the cancels of its running request.
class CountingFavouriteStopStore final : public cards::FavouriteStopDetailsStore {
public:
    explicit CountingFavouriteStopStore(QString id)
        : m_id(std::move(id))
    {
    }
    QString pointOfInterestId() const override { return m_id; }
    QStringList filteredRouteIds() const override { return {}; }
    // Counts instead of setting a flag, so that an expected value of 1 fails on a second cancel as
    // well as on none.
    void cancelFetchDetails() override { ++cancels; }

    int cancels = 0;

private:
    QString m_id;
};

// Builds users, places and marked stops, and records what the map store and the view state
// publish. The watch and count helpers add a subscription at each call, so calling one twice in a
// test would record each event twice.
class FavouritesSessionTest : public MapRulesFixture {
protected:
    // Fills in the id alone, so two users made here differ in nothing else.
    static model::User user(const QString& id)
    {
        return model::User{id, std::nullopt, std::nullopt, std::nullopt};
    }
    // One favourite place; the map store turns it into one pin, which the log shows as "pins 1".
    static map::FavouritePlace home()
    {
        return map::FavouritePlace{"home-1", "Home", QStringLiteral("2 High St"),
                                   -37.8,    144.9,  model::FavouriteType::home};
    }
    // The marker is marked before any fetch, so a test can see whether the mark is kept or
    // cleared.
    static map::PointOfInterestAnnotationPtr favouritedStop(const QString& id)
    {
        auto marker = stop(id);
        marker->setIsFavourited(true);
        return marker;
    }

    // Logs each later drawing of the stop markers as their ids, and each later list of favourite pins.
    void watchMarkersAndPins()
    {
        // The publisher hands over its present value on subscribing; dropFirst() skips it. Without
        // that, tests that expect an empty log would find the starting state in it. For the same
        // reason markers have to be set before this is called if setting them should stay out of
        // the log.
        m_watching.insert(mapStore().stopMarkersPublisher().dropFirst().sink(
            [this](const QList<mapkit::PointAnnotation>& markers) {
                QStringList ids;
                for (const auto& marker : markers)
                    ids.append(marker.id());
                // Markers "1" and "2" give "markers [1,2]"; an empty list gives "markers []",
                // which still shows that a drawing took place.
                m_log.append(QStringLiteral("markers [%1]").arg(ids.join(',')));
            }));
        m_watching.insert(mapStore().favouriteItemsAnnotationsPublisher().dropFirst().sink(
            [this](const QList<map::FavouriteItemAnnotationPtr>& pins) {
                m_log.append(QStringLiteral("pins %1").arg(pins.size()));
            }));
    }
    // Returns the entries and empties the log in one step, so each call covers just the time since
    // the call before.
    QStringList takeLog() { return std::exchange(m_log, {}); }

    // No turn follows this in the tests: the handler has to act within the post.
    void signInSucceeds() { m_notifications.post(QString(kit::NotificationName::signInSuccessNotification)); }
    void signInIsAbandoned()
    {
        m_notifications.post(QString(kit::NotificationName::signInFailorCancelNotification));
    }
    int searchRequests() { return m_searchRequests; }
    void countSearchRequests()
    {
        m_watching.insert(
            viewState().presentSearchDestinationView().publisher().sink([this] { ++m_searchRequests; }));
    }
    // The pins last asked for on the map.
    QList<cards::CardPresentationViewState::SearchItemsOnMapRequest> m_pinRequests;
    void recordPinRequests()
    {
        // Keeps each request in order of arrival, so a check for a size of 1 also catches a
        // repeated request.
        m_watching.insert(viewState().presentSearchItemsOnMap().publisher().sink(
            [this](const cards::CardPresentationViewState::SearchItemsOnMapRequest& request) {
                m_pinRequests.append(request);
            }));
    }

    QStringList m_log;
    int m_searchRequests = 0;
    // Declared after the log, the counter and the request list, and therefore destroyed before
    // them: the sinks held here write to all three.
    rx::CancellableSet m_watching;
};

TEST_F(FavouritesSessionTest, SigningInFetchesAndTheAnswerRebuildsThePinsAndRepublishesTheStopMarkers)
{
    start();
    const auto first = favouritedStop("1");
    const auto second = stop("2");
    mapStore().setPointAnnotations(QList{first, second});
    // Drops the calls logged during start(), so that the comparison below covers the sign-in
    // alone.
    m_session.log.clear();
    watchMarkersAndPins();

    m_userStore.setUser(user("u1"));
    EXPECT_TRUE(m_session.log.isEmpty()) << "the user is taken on the next turn";
    turn();
    EXPECT_EQ(m_session.log, QStringList{"fetch"});
    EXPECT_TRUE(takeLog().isEmpty()) << "nothing is redrawn before the favourites arrive";

    // The places are put in before the answer is sent, because the pins are rebuilt from what the
    // session holds at that moment. No turn follows the send, so both drawings happen within it,
    // the pins first.
    m_session.places = {home()};
    m_session.fetches.last()->send(rx::Unit());
    EXPECT_EQ(takeLog(), (QStringList{"pins 1", "markers [1,2]"}));
    // The same marker object is published again, with its mark intact, and not a new one for the
    // same stop.
    EXPECT_EQ(mapStore().pointAnnotations()->first(), first);
    EXPECT_TRUE(first->isFavourited());
}

TEST_F(FavouritesSessionTest, AFailedFetchLeavesThePinsAndMarksAsTheyAre)
{
    start();
    mapStore().setPointAnnotations(QList{favouritedStop("1")});
    watchMarkersAndPins();

    m_userStore.setUser(user("u1"));
    // The fetch has to exist before it can fail: last() on an empty QList is not allowed.
    settle();
    m_session.fetches.last()->fail(backend::APIError::badResponse());
    settle();
    // An empty log means that neither pins nor markers were published, neither on the sign-in nor
    // on the failure.
    EXPECT_TRUE(takeLog().isEmpty());
}

TEST_F(FavouritesSessionTest, EachSignInFetchesAgain)
{
    start();
    m_session.log.clear();
    m_userStore.setUser(user("u1"));
    settle();
    // The second user replaces the first with no sign-out in between, and still causes a fetch of
    // its own.
    m_userStore.setUser(user("u2"));
    settle();
    EXPECT_EQ(m_session.log, (QStringList{"fetch", "fetch"}));
}

TEST_F(FavouritesSessionTest, SigningOutDropsTheFavouritesCancelsTheStopsRequestsAndClearsEveryMark)
{
    // The user, the favourites and the markers are in place before start(), so the coordinator
    // begins with a signed-in session.
    m_userStore.setUser(user("u1"));
    m_session.places = {home()};
    // A single default-made stop is enough: it gives the session a list that signing out has to
    // empty, logged as "stops 0".
    m_session.stops = {model::PointOfInterest{}};
    const auto firstStore = std::make_shared<CountingFavouriteStopStore>("1");
    const auto secondStore = std::make_shared<CountingFavouriteStopStore>("3");
    m_session.stopStores = {firstStore, secondStore};
    const auto first = favouritedStop("1");
    const auto second = stop("2");
    mapStore().setPointAnnotations(QList{first, second});
    start();
    // Puts the pin for the home place on the map first, so that "pins 0" below is a real change
    // from one pin to none.
    mapStore().rebuildFavouriteAnnotationsItem();
    m_session.log.clear();
    watchMarkersAndPins();

    m_userStore.setUser(std::nullopt);
    turn();
    // The order matters to this check: places first, then the stores of the stops, then the stops
    // themselves.
    EXPECT_EQ(m_session.log, (QStringList{"places 0", "stop stores 0", "stops 0"}));
    EXPECT_EQ(firstStore->cancels, 1);
    EXPECT_EQ(secondStore->cancels, 1);
    // The markers stay on the map with the same ids; they are published again because their
    // favourite marks changed.
    EXPECT_EQ(takeLog(), (QStringList{"pins 0", "markers [1,2]"}));
    EXPECT_FALSE(first->isFavourited());
    EXPECT_FALSE(second->isFavourited());
}

TEST_F(FavouritesSessionTest, WithoutStopMarkersSigningOutPublishesNoMarkers)
{
    start();
    watchMarkersAndPins();
    m_userStore.setUser(user("u1"));
    // The fetch of this sign-in is never answered, so it adds nothing to the log.
    settle();
    m_userStore.setUser(std::nullopt);
    settle();
    EXPECT_EQ(takeLog(), QStringList{"pins 0"});
    // The annotations stay unset; signing out must not turn "no markers yet" into an empty list.
    EXPECT_FALSE(mapStore().pointAnnotations());
}

TEST_F(FavouritesSessionTest, AStopFavouriteWaitingForSignInResumesOnceOnly)
{
    start();
    const auto marker = stop("5");
    // The resumed action works on the selected stop, so the stop has to be selected before the
    // sign-in.
    selectStop(marker);
    viewState().setShouldContinueHandleFavouriteItem(true);

    signInSucceeds();
    EXPECT_TRUE(viewState().editFavoutiteItemCardPresented());
    EXPECT_TRUE(marker->isOnEditing());
    // Lowering the flag is what makes the resumption happen once: the second sign-in below finds
    // nothing waiting.
    EXPECT_FALSE(viewState().shouldContinueHandleFavouriteItem());

    // The editor closes; signing out and in again later resumes nothing.
    viewState().setEditFavoutiteItemCardPresented(false);
    signInSucceeds();
    EXPECT_FALSE(viewState().editFavoutiteItemCardPresented());
}

TEST_F(FavouritesSessionTest, AChosenPlaceFavouriteWaitingForSignInResumesAsTheChosenPlacesAction)
{
    start();
    recordPinRequests();
    m_store->setSelectedSearchResult(placeAt("P", -37.6, 145.2));
    // Holding an action records which kind it is as well as that one waits. With the kind
    // searchItem the sign-in continues with the chosen place and not with a selected stop.
    viewState().holdFavouriteItemAction(FavouriteItemAction::searchItem);

    signInSucceeds();
    EXPECT_TRUE(viewState().editFavoutiteItemCardPresented());
    // The chosen place has been replaced by a favourite with the same id; the cast yields null if
    // the plain place is still there.
    const auto favourite =
        std::dynamic_pointer_cast<const model::FavouriteItem>(m_store->selectedSearchResult());
    ASSERT_TRUE(favourite);
    EXPECT_EQ(favourite->id(), "P");
    EXPECT_EQ(favourite->type(), model::FavouriteType::other);
    ASSERT_EQ(m_pinRequests.size(), 1);
    EXPECT_TRUE(m_pinRequests.first().forceHideDashboard);
    // The pin is read from the end of the request's list. std::get throws if that entry holds
    // another kind of annotation.
    const auto& pin = std::get<map::PinOnMapAnnotationPtr>(m_pinRequests.first().data.last());
    EXPECT_EQ(pin->pointId(), "P");
    EXPECT_FALSE(viewState().shouldContinueHandleFavouriteItem());
    // The held kind is back at pointOfInterest, so a later stop action is not taken for one on a
    // chosen place.
    EXPECT_EQ(viewState().heldFavouriteItemAction(), FavouriteItemAction::pointOfInterest);
}

TEST_F(FavouritesSessionTest, AddingAFavouriteWaitingForSignInOpensTheDestinationSearchToPickItsPlace)
{
    start();
    countSearchRequests();
    viewState().setShouldContinueHandleAddFavouriteItem(true);

    signInSucceeds();
    EXPECT_TRUE(viewState().isAddNewFavouriteViaLocationSearch());
    EXPECT_EQ(searchRequests(), 1);
    EXPECT_FALSE(viewState().shouldContinueHandleAddFavouriteItem());
    // The flag was lowered by the first sign-in, so the second one asks for no further search and
    // the count stays at 1.
    signInSucceeds();
    EXPECT_EQ(searchRequests(), 1);
}

TEST_F(FavouritesSessionTest, WhenBothWaitASignInResumesTheCardsActionAndTheAddingWaitsOn)
{
    start();
    countSearchRequests();
    // Both flags are raised, but one sign-in resumes one action: the card's goes first, and the
    // flag for adding stays raised.
    viewState().setShouldContinueHandleFavouriteItem(true);
    viewState().setShouldContinueHandleAddFavouriteItem(true);

    signInSucceeds();
    EXPECT_TRUE(viewState().editFavoutiteItemCardPresented());
    EXPECT_FALSE(viewState().isAddNewFavouriteViaLocationSearch());
    EXPECT_EQ(searchRequests(), 0);
    EXPECT_FALSE(viewState().shouldContinueHandleFavouriteItem());
    EXPECT_TRUE(viewState().shouldContinueHandleAddFavouriteItem());
}

TEST_F(FavouritesSessionTest, AnAbandonedSignInForgetsBothWaitingActions)
{
    start();
    countSearchRequests();
    viewState().holdFavouriteItemAction(FavouriteItemAction::searchItem);
    viewState().setShouldContinueHandleAddFavouriteItem(true);

    signInIsAbandoned();
    EXPECT_FALSE(viewState().shouldContinueHandleFavouriteItem());
    EXPECT_FALSE(viewState().shouldContinueHandleAddFavouriteItem());
    EXPECT_EQ(viewState().heldFavouriteItemAction(), FavouriteItemAction::pointOfInterest);
    // A sign-in that succeeds after the abandoned one must not bring back either action.
    signInSucceeds();
    EXPECT_FALSE(viewState().editFavoutiteItemCardPresented());
    EXPECT_EQ(searchRequests(), 0);
}

TEST_F(FavouritesSessionTest, TheChosenPlacesEditorOpensOnTheFavouriteItselfOrOnANewFavouriteOfKindOther)
{
    const auto savedHome = std::make_shared<const model::FavouriteItem>(
        "home-1", "Home", "Home", QStringLiteral("2 High St"), -37.8, 144.9, model::FavouriteType::home);
    // Covers three inputs: a saved favourite, which keeps its type home; a plain place, which
    // becomes one of type other; and a place with an empty id, whose id is made from its
    // coordinates, so -37.5 and 145.25 give "-37.5_145.25".
    const struct {
        const char* name;
        std::shared_ptr<const model::LocationSearchResult> chosen;
        QString id;
        model::FavouriteType type;
    } cases[] = {
        {"a favourite", savedHome, "home-1", model::FavouriteType::home},
        {"a place", placeAt("P", -37.6, 145.2), "P", model::FavouriteType::other},
        {"a place without an id", placeAt("", -37.5, 145.25), "-37.5_145.25", model::FavouriteType::other},
    };
    auto& coordinator = start();
    recordPinRequests();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the size check and first() below refer to this case's
        // request.
        m_pinRequests.clear();
        m_store->setSelectedSearchResult(c.chosen);

        coordinator.continueHandleFavouriteSeachItemAction();
        const auto favourite =
            std::dynamic_pointer_cast<const model::FavouriteItem>(m_store->selectedSearchResult());
        ASSERT_TRUE(favourite);
        if (c.chosen == savedHome) {
            // Compares pointers: a place that is already a favourite is edited as it stands and
            // not copied into a new object.
            EXPECT_EQ(favourite, savedHome);
        }
        EXPECT_EQ(favourite->id(), c.id);
        EXPECT_EQ(favourite->type(), c.type);
        ASSERT_EQ(m_pinRequests.size(), 1);
        // The request carries the general pin type; the cast shows that the pin is the favourite
        // kind, which also holds the mark and the type checked below.
        const auto pin = std::dynamic_pointer_cast<map::FavouritePinOnMapAnnotation>(
            std::get<map::PinOnMapAnnotationPtr>(m_pinRequests.first().data.last()));
        ASSERT_TRUE(pin);
        EXPECT_EQ(pin->pointId(), c.id);
        EXPECT_TRUE(pin->favourited());
        EXPECT_EQ(pin->favType(), c.type);
    }
}

TEST_F(FavouritesSessionTest, WithNothingToEditTheEditorActionsOnlyRaiseTheEditorFlag)
{
    auto& coordinator = start();
    recordPinRequests();
    coordinator.continueHandleFavouriteSeachItemAction();
    EXPECT_TRUE(viewState().editFavoutiteItemCardPresented());
    EXPECT_TRUE(m_pinRequests.isEmpty());
    EXPECT_FALSE(m_store->selectedSearchResult());

    // Lowered again, so that the check at the end shows the second action raising it by itself.
    viewState().setEditFavoutiteItemCardPresented(false);
    coordinator.continueHandleFavouriteItemAction();
    EXPECT_TRUE(viewState().editFavoutiteItemCardPresented());
}

TEST_F(FavouritesSessionTest, TheStopsEditorMarksTheSelectedMarkerAndPublishesItAgain)
{
    auto& coordinator = start();
    const auto marker = stop("5");
    selectStop(marker);
    QList<map::PointOfInterestAnnotationPtr> published;
    // The subscription ends when this variable goes out of scope, so it has to be kept. It is
    // declared after the list it writes to and so ends first.
    auto recording = mapStore().selectedStopPublisher().dropFirst().sink(
        [&](const map::PointOfInterestAnnotationPtr& value) { published.append(value); });

    coordinator.continueHandleFavouriteItemAction();
    EXPECT_TRUE(marker->isOnEditing());
    // The very same marker is published once more: its editing state changed inside the object,
    // which a comparison of pointers alone would not reveal.
    EXPECT_EQ(published, QList{marker});
}

} // namespace
