/*
 * Checks the store behind the search field: text goes in, waits out a debounce, becomes a place
 * request, and the answer becomes rows. The fixture drives all of this by hand, with a scheduler
 * that moves time and a fake search that keeps its requests until a test answers or fails them.
 * The usual order is type, rest, answer, settle, since an answer reaches the store only on a later
 * turn. Much of the file is about overlap: what still counts when the text changes, empties or the
 * store is reset while a request is pending.
 */
#include "backend/api_error.h"
#include "search/search_destination_rows.h"
#include "search/search_destination_store.h"
#include "search_fixture.h"

using namespace searchtest;
using namespace std::chrono_literals;
using search::SearchDestinationStore;

namespace {

// Member order matters. The store is built from the three members above it, so it must be declared
// last; it is then also destroyed first, while they still exist.
class SearchStoreTest : public ::testing::Test {
protected:
    Device device;
    FakePlaceSearch places;
    FakeLocation location;
    // Held by pointer so that a test can destroy the store early and look at what its end logs.
    std::unique_ptr<SearchDestinationStore> store = std::make_unique<SearchDestinationStore>(
        places, location, model::Coordinate{-37.81, 144.96, -1, -1}, device.clock);

    // Whatever building the store scheduled is finished first, so a test starts from a quiet
    // scheduler.
    SearchStoreTest() { device.scheduler.runUntilIdle(); }

    // Runs a single turn and moves no time, so the text has arrived but its debounce is still
    // waiting.
    void type(const QString& text)
    {
        store->setSearchText(text);
        device.scheduler.runOneTurn();
    }
    // Lets the text rest past the debounce.
    void rest() { device.scheduler.advance(SearchDestinationStore::debounceDelay); }
    void settle() { device.scheduler.runUntilIdle(); }

