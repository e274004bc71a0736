/*
 * Checks that the retry action, taken while a stop is selected, outlives its card: run from the
 * banner after the card has closed, it reopens the same stop by id with a newly made store.
 * Without a selected stop the action is empty.
 */
#include "cards_fixture.h"

using namespace cardstest;

namespace {

using StopCardRetryTest = CardsFixture;

TEST_F(StopCardRetryTest, TheRetryOfAFailedStopCardOpensTheSameStopAgainWithAFreshStore)
{
    auto& coordinator = start();
    viewState().presentPointOfInterestDetailsCard().send(stop("7"));
    settle();
    ASSERT_EQ(m_stopFactory.made.size(), 1);
    // Taking it out of the list drops the factory's reference, so expiry shows whether anything
    // else still holds the store, and the next one made is alone in the list.
    const std::weak_ptr<FakeStopDetailsStore> failed = m_stopFactory.made.takeFirst();

    // The card's details fail: it shows the banner with the retry, then closes.
    m_banner.showGenericBanner(std::any(), coordinator.pointOfInterestDetailsRetryAction(), std::nullopt);
    viewState().setPointOfInterestDetailsCardPresented(false);
    settle();
    EXPECT_TRUE(failed.expired()) << "the banner keeps the closed card's store";
    EXPECT_FALSE(mapStore().selectedStop());

    m_banner.handleBannerAction();
    settle();
    ASSERT_EQ(m_stopFactory.made.size(), 1);
    EXPECT_EQ(m_stopFactory.made.first()->pointOfInterestId, "7");
    EXPECT_EQ(m_store->pointOfInterestDetailsStore(), m_stopFactory.made.first());
    EXPECT_TRUE(viewState().pointOfInterestDetailsCardPresented());
    EXPECT_EQ(mapStore().selectedStop()->pointID(), "7");
    EXPECT_FALSE(m_banner.isShowBanner());
}

TEST_F(StopCardRetryTest, WithoutASelectedStopThereIsNoRetry)
{
    auto& coordinator = start();
    EXPECT_FALSE(coordinator.pointOfInterestDetailsRetryAction());
}

} // namespace
