/*
 * Turns the analytics enumerators into the strings that go out, through three switches that keep
 * no state and can be called from any thread. The caller picks the table by the enumerator's type:
 * the two event enums share the overloaded rawValue, while screens go through value. Each string
 * is written out by hand rather than built from the enumerator, so renaming an enumerator leaves
 * the reported name as it was. A value that matches no case comes back as a null QString, and
 * AnalyticsManager::trackScreen hands on what it gets without looking at it.
 */
#include "backend/analytics_constants.h"

namespace backend {

// A new event needs its enumerator, a case here and a higher firebaseEventCount, since nothing
// ties the three together. The enumerators count from 0, so the 41 of them run from 0 to 40, and
// an int loop below the count reaches each one.
QString AnalyticsConstants::rawValue(FirebaseEvent event)
{
    // There is no default label, so a compiler with switch warnings on points out an enumerator
    // that was added without its case.
    switch (event) {
    case FirebaseEvent::onboarding_screens_skipped:
        return QStringLiteral("onboarding_screens_skipped");
    case FirebaseEvent::onboarding_completed:
        return QStringLiteral("onboarding_completed");
    case FirebaseEvent::cont_as_guest:
        return QStringLiteral("cont_as_guest");
    case FirebaseEvent::signin_onboarding:
        return QStringLiteral("signin_onboarding");
    case FirebaseEvent::offers_and_discounts_tapped:
        return QStringLiteral("offers_and_discounts_tapped");
    case FirebaseEvent::parking_tapped:
        return QStringLiteral("parking_tapped");
    case FirebaseEvent::petrol_prices_tapped:
        return QStringLiteral("petrol_prices_tapped");
    case FirebaseEvent::myki_topup_tapped:
        return QStringLiteral("myki_topup_tapped");
    case FirebaseEvent::trip_planner_tapped:
        return QStringLiteral("trip_planner_tapped");
    case FirebaseEvent::bike_map_tapped:
        return QStringLiteral("bike_map_tapped");
    case FirebaseEvent::settings_tapped:
        return QStringLiteral("settings_tapped");
    case FirebaseEvent::faqs_tapped:
        return QStringLiteral("faqs_tapped");
    case FirebaseEvent::logout_tapped:
        return QStringLiteral("logout_tapped");
    case FirebaseEvent::signin_settings_tapped:
        return QStringLiteral("signin_settings_tapped");
    case FirebaseEvent::deactivate_account_tapped:
        return QStringLiteral("deactivate_account_tapped");
    // On and off are two names instead of one name with a parameter, so the event alone tells
    // which it was.
    case FirebaseEvent::location_services_on:
        return QStringLiteral("location_services_on");
    case FirebaseEvent::location_services_off:
        return QStringLiteral("location_services_off");
    case FirebaseEvent::alerts_tapped:
        return QStringLiteral("alerts_tapped");
    case FirebaseEvent::station_alerts_tapped:
        return QStringLiteral("station_alerts_tapped");
    case FirebaseEvent::route_alerts_tapped:
        return QStringLiteral("route_alerts_tapped");
    case FirebaseEvent::route_button_tapped:
        return QStringLiteral("route_button_tapped");
    case FirebaseEvent::route_to_poi_button_tapped:
        return QStringLiteral("route_to_poi_button_tapped");
    case FirebaseEvent::routes_returned_calculated:
        return QStringLiteral("routes_returned_calculated");
    case FirebaseEvent::user_locator_tapped:
        return QStringLiteral("user_locator_tapped");
    // The capitals in PT_ are part of the name sent. Lowercasing them to match the rest would
    // start a separate event in the reports.
    case FirebaseEvent::PT_returned_routes_tapped:
        return QStringLiteral("PT_returned_routes_tapped");
    case FirebaseEvent::PT_see_trip_details_tapped:
        return QStringLiteral("PT_see_trip_details_tapped");
    case FirebaseEvent::walk_pill_tapped:
        return QStringLiteral("walk_pill_tapped");
    case FirebaseEvent::cycle_pill_tapped:
        return QStringLiteral("cycle_pill_tapped");
    case FirebaseEvent::drive_pill_tapped:
        return QStringLiteral("drive_pill_tapped");
    case FirebaseEvent::reverse_origin_dest_tapped:
        return QStringLiteral("reverse_origin_dest_tapped");
    case FirebaseEvent::journey_planner_user_location_tapped:
        return QStringLiteral("journey_planner_user_location_tapped");
    case FirebaseEvent::date_time_tapped:
        return QStringLiteral("date_time_tapped");
    case FirebaseEvent::train_poi_tapped:
        return QStringLiteral("train_poi_tapped");
    case FirebaseEvent::ferry_poi_tapped:
        return QStringLiteral("ferry_poi_tapped");
    case FirebaseEvent::tram_poi_tapped:
        return QStringLiteral("tram_poi_tapped");
    case FirebaseEvent::bus_poi_tapped:
        return QStringLiteral("bus_poi_tapped");
    case FirebaseEvent::night_bus_poi_tapped:
        return QStringLiteral("night_bus_poi_tapped");
    case FirebaseEvent::vline_station_poi_tapped:
        return QStringLiteral("vline_station_poi_tapped");
    case FirebaseEvent::onstreet_poi_tapped:
        return QStringLiteral("onstreet_poi_tapped");
    case FirebaseEvent::offstreet_poi_tapped:
        return QStringLiteral("offstreet_poi_tapped");
    case FirebaseEvent::notifications_opened:
        return QStringLiteral("notifications_opened");
    }
    // Reached when an int outside the enumerators was cast to the type: 41, one past
    // notifications_opened, matches no case and gives a null string.
    return {};
}

// The result is used as a state name, with colons between its levels. The string can't be worked
// out from the enumerator, so both must be looked up here, and the strings beside the enumerators
// in the header must be changed together with these.
QString AnalyticsConstants::value(ScreenName screen)
{
    switch (screen) {
    case ScreenName::splashHome:
        return QStringLiteral("lumra:splash:home");
    case ScreenName::introductionHome:
        return QStringLiteral("lumra:introduction:home");
    case ScreenName::onboardingHome:
        return QStringLiteral("lumra:onboarding:home");
    // Sign-in and sign-up stop at two levels, with no ":home" after them, unlike the home screens
    // around them.
    case ScreenName::signIn:
        return QStringLiteral("lumra:signin");
    case ScreenName::signUp:
        return QStringLiteral("lumra:signup");
    case ScreenName::mapHome:
        return QStringLiteral("lumra:map:home");
    case ScreenName::mapPoiDetails:
        return QStringLiteral("lumra:map:poi_details");
    case ScreenName::mapPoiTimetable:
        return QStringLiteral("lumra:map:poi_timetable");
    case ScreenName::mapSearchResult:
        return QStringLiteral("lumra:map:search_result");
    case ScreenName::searchHome:
        return QStringLiteral("lumra:search:home");
    case ScreenName::settingsHome:
        return QStringLiteral("lumra:settings:home");
    case ScreenName::journeyPlannerHome:
        return QStringLiteral("lumra:journey_planner:home");
    case ScreenName::journeyDetailsHome:
        return QStringLiteral("lumra:journey_details:home");
    case ScreenName::webViewHome:
        return QStringLiteral("lumra:webview:home");
    case ScreenName::disruptionHome:
        return QStringLiteral("lumra:disruption:home");
    case ScreenName::bikeMapHome:
        return QStringLiteral("lumra:bike_map:home");
    // The last three screens put the whole name in the second level: "lumra:bike_route_details"
    // and not "lumra:bike:route_details". The next one also writes "bikepill" as one word, though
    // its enumerator has BikePill.
    case ScreenName::bikeRouteDetails:
        return QStringLiteral("lumra:bike_route_details");
    case ScreenName::journeyPlannerBikePill:
        return QStringLiteral("lumra:journey_planner_bikepill");
    case ScreenName::bikeRouteResult:
        return QStringLiteral("lumra:bike_route_result");
    }
    // screenNameCount is 19, so the last enumerator is 18 and a cast of 19 ends here with a null
    // string.
    return {};
}

// Three of these four names also exist as a FirebaseEvent; create_account_tapped does not. The
// enums are separate types, so the argument decides the overload, and a tap meant for both
// services has to be reported twice, once with each type.
QString AnalyticsConstants::rawValue(FacebookEvent event)
{
    switch (event) {
    case FacebookEvent::route_button_tapped:
        return QStringLiteral("route_button_tapped");
    case FacebookEvent::create_account_tapped:
        return QStringLiteral("create_account_tapped");
    case FacebookEvent::offers_and_discounts_tapped:
        return QStringLiteral("offers_and_discounts_tapped");
    case FacebookEvent::PT_returned_routes_tapped:
        return QStringLiteral("PT_returned_routes_tapped");
    }
    return {};
}

} // namespace backend