    QStringList rowNames() const
    {
        QStringList names;
        for (const auto& row : store->searchResults())
            names << row->name();
        return names;
    }
};

TEST_F(SearchStoreTest, TypingWithinTheDebounceSendsOneRequestForTheTextThatRests)
{
    // Ten prefixes, 100 ms apart, take a full second without a request, because each new letter
    // starts the wait again. Only the last one is left to rest, so one request goes out for the
    // whole word.
    const QString word = u"Flinders S"_qs;
    ASSERT_EQ(word.size(), 10);
    for (qsizetype i = 1; i <= word.size(); ++i) {
        type(word.left(i));
        device.scheduler.advance(100ms);
    }
    EXPECT_TRUE(places.requests.empty());
    rest();
    EXPECT_EQ(places.texts(), QStringList{word});
    EXPECT_EQ(places.requests.front()->centre, (model::Coordinate{-37.81, 144.96}));

    // The same text resting again is searched again; a single space is a text like any other.
    type(word);
    rest();
    // Neither a repeat of the last text nor a blank one is filtered out, hence three requests in
    // all. Only an empty field counts as no search.
    type(u" "_qs);
    rest();
    EXPECT_EQ(places.texts(), (QStringList{word, word, u" "_qs}));
}

TEST_F(SearchStoreTest, AnAnswerBecomesRowsWithTheirDistanceFromTheUser)
{
    // The user stands at the first place, which gives "0 m". The second lies 0.1 degrees of
    // latitude further, roughly 11.1 km, and dividing its whole metres by 1000 leaves 11.
    location.location.send(model::Coordinate{kCentreLatitude, kCentreLongitude, -1, -1});
    settle();
    type(u"town"_qs);
    rest();
    ASSERT_EQ(places.requests.size(), 1u);
    places.requests.back()->answer(answer(
        {{u"p1"_qs, u"Town Hall"_qs, kCentreLatitude, kCentreLongitude, u"90 Swanston St"_qs, u"location"_qs},
         {u"p2"_qs, u"Town Park"_qs, kCentreLatitude + 0.1, kCentreLongitude}}));
    EXPECT_FALSE(store->hasPerformedSearch()) << "the answer arrives on a later turn";
    settle();
    EXPECT_EQ(rowNames(), (QStringList{u"Town Hall"_qs, u"Town Park"_qs}));
    EXPECT_TRUE(store->hasPerformedSearch());
    const auto& near = *store->searchResults().at(0);
    EXPECT_EQ(near.distanceFromUser(), u"0 m"_qs);
    EXPECT_EQ(near.address(), u"90 Swanston St"_qs);
    EXPECT_EQ(near.type(), u"location"_qs);
    const auto& far = *store->searchResults().at(1);
    EXPECT_EQ(far.distanceFromUser(), u"11.1 km"_qs);
    EXPECT_EQ(far.address(), u""_qs) << "the decoder reads a missing address as empty";
    EXPECT_EQ(search::SearchDestinationRows::calculateDistanceFromUserInMeters(far).value_or(0) / 1000, 11);

    // An answer with no places is a search without results.
    type(u"zzz"_qs);
    rest();
    places.requests.back()->answer(answer({}));
    settle();
    EXPECT_TRUE(store->searchResults().isEmpty());
    EXPECT_TRUE(store->hasPerformedSearch());
}

// The journey planner reopens the search for one of its ends through the card store's interface.
TEST_F(SearchStoreTest, ThePlannerClearsThePerformedSearchThroughTheCardStore)
{
    type(u"town"_qs);
    rest();
    places.requests.back()->answer(answer({}));
    settle();
    ASSERT_TRUE(store->hasPerformedSearch());
    cards::DestinationSearchStore& asTheCardsSeeIt = *store;
    // The call goes through the base interface but must change the same flag that the store's own
    // getter reads.
    asTheCardsSeeIt.setHasPerformedSearch(false);
    EXPECT_FALSE(store->hasPerformedSearch());
}

TEST_F(SearchStoreTest, WithoutAPositionRowsHaveNoDistance)
{
    type(u"town"_qs);
    rest();
    places.requests.back()->answer(answer({{u"p1"_qs, u"Town Hall"_qs}}));
    settle();
    ASSERT_EQ(store->searchResults().size(), 1);
    const auto& row = *store->searchResults().first();
    // No position was ever sent, so the distance has to be absent; a zero would read as being at
    // the place.
    EXPECT_EQ(row.usersLocation(), std::nullopt);
    EXPECT_EQ(row.distanceFromUser(), std::nullopt);
    EXPECT_EQ(search::SearchDestinationRows::calculateDistanceFromUserInMeters(row), std::nullopt);
}

TEST_F(SearchStoreTest, EmptyingTheFieldClearsAtOnceAndCancelsTheSearch)
{
    type(u"town"_qs);
    rest();
    places.requests.back()->answer(answer({{u"p1"_qs, u"Town Hall"_qs}}));
    settle();
    // A second search is left unanswered, so emptying the field has both old rows to clear and a
    // running request to cancel.
    type(u"town h"_qs);
    rest();
    ASSERT_EQ(places.requests.size(), 2u);
    EXPECT_EQ(rowNames(), QStringList{u"Town Hall"_qs}) << "the rows stay while the next search runs";

    // One turn is enough: the clearing does not go through the debounce that a typed text waits
    // for.
    type(QString());
    EXPECT_TRUE(store->searchResults().isEmpty());
    EXPECT_FALSE(store->hasPerformedSearch());
    EXPECT_TRUE(places.requests.back()->cancelled);
}

TEST_F(SearchStoreTest, AnswersForATextEmptiedMeanwhileAreDropped)
{
    // Typed, emptied within the debounce: the pending text still leaves the debounce and is searched.
    type(u"ab"_qs);
    device.scheduler.advance(200ms);
    type(QString());
    // The request goes out although the field is empty by now, so the check for an empty field has
    // to be made when the answer comes in, not just when the search starts.
    rest();
    ASSERT_EQ(places.texts(), QStringList{u"ab"_qs});
    places.requests.back()->answer(answer({{u"p1"_qs, u"Abbotsford"_qs}}));
    settle();
    EXPECT_TRUE(store->searchResults().isEmpty());
    EXPECT_FALSE(store->hasPerformedSearch());

    // Its failure is dropped too: it would hide the recent searches of the empty field.
    type(u"cd"_qs);
    device.scheduler.advance(200ms);
    type(QString());
    rest();
    ASSERT_EQ(places.requests.size(), 2u);
    places.requests.back()->fail(backend::BackendError(backend::APIError::badResponse()));
    settle();
    // The failure leaves no trace in the state, with the query back at idle, but it is still
    // written to the console.
    EXPECT_FALSE(store->error());
    EXPECT_TRUE(store->query().isIdle());
    EXPECT_TRUE(device.console.lines().contains(
        u"Error : "_qs + backend::BackendError(backend::APIError::badResponse()).description()));
}

TEST_F(SearchStoreTest, ANewerSearchSupersedesOneInFlight)
{
    type(u"to"_qs);
    rest();
    type(u"tow"_qs);
    rest();
    ASSERT_EQ(places.requests.size(), 2u);
    // The older request is cancelled when the new one starts, not when the new one is answered.
    EXPECT_TRUE(places.requests.front()->cancelled);
    places.requests.back()->answer(answer({{u"p1"_qs, u"Town Hall"_qs}}));
    settle();

    // An answer that arrives after the text changed to another non-empty one is shown for it.
    type(u"town"_qs);
    rest();
    // The longer text has not rested, so no newer request has replaced the one for "town". The
    // field is not empty either, so the answer is taken, even though it belongs to the earlier
    // text.
    type(u"town ha"_qs);
    places.requests.back()->answer(answer({{u"p2"_qs, u"Town Park"_qs}}));
    settle();
    EXPECT_EQ(rowNames(), QStringList{u"Town Park"_qs});
    EXPECT_TRUE(store->hasPerformedSearch());
}

TEST_F(SearchStoreTest, AFailureIsKeptUntilTheNextSearchStarts)
{
    // Three ways to fail: the request itself, a body that is not JSON, and valid JSON without its
    // list of features. The last differs from an empty list, which is a successful search with no
    // rows.
    const struct {
        const char* name;
        std::function<void(const PlaceSearch&)> end;
    } failures[] = {
        {"status",
         [](const PlaceSearch& r) { r.fail(backend::BackendError(backend::APIError::unauthorized())); }},
        {"not JSON", [](const PlaceSearch& r) { r.answer("<html>"); }},
        {"no features", [](const PlaceSearch& r) { r.answer(R"({"type":"FeatureCollection"})"); }},
    };
    type(u"town"_qs);
    rest();
    places.requests.back()->answer(answer({{u"p1"_qs, u"Town Hall"_qs}}));
    settle();
    EXPECT_TRUE(store->query().isLoaded());
    for (const auto& failure : failures) {
        // Adding a letter gives a new text per round: "townx", "townxx", "townxxx". The rows of
        // the first, successful search must outlast all three failures.
        type(store->searchText() + u"x"_qs);
        rest();
        failure.end(*places.requests.back());
        settle();
        EXPECT_TRUE(store->error()) << failure.name;
        EXPECT_TRUE(store->hasError());
        EXPECT_TRUE(store->query().isFailed()) << failure.name;
        EXPECT_EQ(rowNames(), QStringList{u"Town Hall"_qs}) << failure.name;
    }
    // Emptying the field keeps it; the next search clears it as it starts.
    type(QString());
    EXPECT_TRUE(store->error());
    type(u"park"_qs);
    rest();
    // The request has not been answered yet, so it is the start of the search that clears the
    // error and not its result.
    EXPECT_FALSE(store->error());
    EXPECT_TRUE(store->query().isLoading());
}

TEST_F(SearchStoreTest, SkipsPlacesThatCannotBeRead)
{
    type(u"town"_qs);
    rest();
    // One feature without geometry is left out and its neighbour is kept. A bad entry does not
    // turn the whole answer into an error.
    QJsonObject broken = feature({u"p0"_qs, u"Broken"_qs});
    broken.remove(u"geometry"_qs);
    const QByteArray body =
        QJsonDocument(QJsonObject{
                          {u"type"_qs, u"FeatureCollection"_qs},
                          {u"features"_qs, QJsonArray{broken, feature({u"p1"_qs, u"Town Hall"_qs})}},
                      })
            .toJson();
    places.requests.back()->answer(body);
    settle();
    EXPECT_EQ(rowNames(), QStringList{u"Town Hall"_qs});
    EXPECT_FALSE(store->error());
}

TEST_F(SearchStoreTest, OffersTheUsersOwnPositionAsAResult)
{
    EXPECT_EQ(store->userLocationResult(), nullptr);
    location.location.send(model::Coordinate{-37.8, 145.0, 3, 5});
    settle();
    const auto result = store->userLocationResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->id(), u"USER_LOCATION_RESULT_ID"_qs);
    // The coordinates are in GeoJSON order, longitude first, the reverse of the Coordinate the
    // location was sent with.
    EXPECT_EQ(result->geometry().coordinates, (QList<double>{145.0, -37.8}));
    EXPECT_EQ(result->address(), std::nullopt);
    // Losing the position withdraws the result again, so callers must expect null at any later
    // time.
    location.location.send(std::nullopt);
    settle();
    EXPECT_EQ(store->userLocationResult(), nullptr);
}

