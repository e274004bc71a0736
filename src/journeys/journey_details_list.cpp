/*
 * Flattens a journey into maps that a view can draw: a setting-off row, one row per leg of the
 * chain in order, and an arrival row. Leg rows carry their chain position and their stop names, so
 * that the view can later ask for the expanded stops or the leg's disruptions. The stop rows are
 * built separately by stopRows, and presentDisruptions opens the alerts of a leg and reports the
 * tap. The functions keep no state between calls.
 */
#include "journeys/journey_details_list.h"

#include "backend/analytics_constants.h"
#include "kit/color_conversion.h"
#include "kit/localized_string.h"
#include "kit/lumra_date_formatters.h"
#include "kit/lumra_image.h"
#include "kit/lumra_ui_color.h"
#include "kit/system_color.h"
#include "stops/disruption_alerts.h"

namespace journeys {

namespace {

// Decides whether a leg row shows a departure time and stops. It is asked about the inner leg's
// type, while the icon and the fallback colour go by the type of the chain item.
bool hasPublicTransportPresentation(model::JourneyLegType type)
{
    return type == model::JourneyLegType::train || type == model::JourneyLegType::tram ||
           type == model::JourneyLegType::bus;
}

// The time is shown in the departure's own time zone, and only the formatting follows the device's
// locale.
QString departureTime(const model::JourneyTripChainLegItem& leg, const QLocale& deviceLocale)
{
    return kit::LumraDateFormatters::Output::timeOut(leg.leg.departingTime.date,
                                                     leg.leg.departingTime.timeZone, deviceLocale);
}

QVariantMap stopRow(const QString& title, bool isFirst, bool isLast, bool isExpandButton)
{
    return QVariantMap{{QStringLiteral("title"), title},
                       {QStringLiteral("isFirst"), isFirst},
                       {QStringLiteral("isLast"), isLast},
                       {QStringLiteral("isExpandButton"), isExpandButton}};
}

} // namespace

QString JourneyDetailsList::subtitle(const std::shared_ptr<const model::LocationSearchResult>& place)
{
    if (!place)
        return {};
    const auto address = place->address();
    // The address is added even when it equals the name, unlike in JourneyDirectionCell::subtitle,
    // which drops a repeated one.
    return address ? place->name() + QLatin1Char('\n') + *address : place->name();
}

QString JourneyDetailsList::disruptionLabel(qsizetype count)
{
    return kit::LocalizedString::Disruptions::alerts() + QLatin1String(" (") + QString::number(count) +
           QLatin1Char(')');
}

QVariantList JourneyDetailsList::stopRows(const QList<model::JourneyLegSteps>& steps, bool expanded)
{
    QVariantList rows;
    const qsizetype n = steps.size();
    if (n == 0)
        return rows;
    rows.append(stopRow(steps.first().name, true, false, false));
    // The count leaves out the boarding stop: five stops give 4. Collapsed, those five make three
    // rows (first, button, last); expanded, the three middle stops go between button and last,
    // making six.
    rows.append(
        stopRow(kit::LocalizedString::countFormat(QStringLiteral("ride_stops"), n - 1), false, false, true));
    if (n > 2 && expanded) {
        for (qsizetype i = 1; i < n - 1; ++i)
            rows.append(stopRow(steps.at(i).name, false, false, false));
    }
    // The check keeps a single stop from being listed twice, as both first and last.
    if (n >= 2)
        rows.append(stopRow(steps.last().name, false, true, false));
    return rows;
}

QVariantList JourneyDetailsList::rows(const model::JourneyDetailItem& item, const QLocale& deviceLocale)
{
    QVariantList rows;
    // The setting-off and arrival rows belong to no leg, so their route line takes this neutral
    // grey in place of a transport colour.
    const kit::DynamicColor noLeg = kit::SystemColor::systemGray3();

    QVariantMap first;
    first[QStringLiteral("isFirst")] = true;
    first[QStringLiteral("isLast")] = false;
    first[QStringLiteral("icon")] = kit::LumraImage::Journey::from_icon().url();
    first[QStringLiteral("iconIsRed")] = false;
    first[QStringLiteral("title")] =
        kit::LocalizedString::format(QStringLiteral("journey_leave_at_from"), {item.departingTime});
    first[QStringLiteral("subtitle")] = subtitle(item.fromDestination);
    first[QStringLiteral("routeLightColor")] = noLeg.light;
    first[QStringLiteral("routeDarkColor")] = noLeg.dark;
    rows.append(first);

    qsizetype index = 0;
    for (const model::JourneyTripChainLegItem& leg : item.journeyTripChain) {
        QVariantMap row;
        // Counts legs, not rows: the first leg has legIndex 0 though it is the second row of the
        // list. JourneyDetailsCardState::showDisruptions expects this number, and the two outer
        // rows don't have it.
        row[QStringLiteral("legIndex")] = index++;
        row[QStringLiteral("isFirst")] = false;
        row[QStringLiteral("isLast")] = false;
        row[QStringLiteral("icon")] = kit::LumraImage::Transport::icon(leg.type).url();
        row[QStringLiteral("iconIsRed")] = false;
        // A missing title or subtitle becomes an invalid QVariant, not an empty string, so a view
        // can tell the two apart.
        row[QStringLiteral("title")] = leg.title ? QVariant(*leg.title) : QVariant();
        row[QStringLiteral("subtitle")] = leg.subtitle ? QVariant(*leg.subtitle) : QVariant();
        // Falls back from the accessibility title to the visible title, then to an empty string.
        row[QStringLiteral("titleAccessibility")] =
            leg.accessibilityTitle.value_or(leg.title.value_or(QString()));
        row[QStringLiteral("showsCapsule")] = leg.route.has_value();
        // A route brings a single colour, used for both light and dark appearance; without one,
        // the transport type supplies a separate colour for each.
        if (leg.route) {
            const QColor color = kit::ColorConversion::fromHex(leg.route->hexColor);
            row[QStringLiteral("capsuleName")] = leg.route->name;
            row[QStringLiteral("capsuleColor")] = color;
            row[QStringLiteral("capsuleNight")] = leg.route->nightService;
            row[QStringLiteral("routeLightColor")] = color;
            row[QStringLiteral("routeDarkColor")] = color;
        } else {
            const kit::DynamicColor color = kit::LumraUIColor::Transport::routeColor(leg.type);
            row[QStringLiteral("routeLightColor")] = color.light;
            row[QStringLiteral("routeDarkColor")] = color.dark;
        }
        const bool publicTransport = hasPublicTransportPresentation(leg.leg.type);
        row[QStringLiteral("showsDeparture")] = publicTransport;
        row[QStringLiteral("departureTime")] = publicTransport ? departureTime(leg, deviceLocale) : QString();
        QStringList names;
        for (const auto& step : leg.leg.steps)
            names.append(step.name);
        // Names are passed on only for train, tram and bus legs; JourneyDetailsStops::rows turns
        // such a list into stop rows.
        row[QStringLiteral("stepNames")] = publicTransport ? names : QStringList();
        // Must agree with the n > 2 test in stopRows: with two stops or fewer there is no middle
        // part to reveal.
        row[QStringLiteral("expandable")] = publicTransport && names.size() > 2;
        row[QStringLiteral("disruptionCount")] = leg.disruptions.size();
        // The label is made for a count of zero too, so it is the separate count that tells
        // whether there is anything to show.
        row[QStringLiteral("disruptionLabel")] = disruptionLabel(leg.disruptions.size());
        rows.append(row);
    }

    QVariantMap last;
    last[QStringLiteral("isFirst")] = false;
    last[QStringLiteral("isLast")] = true;
    last[QStringLiteral("icon")] = kit::LumraImage::Journey::to_icon().url();
    last[QStringLiteral("iconIsRed")] = true;
    last[QStringLiteral("title")] = kit::LocalizedString::Journey::arrive();
    last[QStringLiteral("subtitle")] = subtitle(item.toDestination);
    last[QStringLiteral("routeLightColor")] = noLeg.light;
    last[QStringLiteral("routeDarkColor")] = noLeg.dark;
    rows.append(last);
    return rows;
}

void JourneyDetailsList::presentDisruptions(const model::JourneyTripChainLegItem& leg,
                                            const stops::DisruptionAlerts& disruptions,
                                            backend::AnalyticsUseCase& analytics, const QLocale& deviceLocale)
{
    const QString time = departureTime(leg, deviceLocale);
    QString subtitle;
    // A route name goes on a line of its own above the scheduled time; without a route the time
    // line stands alone.
    if (leg.route)
        subtitle = leg.route->name + QLatin1Char('\n');
    subtitle += kit::LocalizedString::Departure::scheduled_at() + QLatin1Char(' ') + time;
    disruptions.present(kit::LocalizedString::Disruptions::alerts(), subtitle, leg.disruptions);
    // Reports the same label as the leg row shows, so the text is localized and two disruptions
    // end in "(2)".
    analytics.captureFirebaseEvent(backend::AnalyticsConstants::FirebaseEvent::route_alerts_tapped,
                                   disruptionLabel(leg.disruptions.size()));
}

} // namespace journeys
