/*
 * Turns a journey's legs into the slots of a strip, and those slots into plain maps for the views
 * and one text for a screen reader. chainSlots applies the limit and writes the labels, taking
 * each drawn leg's display flags from viewConfigForItem. slotValues and accessibilityText both
 * start from its result, so what is drawn and what is read out share one limit. badges stands
 * apart and takes its looks from RouteConditionStyle. Nothing is stored between calls.
 */
#include "journeys/journey_trip_chain.h"

#include "journeys/route_condition_style.h"
#include "kit/color_conversion.h"
#include "kit/localized_string.h"
#include "kit/lumra_image.h"

#include <QVariantMap>

#include <algorithm>

namespace journeys {

namespace {

bool isRiddenByRoute(model::JourneyLegType type)
{
    return type == model::JourneyLegType::train || type == model::JourneyLegType::tram ||
           type == model::JourneyLegType::bus;
}

bool isSelfPowered(model::JourneyLegType type)
{
    return type == model::JourneyLegType::walk || type == model::JourneyLegType::cycle ||
           type == model::JourneyLegType::drive;
}

// The counter takes a slot itself, so only max - 1 legs are drawn and one more is hidden than
// count - max. Six legs with a limit of 4 draw 3 and give 6 - 4 + 1 = 3.
QString hiddenText(qsizetype count, int max)
{
    return QString::number(std::max<qsizetype>(0, count - max + 1));
}

} // namespace

JourneyTripChainItemConfig JourneyTripChain::viewConfigForItem(const Legs& legs, qsizetype index)
{
    const model::JourneyTripChainLegItem& leg = legs.at(index);
    JourneyTripChainItemConfig config;
    config.tripChainLeg = leg;
    config.hasNextTripChain = index < legs.size() - 1;
    // Ferries never get a capsule.
    config.displayPTRoute = isRiddenByRoute(leg.leg.type) && leg.route.has_value();
    // A journey of a single leg leaves its minutes out, even when that leg is walked, cycled or
    // driven.
    config.displayTripDuration = legs.size() != 1 && isSelfPowered(leg.type);
    return config;
}

QList<JourneyTripChain::ChainSlot> JourneyTripChain::chainSlots(const Legs& legs, int maxTripChain)
{
    QList<ChainSlot> result;
    const qsizetype count = legs.size();
    // A negative limit counts as 0, which gives no slots at all, not even a counter.
    const int max = std::max(0, maxTripChain);
    const bool overflows = count > max;
    for (qsizetype i = 0; i < std::min<qsizetype>(count, max); ++i) {
        ChainSlot slot;
        // True only for the last slot, i = max - 1, and only when legs are left over; with exactly
        // max legs the last slot is an ordinary leg.
        if (overflows && i >= max - 1) {
            slot.isCounter = true;
            slot.counterText = QLatin1Char('+') + hiddenText(count, max);
            result.append(slot);
            continue;
        }
        slot.config = viewConfigForItem(legs, i);
        const auto& leg = slot.config->tripChainLeg;
        slot.accessibilityLabel = leg.accessibilityTitle.value_or(leg.title.value_or(QString()));
        // Depends on the whole journey, so the last leg drawn before a counter still ends with the
        // joining word.
        if (slot.config->hasNextTripChain)
            slot.accessibilityLabel += QLatin1String(", ") + kit::LocalizedString::Shared::then();
        // The last drawn leg also carries the hidden count, because accessibilityText skips the
        // counter slot. With six legs and a limit of 4 that is i = 2, whose value becomes ", +3".
        if (overflows && i + 1 >= max - 1)
            slot.accessibilityValue = QLatin1String(", +") + hiddenText(count, max);
        result.append(slot);
    }
    return result;
}

QVariantList JourneyTripChain::slotValues(const Legs& legs, int maxTripChain)
{
    QVariantList values;
    for (const ChainSlot& slot : chainSlots(legs, maxTripChain)) {
        QVariantMap value;
        value[QStringLiteral("isCounter")] = slot.isCounter;
        value[QStringLiteral("counterText")] = slot.counterText;
        value[QStringLiteral("accessibilityLabel")] = slot.accessibilityLabel;
        value[QStringLiteral("accessibilityValue")] = slot.accessibilityValue;
        // A counter slot has no config, so its map holds just the four keys above; a view must
        // check isCounter before it reads the others.
        if (slot.config) {
            const JourneyTripChainItemConfig& config = *slot.config;
            const auto& leg = config.tripChainLeg;
            value[QStringLiteral("icon")] = kit::LumraImage::Transport::icon(leg.type).url();
            value[QStringLiteral("showsMinutes")] = config.displayTripDuration;
            value[QStringLiteral("minutes")] = QString::number(leg.durationMins);
            value[QStringLiteral("showsCapsule")] = config.displayPTRoute;
            // The capsule keys are filled whether or not showsCapsule is set; without a route they
            // get an empty name and black.
            value[QStringLiteral("capsuleName")] = leg.route ? leg.route->name : QString();
            value[QStringLiteral("capsuleColor")] =
                leg.route ? kit::ColorConversion::fromHex(leg.route->hexColor) : QColor(Qt::black);
            value[QStringLiteral("capsuleNight")] = leg.route && leg.route->nightService;
            value[QStringLiteral("capsuleMaxWidth")] = config.hasNextTripChain ? 50.0 : 180.0;
            value[QStringLiteral("hasNext")] = config.hasNextTripChain;
        }
        values.append(value);
    }
    return values;
}

QString JourneyTripChain::accessibilityText(const Legs& legs, int maxTripChain)
{
    // One element merging its legs: each leg apart from the next, as a screen reader reads them.
    QStringList legsRead;
    for (const ChainSlot& slot : chainSlots(legs, maxTripChain)) {
        if (!slot.isCounter)
            legsRead.append(slot.accessibilityLabel + slot.accessibilityValue);
    }
    return legsRead.join(QLatin1Char(' '));
}

QVariantList JourneyTripChain::badges(const QList<model::RouteCondition>& conditions)
{
    QVariantList values;
    for (const model::RouteCondition condition : conditions) {
        const kit::DynamicColor tint = RouteConditionStyle::tintColor(condition);
        QVariantMap value;
        value[QStringLiteral("text")] = RouteConditionStyle::text(condition);
        value[QStringLiteral("icon")] = RouteConditionStyle::icon(condition).url();
        value[QStringLiteral("lightColor")] = tint.light;
        value[QStringLiteral("darkColor")] = tint.dark;
        values.append(value);
    }
    return values;
}

} // namespace journeys
