#pragma once

#include "backend/analytics_use_case.h"
#include "model/journey_detail_item.h"
#include "model/journey_leg_steps.h"
#include "model/journey_trip_chain_leg_item.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace stops {
class DisruptionAlerts;
}

namespace journeys {

// The leg-by-leg list of a chosen journey: setting off, one row per leg, arriving. A train, tram or
// bus leg also shows its scheduled departure and the stops ridden, whose middle part expands.
class JourneyDetailsList {
public:
    // The place's name, with the address on a second line whenever it has one (even the same text).
    static QString subtitle(const std::shared_ptr<const model::LocationSearchResult>& place);
    // Each row: isFirst, isLast, icon, iconIsRed, title, subtitle, showsCapsule, capsuleName,
    // capsuleColor, capsuleNight, titleAccessibility, showsDeparture, departureTime, routeColor
    // (light and dark), steps (as stopRows with expanded false), expandable, stepNames,
    // disruptionCount, disruptionLabel, legIndex. Times in the device's locale.
    static QVariantList rows(const model::JourneyDetailItem& item, const QLocale& deviceLocale);
    // The stop rows of a leg: each {title, isFirst, isLast, isExpandButton}; the middle stops only
    // when expanded and there are more than two.
    static QVariantList stopRows(const QList<model::JourneyLegSteps>& steps, bool expanded);
    // The disruptions modal of the leg at this position of the chain, with its report.
    static void presentDisruptions(const model::JourneyTripChainLegItem& leg,
                                   const stops::DisruptionAlerts& disruptions,
                                   backend::AnalyticsUseCase& analytics, const QLocale& deviceLocale);
    static QString disruptionLabel(qsizetype count);
};

} // namespace journeys
