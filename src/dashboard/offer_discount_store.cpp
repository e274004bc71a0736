/*
 * Builds the fixed partner offers once, at construction, and turns them into maps whose fields QML
 * can read by name. The conversion of a single offer is static and needs no store, so PartnerList
 * uses it too, for the offers it gets from the map, and adds its own isLast key to the result.
 */
#include "dashboard/offer_discount_store.h"

namespace dashboard {

OfferDiscountStore::OfferDiscountStore(QObject* parent)
    : QObject(parent)
    , m_data{
          {QStringLiteral("offer_1"), QStringLiteral("need_car"), QStringLiteral("logo-wheelshare"),
           QStringLiteral("Need a car? Try Wheelshare"),
           QStringLiteral("A simple alternative to owning or renting a vehicle"),
           QStringLiteral("https://www.wheelshare.example/")},
          {QStringLiteral("offer_2"), QStringLiteral("travelcard"), QStringLiteral("logo-travelcard"),
           QStringLiteral("Top up your travel card"),
           QStringLiteral("Top up, see your travel and payment history"),
           QStringLiteral("https://www.transit-card.example/tickets/travelcard#/login")},
          {QStringLiteral("offer_3"), QStringLiteral("travel"), QStringLiteral("logo-discounts"),
           QStringLiteral("Travel insurance"), QStringLiteral("Save 5% on a new policy"),
           QStringLiteral("https://www.insurer.example/travel-leisure/insurance/travel-insurance.html")},
      }
{
}

// An offer without a subtitle gets an empty string, so every map carries the same six keys.
QVariantMap OfferDiscountStore::toVariant(const model::OfferDiscountModel& offer)
{
    return {
        {QStringLiteral("id"), offer.id},
        {QStringLiteral("imgUrl"), offer.imgUrl},
        {QStringLiteral("avatar"), offer.avatar},
        {QStringLiteral("mainTitle"), offer.mainTitle},
        {QStringLiteral("subTitle"), offer.subTitle.value_or(QString())},
        {QStringLiteral("sharingLink"), offer.sharingLink},
    };
}

// Backs a CONSTANT property, which has no change signal: the offers must stay as the constructor
// set them.
QVariantList OfferDiscountStore::dataForView() const
{
    QVariantList list;
    for (const auto& offer : m_data)
        list.append(toVariant(offer));
    return list;
}

} // namespace dashboard
