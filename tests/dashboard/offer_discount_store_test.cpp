/*
 * Checks the built-in offers: their number and order, a few of their texts and images, the parts
 * of their links, and the map made from an offer for the view.
 */
#include "dashboard/offer_discount_store.h"

#include <QUrl>
#include <gtest/gtest.h>

TEST(OfferDiscountStore, HoldsTheThreeBuiltInOffersInOrderEveryTime)
{
    const dashboard::OfferDiscountStore store;
    // A second store shows that the offers do not depend on which store is asked.
    const dashboard::OfferDiscountStore another;
    ASSERT_EQ(store.data().size(), 3);
    EXPECT_EQ(store.offers(), another.offers()) << "every store holds the same offers";

    // Safe to index only because the size was asserted above.
    const QStringList ids{store.data()[0].id, store.data()[1].id, store.data()[2].id};
    EXPECT_EQ(ids, QStringList({"offer_1", "offer_2", "offer_3"}));
    EXPECT_EQ(store.data()[0].imgUrl, u"need_car");
    EXPECT_EQ(store.data()[0].avatar, u"logo-wheelshare");
    EXPECT_EQ(store.data()[1].mainTitle, u"Top up your travel card");
    EXPECT_EQ(store.data()[2].subTitle, u"Save 5% on a new policy");

    // Secure addresses with the partners' paths; the travel card's login fragment kept.
    const QUrl card(store.data()[1].sharingLink);
    EXPECT_EQ(card.scheme(), u"https");
    EXPECT_EQ(card.path(), u"/tickets/travelcard");
    // QUrl gives the fragment without its "#", so the link itself ends in "#/login".
    EXPECT_EQ(card.fragment(), u"/login");
    EXPECT_EQ(QUrl(store.data()[0].sharingLink).path(), u"/");
    EXPECT_EQ(QUrl(store.data()[2].sharingLink).path(), u"/travel-leisure/insurance/travel-insurance.html");

    // The view's copy: a missing subtitle reads as empty text.
    model::OfferDiscountModel bare = store.data()[0];
    // The subtitle is optional, so it can be removed; this changes a copy and leaves the store's
    // offer as it was.
    bare.subTitle.reset();
    EXPECT_EQ(dashboard::OfferDiscountStore::toVariant(bare).value("subTitle").toString(), QString());
}