TEST_F(SearchStoreTest, AfterAForcedResetNothingReacts)
{
    type(u"town"_qs);
    rest();
    places.requests.back()->answer(answer({{u"p1"_qs, u"Town Hall"_qs}}));
    settle();
    // The reset comes while "park" is still in its debounce. That pending text must not be sent,
    // so the request count stays at 1.
    type(u"park"_qs);
    device.scheduler.advance(100ms);
    store->forceReset();
    // Emptying the field would normally clear the rows at once. After the reset they stay, as do
    // the flag and the missing user position.
    type(QString());
    rest();
    location.location.send(model::Coordinate{-37.8, 145.0, -1, -1});
    settle();
    EXPECT_EQ(places.requests.size(), 1u);
    EXPECT_EQ(rowNames(), QStringList{u"Town Hall"_qs});
    EXPECT_TRUE(store->hasPerformedSearch());
    EXPECT_EQ(store->userLocationResult(), nullptr);

    store.reset();
    EXPECT_TRUE(device.console.lines().contains(u"deinit SearchDestinationStore"_qs));
}

TEST(SearchStoreCentre, WithoutAMapCentreTheEditionsOwnIsSearchedAround)
{
    const struct {
        const char* flavour;
        std::optional<model::Coordinate> centre;
    } cases[] = {
        {"lumra", model::Coordinate{-37.8124517, 144.9595111, -1, -1}},
        {"vesk", model::Coordinate{-37.8124517, 144.9595111, -1, -1}},
        {"qorin", model::Coordinate{-33.8688, 151.2093, -1, -1}},
        {"other", std::nullopt},
    };
    Device device;
    FakePlaceSearch places;
    FakeLocation location;
    // The fake search is shared by all rounds and keeps its requests, so each round counts from
    // the number it found.
    for (const auto& c : cases) {
        // The edition is set before the store is built and ends with the round. For the unknown
        // flavour there is no centre, and the request is still sent, without one.
        ScopedEdition edition(QString::fromLatin1(c.flavour));
        SearchDestinationStore store(places, location, std::nullopt, device.clock);
        EXPECT_EQ(store.mapCenterCoordinate(), c.centre) << c.flavour;
        const auto before = places.requests.size();
        store.setSearchText(u"a"_qs);
        device.scheduler.runOneTurn();
        device.scheduler.advance(SearchDestinationStore::debounceDelay);
        ASSERT_EQ(places.requests.size(), before + 1) << c.flavour;
        EXPECT_EQ(places.requests.back()->centre, c.centre) << c.flavour;
    }
}

} // namespace
