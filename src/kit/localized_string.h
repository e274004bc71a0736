#pragma once

#include "kit/localized_format.h"

#include <QString>

namespace kit {

// The app's texts, grouped by screen. Each member is its key looked up in the string table once, on
// first read, and kept; a missing key reads "[LOC_ERR] " followed by the key. Members named like a
// C++ keyword carry a trailing underscore (Shared::and_, Shared::or_, Shared::for_, Shared::continue_).
struct LocalizedString {
    // Direct lookups, each time they are called, for the few texts that have no member.
    static QString text(const QString& key);
    // The key's text used as a format with the given arguments.
    static QString format(const QString& key, const QList<LocalizedFormat::Arg>& args);
    // The key's plural form for n (its "one" form when n is 1) used as a format with n.
    static QString countFormat(const QString& key, long long n);

    // Forgets the texts read so far (tests install their own tables).
    static void resetCacheForTesting();

    struct Shared {
        static QString close();
        static QString cancel();
        static QString done();
        static QString back();
        static QString to();
        static QString from();
        static QString and_();
        static QString or_();
        static QString retry();
        static QString now();
        static QString ago();
        static QString then();
        static QString route();
        static QString continue_();
        static QString ok();
        static QString for_();
        static QString yes();
        static QString no();
    };
    struct Error {
        static QString generic_message();
        static QString alert_generic_title();
        static QString alert_generic_message();
        static QString location_title();
        static QString location_message();
        static QString location_permission();
        static QString poi_api_timeout();
        static QString poi_api_error();
        static QString poi_action_title();
        static QString search_failure_heading();
        static QString search_failure_subtitle();
        static QString map_loading();
        static QString no_network_detected_heading();
        static QString no_network_detected_subtittle();
        static QString rerouting_failed_heading();
        static QString rerouting_failed_subtitle();
        struct API {
            static QString bad_response();
            static QString bad_data();
            static QString status_code();
            static QString invalid_url();
            static QString unauthorized();
        };
    };
    struct Accessibility {
        static QString search();
        static QString clear_search();
        static QString distance_away();
        static QString selected_poi();
        static QString selected();
        static QString filter();
        static QString swap_from_to();
        static QString reposition_location();
        static QString cycle_map_legend();
    };
    struct TabBar {
        static QString journey_planner();
        static QString settings();
    };
    struct TransportType {
        static QString accessibility_train_station();
        static QString accessibility_tram_stop();
        static QString accessibility_bus_stop();
        static QString accessibility_on_street();
        static QString accessibility_off_street();
        static QString accessibility_ferry_stop();
        static QString accessibility_night_bus_stop();
        static QString accessibility_vline_station();
        static QString title_parking_not_provided();
        static QString title_parking_parking_full();
        static QString title_parking_parking_price();
        static QString title_parking_parking_price_space();
    };
    struct Walkthrough {
        static QString page_1_1();
        static QString page_1_2();
        static QString page_1_3();
        static QString page_2_1();
        static QString page_2_2();
        static QString page_3_1();
        static QString page_3_2();
        static QString skip();
        static QString done();
        // The page indicator: the table's format filled with the page number and count, as texts.
        static QString page_count(int page, int of);
    };
    struct UserOnboarding {
        static QString title();
        static QString title_2();
        static QString guest();
        static QString or_();
        static QString terms_agree();
        static QString terms_of_use();
        static QString privacy_notice();
        static QString privacy_policy();
        static QString and_();
    };
    struct Routes {
        static QString show_all();
    };
    struct Departure {
        static QString departing_in();
        static QString departing_now();
        static QString departed();
        static QString scheduled_at();
        static QString none_available();
        static QString early();
        static QString delayed();
    };
    struct Search {
        static QString where_to();
        static QString where_from();
        static QString your_location();
        static QString recent_searches();
        static QString not_found_what_looking_for();
        static QString find_on_map();
        static QString view_on_map();
        static QString btn_clear_title();
        static QString results();
    };
    struct Journey {
        static QString to();
        static QString from();
        static QString select_location();
        static QString depart_at();
        static QString arrive_by();
        static QString none_available();
        static QString search_criteria_not_met();
        static QString take_the();
        static QString arrive();
    };
    // The four public-transport kinds are plural entries; their members read the singular form.
    struct JourneyType {
        static QString walk();
        static QString cycle();
        static QString drive();
        static QString train();
        static QString tram();
        static QString bus();
        static QString ferry();
    };
    struct Disruptions {
        static QString alerts();
        static QString disruption_alerts();
        static QString station_alerts();
        static QString stop_alerts();
        static QString possible_delays();
        static QString learn_more();
    };
    struct Map {
        struct BikeLegend {
            static QString title();
            static QString title1();
            static QString title2();
            static QString title3();
            static QString title4();
            static QString desc1();
            static QString desc2();
            static QString desc3();
            static QString desc4();
        };
        struct ParkingLegend {
            static QString title();
            static QString subTitle();
            static QString subTitleOff();
            static QString Offlts1();
            static QString Offlts3();
            static QString Offlts4();
            static QString subTitleOn();
            static QString Onlts1();
            static QString Onlts2();
            static QString Onlts3();
        };
        struct PublicTransportLegend {
            static QString public_transport();
            static QString train_stations();
            static QString tram_stops();
            static QString bus_stops();
            static QString night_network_services();
            static QString regional_train_coach();
            static QString ferry_wharves();
        };
        struct FilterPOI {
            static QString cycling();
            static QString parking();
            static QString petrol();
            static QString public_transport();
        };
        struct Parking {
            static QString unit_price();
        };
        struct ParkingFilter {
            static QString parking_default();
            static QString parking_price();
            static QString parking_distance();
            static QString parking_parking_type();
            static QString parking_off_street();
            static QString parking_on_street();
            static QString parking_entry_height();
            static QString parking_apply();
            static QString parking_any();
        };
        struct FilterTransport {
            static QString all();
            static QString public_trans();
            static QString bike();
            static QString car();
            static QString walk();
        };
        struct SortType {
            static QString sort_by_fastest();
            static QString sort_by_safest();
            static QString sort_by_least_effort();
            static QString btn_cancel();
            static QString btn_apply();
            static QString sort_by();
        };
        struct RouteCondition {
            static QString driving_condition_least_congested();
            static QString driving_condition_least_effort();
            static QString driving_condition_fastest();
        };
        struct FindingOnMap {
            static QString choose_on_map();
            static QString long_press_to_drop_pin();
            static QString dropped_pin();
            static QString unknown_location_pin();
        };
    };
    struct ParkingDetail {
        static QString title_contact_details();
        static QString title_rates();
        static QString distance_from_dest();
        static QString distance_from_user_location();
        static QString current_location();
        static QString title_less();
        static QString title_free();
        static QString parking_detail_route();
        static QString parking_detail_view_more();
        static QString parking_detail_good_to_know();
        static QString parking_detail_availability();
        static QString parking_detail_restrictions();
        static QString parking_time_not_available();
        static QString entry_height();
        static QString last_updated_information();
        static QString call();
        static QString book_now();
        static QString extra_changes_may_apply();
        static QString on_street_your_rate();
        static QString off_street_your_rate();
        static QString edit_time();
        static QString total_txt();
        static QString closes_soon();
        static QString open();
        static QString closed();
    };
    struct ParkingTime {
        static QString oneHrFromNow();
        static QString twoHrsFromNow();
        static QString threeHrsFromNow();
        static QString fourHrsFromNow();
        static QString allDay();
        static QString setTimesDay();
        static QString btn_cancel();
    };
    struct Settings {
        static QString title_about();
        static QString terms();
        static QString privacy();
        static QString faq();
        static QString reportABug();
        static QString title_account();
        static QString signin_incentive();
        static QString signin_incentive_logged_in();
        static QString title_version();
        static QString log_out();
        static QString deactivate_account();
        static QString delete_account();
        static QString device_info_id();
        static QString deactivate_account_email_subject();
        static QString deactivate_account_email_body();
        static QString log_out_alert_title();
        static QString log_out_alert_message();
        static QString log_out_alert_confirm();
        static QString contact_support_alert_title();
        static QString deactivate_account_info_title();
    };
    struct SignIn {
        static QString sign_in_with_mobile();
        static QString verification_code();
        static QString enter_phone_number();
        static QString enter_code();
        static QString mobile_number();
        static QString validating_mobile_number();
        static QString validating_code();
        static QString did_not_receive_code();
        static QString re_enter_mobile();
        static QString verify_code();
        static QString sign_in_failed_error_title();
        static QString phone_number_info_alert_title();
        static QString phone_number_info_alert_message();
    };
    struct SignUp {
        static QString create_an_account();
        static QString sign_up_account_extra_info();
        static QString full_name();
        static QString email();
        static QString marketing_consent();
        static QString marketing_consent_click_to_view();
        static QString marketing_consent_privacy_notice();
        static QString create_account();
        static QString creating_account();
        static QString invalid_email();
        static QString invalid_full_name();
        static QString cancel_alert_title();
        static QString cancel_alert_message();
    };
    struct SignInRequired {
        static QString offers_title();
        static QString offers_message();
        static QString sign_in();
    };
    struct Dashboard {
        static QString link_petrol();
        static QString link_offers();
        static QString link_myki();
        static QString explore_section_title();
    };
    struct UpdateAlert {
        static QString title();
        static QString message();
        static QString action();
    };
    struct JourneyPreview {
        static QString journey_start_turn_by_turn();
        static QString start_on();
        static QString arrive();
        static QString meters();
        static QString route_elevation();
    };
    struct TbTNavigation {
        static QString turnbyturn_arrived();
        static QString turnbyturn_end();
        static QString remain_time_unit_hour();
        static QString remain_time_unit_minute();
        static QString unit_km();
        static QString unit_m();
        static QString rerouting();
    };
    struct EndOfTripFeedback {
        static QString end_of_trip_title();
        static QString end_of_trip_message();
        static QString end_of_trip_rate_bad();
        static QString end_of_trip_rate_fine();
        static QString end_of_trip_rate_perfect();
        static QString end_of_trip_btn_submit();
        static QString end_of_trip_submission_title();
        static QString end_of_trip_submission_message();
        static QString end_of_trip_submission_reason_other_placeholder();
        static QString end_of_trip_thankyou_title();
        static QString end_of_trip_thankyou_message();
    };
    struct Favourite {
        static QString add_favourite();
        static QString all_lines();
        static QString favourite_routes();
        static QString default_favorite_place_title();
        static QString default_favorite_stop_title();
        static QString nickname();
        static QString nickname_placeholder();
        static QString fav_type_other_address();
        static QString fav_type_public_transport();
        static QString fav_type_home();
        static QString fav_type_work();
        static QString fav_type_school();
        static QString add_to_favourites_btn();
        static QString edit_favourites_btn();
        static QString delete_favourite_btn();
        static QString select_lines_str();
        static QString pt_selecting_instructions();
    };
    struct NewParking {
        static QString on_street_viewed_map_only();
        static QString no_parking_result_in_this_area();
        static QString time_picker_arriving();
        static QString time_picker_leaving();
        static QString nearby_parking_zooming();
        static QString nearby_parking_to_view_parking_areas();
        static QString sorted_by_distance();
        static QString sorted_by_price();
        static QString moving_from_current_location();
        static QString unit_day_text();
        static QString unit_hour_text();
        static QString unit_min_text();
        static QString not_any_info_text();
        static QString not_any_cost_info_text();
        static QString day_in_week_monday();
        static QString day_in_week_tuesday();
        static QString day_in_week_wednesday();
        static QString day_in_week_thursday();
        static QString day_in_week_friday();
        static QString day_in_week_saturday();
        static QString day_in_week_sunday();
        static QString day_in_week_public_holiday();
        static QString day_in_week_other();
    };
};

} // namespace kit
