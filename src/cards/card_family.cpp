/*
 * Turns the declarations of the card families into the flat lists that the view state and the map
 * screen's view read. Nothing is kept between calls; the results are built from the families
 * passed in.
 */
#include "cards/card_family.h"

#include <algorithm>
#include <vector>

namespace cards {

namespace {

QString coversName(CardPlace::Covers covers)
{
    switch (covers) {
    case CardPlace::Covers::Nothing:
        // Leaves the switch for the empty name returned at the end.
        break;
    case CardPlace::Covers::Cards:
        return QStringLiteral("cards");
    case CardPlace::Covers::Screen:
        return QStringLiteral("screen");
    case CardPlace::Covers::ScreenDimmed:
        return QStringLiteral("screenDimmed");
    case CardPlace::Covers::CardsOverBackButtons:
        return QStringLiteral("cardsOverBackButtons");
    }
    return {};
}

} // namespace

QVariantMap CardPlace::toVariant(QObject* slot) const
{
    QVariantMap place{
        {QStringLiteral("name"), name},
        {QStringLiteral("z"), z},
        {QStringLiteral("shownBy"), shownBy},
        {QStringLiteral("view"), view},
        {QStringLiteral("slides"), slides},
        {QStringLiteral("covers"), coversName(covers)},
        {QStringLiteral("backButton"), backButton},
        {QStringLiteral("backButtonShownBy"), backButtonShownBy},
        {QStringLiteral("backAction"), backAction},
    };
    // Without a slot the key is absent rather than null.
    if (slot)
        place.insert(QStringLiteral("slot"), QVariant::fromValue(slot));
    return place;
}

QList<CardPresentationViewState::Flag> flagsRequiringFullScreen(const CardFamilies& families)
{
    QList<CardPresentationViewState::Flag> flags;
    // Joined in family order; a flag named by two families appears twice.
    for (const CardFamily& family : families)
        flags += family.requiresFullScreen;
    return flags;
}

QVariantList placesInStackingOrder(const CardFamilies& families, const QList<QObject*>& familySlots)
{
    struct Placed {
        // Points into the families argument, which stays unchanged until the function returns.
        const CardPlace* place;
        QObject* slot;
    };
    std::vector<Placed> placed;
    for (qsizetype family = 0; family < families.size(); ++family) {
        // Slots are matched to families by index; a list shorter than the families leaves the rest
        // without one.
        for (const CardPlace& place : families.at(family).places)
            placed.push_back({&place, family < familySlots.size() ? familySlots.at(family) : nullptr});
    }
    // Stability keeps declaration order for equal z: places A, B, C with z 1, 0, 1 come out as B,
    // A, C.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& lower, const Placed& higher) {
        return lower.place->z < higher.place->z;
    });
    QVariantList places;
    for (const Placed& each : placed)
        places.append(each.place->toVariant(each.slot));
    return places;
}

} // namespace cards
