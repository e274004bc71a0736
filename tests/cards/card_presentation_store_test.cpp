/*
 * Checks what a card store reads when it is made and what it keeps afterwards: the recent
 * searches, their distances from the user, the sign-out at first launch and the effect of a reset.
 * Tests put values into the fixture's defaults and call makeStore, which builds a fresh store over
 * the same defaults, identity service and location, so a call stands for another launch. The
 * fixture has made m_store before a test body runs, so the first launch has already happened by
 * then.
 */
#include "cards_fixture.h"

#include "kit/lumra_user_defaults.h"

#include <cmath>

using namespace cardstest;
using cards::CardPresentationStore;

namespace {

class CardStoreTest : public CardsFixture {
protected:
    static constexpr double userLatitude = -37.8136;
    static constexpr double userLongitude = 144.9631;

    static model::DestinationResult result(const QString& id, double latitude)
    {
        // Places share the user's longitude, so a distance depends on latitude alone, at roughly
        // 111 km a degree: -37.8140 is 0.0004 degrees from the user, about 44 m, and -37.8236 is
        // 0.01 degrees away, about 1.1 km.
        return model::DestinationResult(id, model::Geometry::point(latitude, userLongitude),
                                        QStringLiteral("Name ") + id, QStringLiteral("Address ") + id,
                                        QStringLiteral("location"));
    }
    static QVariant stored(const model::DestinationResult& r)
    {
        // The place sits under its own key inside the entry, so a test can spoil the entry or the
        // place within it separately.
        return QVariantMap{{QStringLiteral("destinationResult"), r.toJson()}};
    }
    static QStringList ids(const CardPresentationStore& store)
    {
        QStringList out;
        for (const auto& item : store.recentSearchItems())
            out.append(item->destinationResult().id());
        return out;
    }
    static QStringList distances(const CardPresentationStore& store)
    {
        QStringList out;
        // A missing distance becomes a word of its own, so the list keeps one element per item and
        // a gap shows at its position.
        for (const auto& item : store.recentSearchItems())
            out.append(item->distanceFromUser().value_or(QStringLiteral("none")));
        return out;
    }
    // The location fake is shared by the stores of a test, so a position sent here also counts for
    // stores made later.
    void knowUser() { m_location.location.send(model::Coordinate{userLatitude, userLongitude}); }
};

TEST_F(CardStoreTest, RecentSearchesAreReadBackInStoredOrderAndUnreadableOnesSkipped)
{
    const auto a = result("a", -37.8236);
    const auto b = result("b", -37.8140);
    // Two outcomes are told apart. A dictionary whose place is missing, is text or has no id costs
    // only itself, so its readable neighbours survive. An element that is no dictionary empties
    // the whole result, although the entry before it is good.
    const struct {
        const char* what;
        QVariant value;
        QStringList ids;
    } cases[] = {
        {"nothing stored", QVariant(), {}},
        {"one entry without a place",
         QVariantList{stored(a), QVariantMap{{"other", 1}}, stored(b)},
         {"a", "b"}},
        {"places that do not read",
         QVariantList{stored(a), QVariantMap{{"destinationResult", "text"}},
                      QVariantMap{{"destinationResult", QVariantMap{{"name", "No id"}}}}},
         {"a"}},
        {"an entry that is no dictionary", QVariantList{stored(a), QStringLiteral("b")}, {}},
        {"no list", QStringLiteral("a"), {}},
    };
    for (const auto& c : cases) {
        m_defaults.setValue(CardPresentationStore::recentSearchItemsKey, c.value);
        const auto store = makeStore();
        EXPECT_EQ(ids(*store), c.ids) << c.what;
    }

    m_defaults.setValue(CardPresentationStore::recentSearchItemsKey, QVariantList{stored(a)});
    const auto store = makeStore();
    // An assertion that ends the test, because constFirst must not be called on an empty list.
    ASSERT_EQ(store->recentSearchItems().size(), 1);
    const auto& item = *store->recentSearchItems().constFirst();
    EXPECT_EQ(item.name(), "Name a");
    EXPECT_EQ(item.address(), "Address a");
    EXPECT_EQ(item.type(), "location");
    EXPECT_FALSE(item.usersLocation());
    EXPECT_FALSE(item.distanceFromUser());
}

TEST_F(CardStoreTest, DistancesFollowTheUsersPositionAndAPlaceKeepsItsLastOne)
{
    m_defaults.setValue(CardPresentationStore::recentSearchItemsKey,
                        QVariantList{stored(result("a", -37.8236)), stored(result("b", -37.8140))});
    const auto store = makeStore();
    EXPECT_EQ(distances(*store), (QStringList{"none", "none"}));

    // The destination search puts b first while the position is known.
    knowUser();
    // This copies the list but shares the items, so the swap reorders the copy alone and the store
    // learns the new order through the setter.
    auto items = store->recentSearchItems();
    std::swap(items[0], items[1]);
    store->setRecentSearchItems(items);
    EXPECT_EQ(distances(*store), (QStringList{"44 m", "1.1 km"}));
    EXPECT_EQ(store->recentSearchItems().constFirst()->usersLocation(),
              (model::Coordinate{userLatitude, userLongitude}));

    // Without a position the items keep the last one and its distance; a new one starts with none.
    m_location.location.send(std::nullopt);
    items = store->recentSearchItems();
    // With a known position this place would be about 9.6 km away, so its missing distance comes
    // from the lost position and not from the place.
    items.append(std::make_shared<cards::SearchDestinationListItem>(result("c", -37.9)));
    store->setRecentSearchItems(items);
    EXPECT_EQ(distances(*store), (QStringList{"44 m", "1.1 km", "none"}));

    // Known at launch: measured as they are read.
    EXPECT_EQ(distances(*makeStore()), (QStringList{"none", "none"}));
    knowUser();
    // Two entries with a in front again: neither the swap nor the added c has reached the
    // defaults, so a new store still reads the list this test wrote at the start.
    EXPECT_EQ(distances(*makeStore()), (QStringList{"1.1 km", "44 m"}));
}

TEST_F(CardStoreTest, ADistanceThatIsNoNumberIsLeftOut)
{
    knowUser();
    const auto offTheGlobe = std::make_shared<cards::SearchDestinationListItem>(
        model::DestinationResult("x", model::Geometry::point(std::nan(""), userLongitude), "X", {}, {}));
    // The NaN latitude leaves no usable distance. The item still receives the user's position,
    // which shows that the number was turned down and not that the user was unknown.
    m_store->setRecentSearchItems({offTheGlobe});
    EXPECT_TRUE(offTheGlobe->usersLocation());
    EXPECT_FALSE(offTheGlobe->distanceFromUser());
}

TEST_F(CardStoreTest, TheFirstLaunchSignsTheUserOutOnceEvenWhenTheSignOutFails)
{
    // The fixture's store was the installation's first.
    EXPECT_FALSE(m_store->isOnboardingShown());
    EXPECT_EQ(m_identity.signOutCount, 1);
    EXPECT_TRUE(kit::LumraUserDefaults::isAppOpenAtLeastOne(m_defaults));

    // The second store finds the flag the first one left in the shared defaults, so it reports
    // onboarding as shown and signs nobody out.
    EXPECT_TRUE(makeStore()->isOnboardingShown());
    EXPECT_EQ(m_identity.signOutCount, 1);

    // Without the key the next store counts as a first launch again. Its sign-out fails, yet the
    // count goes from 1 to 2 and the flag is written, so a failed attempt is not repeated at the
    // following launch.
    m_defaults.remove(kit::LumraUserDefaults::isAppOpenAtLeastOneKey);
    m_identity.signOutError = backend::ScriptedIdentityService::authError(17020, "network");
    EXPECT_FALSE(makeStore()->isOnboardingShown());
    EXPECT_EQ(m_identity.signOutCount, 2);
    EXPECT_TRUE(kit::LumraUserDefaults::isAppOpenAtLeastOne(m_defaults));
}

TEST_F(CardStoreTest, ResetDropsThePlannerAndTheMapsEndsOnly)
{
    using Planner = FakeJourneyPlannerStore;
    using Search = FakeDestinationSearchStore;
    using Guidance = FakeGuidanceStore;
    struct GuidanceState final : cards::GuidanceViewState {};
    const auto stopStore = std::make_shared<FakeStopDetailsStore>();
    const auto parkingStore = std::make_shared<FakeParkingDetailsStore>();
    const auto search = std::make_shared<Search>();
    const auto guidance = std::make_shared<Guidance>();
    const auto guidanceState = std::make_shared<GuidanceState>();
    const auto chosen = place("chosen");
    m_store->setPointOfInterestDetailsStore(stopStore);
    m_store->setPOIParkingDetailsStore(parkingStore);
    m_store->setSearchDestinationStore(search);
    // Not kept in a variable like the other stores, since only its absence is checked after the
    // reset.
    m_store->setJourneySearchStore(std::make_shared<Planner>());
    m_store->setTurnByTurnNavigationStore(guidance);
    m_store->setTurnByTurnNavigationState(guidanceState);
    m_store->setSelectedSearchResult(chosen);
    mapStore().setFromToCoordinates(map::MapStore::FromTo{place("from"), place("to")});

    m_store->reset();

    EXPECT_FALSE(m_store->journeySearchStore());
    EXPECT_FALSE(mapStore().fromToCoordinates());
    // These compare shared pointers, so a reset that swapped in a fresh object would fail here
    // just like one that cleared it.
    EXPECT_EQ(m_store->pointOfInterestDetailsStore(), stopStore);
    EXPECT_EQ(m_store->pOIParkingDetailsStore(), parkingStore);
    EXPECT_EQ(m_store->searchDestinationStore(), search);
    EXPECT_EQ(m_store->turnByTurnNavigationStore(), guidance);
    EXPECT_EQ(m_store->turnByTurnNavigationState(), guidanceState);
    EXPECT_EQ(m_store->selectedSearchResult(), chosen);
}

} // namespace
