#pragma once

#include "model/journey_trip_chain_leg_item.h"
#include "model/route_condition.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace journeys {

// What one leg's slot of the chain draws.
struct JourneyTripChainItemConfig {
    model::JourneyTripChainLegItem tripChainLeg;
    // Another leg follows in the journey (counted on every leg, drawn or not).
    bool hasNextTripChain = false;
    bool displayPTRoute = false;
    bool displayTripDuration = false;
};

// The strip of a journey's legs: a slot per leg up to a limit, the last slot standing for the legs
// not drawn when there are more; and the badges of route conditions.
class JourneyTripChain {
public:
    using Legs = QList<model::JourneyTripChainLegItem>;

    struct ChainSlot {
        // The overflow counter ("+3"), else the leg slot of `config`.
        bool isCounter = false;
        QString counterText;
        std::optional<JourneyTripChainItemConfig> config;
        QString accessibilityLabel;
        QString accessibilityValue;
    };

    // 0 <= index < legs.size().
    static JourneyTripChainItemConfig viewConfigForItem(const Legs& legs, qsizetype index);
    static QList<ChainSlot> chainSlots(const Legs& legs, int maxTripChain);
    // The slots as the views read them: each a map of isCounter, counterText, icon, minutes,
    // showsMinutes, showsCapsule, capsuleName, capsuleColor, capsuleNight, capsuleMaxWidth, hasNext,
    // accessibilityLabel, accessibilityValue.
    static QVariantList slotValues(const Legs& legs, int maxTripChain);
    // The whole strip as a screen reader reads it: the slots' labels and values in order.
    static QString accessibilityText(const Legs& legs, int maxTripChain);
    // One {text, icon, lightColor, darkColor} per condition, in order.
    static QVariantList badges(const QList<model::RouteCondition>& conditions);
};

} // namespace journeys
