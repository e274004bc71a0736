#pragma once

#include <QString>

namespace backend {

// The fixed names the app reports to its analytics services, sent exactly as written.
class AnalyticsConstants {
public:
    AnalyticsConstants() = delete;

    // App-measurement events; the enumerator is the name sent.
    enum class FirebaseEvent {
        onboarding_screens_skipped,
        onboarding_completed,
        cont_as_guest,
        signin_onboarding,
        offers_and_discounts_tapped,
        parking_tapped,
        petrol_prices_tapped,
        myki_topup_tapped,
        trip_planner_tapped,
        bike_map_tapped,
        settings_tapped,
        faqs_tapped,
        logout_tapped,
        signin_settings_tapped,
        deactivate_account_tapped,
        location_services_on,
        location_services_off,
        alerts_tapped,
        station_alerts_tapped,
        route_alerts_tapped,
        route_button_tapped,
        route_to_poi_button_tapped,
        routes_returned_calculated,
        user_locator_tapped,
        PT_returned_routes_tapped,
        PT_see_trip_details_tapped,
        walk_pill_tapped,
        cycle_pill_tapped,
        drive_pill_tapped,
        reverse_origin_dest_tapped,
        journey_planner_user_location_tapped,
        date_time_tapped,
        train_poi_tapped,
        ferry_poi_tapped,
        tram_poi_tapped,
        bus_poi_tapped,
        night_bus_poi_tapped,
        vline_station_poi_tapped,
        onstreet_poi_tapped,
        offstreet_poi_tapped,
        notifications_opened,
    };
    static constexpr int firebaseEventCount = 41;

    // Screen states of the marketing-analytics service.
    enum class ScreenName {
        splashHome,             // "lumra:splash:home"
        introductionHome,       // "lumra:introduction:home"
        onboardingHome,         // "lumra:onboarding:home"
        signIn,                 // "lumra:signin"
        signUp,                 // "lumra:signup"
        mapHome,                // "lumra:map:home"
        mapPoiDetails,          // "lumra:map:poi_details"
        mapPoiTimetable,        // "lumra:map:poi_timetable"
        mapSearchResult,        // "lumra:map:search_result"
        searchHome,             // "lumra:search:home"
        settingsHome,           // "lumra:settings:home"
        journeyPlannerHome,     // "lumra:journey_planner:home"
        journeyDetailsHome,     // "lumra:journey_details:home"
        webViewHome,            // "lumra:webview:home"
        disruptionHome,         // "lumra:disruption:home"
        bikeMapHome,            // "lumra:bike_map:home"
        bikeRouteDetails,       // "lumra:bike_route_details"
        journeyPlannerBikePill, // "lumra:journey_planner_bikepill"
        bikeRouteResult,        // "lumra:bike_route_result"
    };
    static constexpr int screenNameCount = 19;

    // App events of the social-network service; the enumerator is the name sent.
    enum class FacebookEvent {
        route_button_tapped,
        create_account_tapped,
        offers_and_discounts_tapped,
        PT_returned_routes_tapped,
    };

    static QString rawValue(FirebaseEvent event);
    static QString value(ScreenName screen);
    static QString rawValue(FacebookEvent event);
};

} // namespace backend
