#include "kit/localized_string.h"

#include "platform/string_table.h"

#include <QHash>
#include <QMutex>

namespace kit {

namespace {

struct Cache {
    QMutex mutex;
    QHash<QString, QString> texts;
};

Cache& cache()
{
    static Cache c;
    return c;
}

// The key is looked up once and kept for the life of the process.
QString cached(const char16_t* key)
{
    auto& c = cache();
    const QString k = QString::fromUtf16(key);
    QMutexLocker lock(&c.mutex);
    auto it = c.texts.constFind(k);
    if (it == c.texts.cend())
        it = c.texts.insert(k, platform::StringTable::text(k));
    return *it;
}

// A plural entry applied to one count, read once and kept like the plain texts.
QString cachedCount(const char16_t* key, long long n)
{
    auto& c = cache();
    const QString k = QString::fromUtf16(key);
    const QString cacheKey = k + QLatin1Char('#') + QString::number(n);
    QMutexLocker lock(&c.mutex);
    auto it = c.texts.constFind(cacheKey);
    if (it == c.texts.cend())
        it = c.texts.insert(cacheKey, LocalizedFormat::format(platform::StringTable::plural(k, n), {n}));
    return *it;
}

} // namespace

QString LocalizedString::text(const QString& key)
{
    return platform::StringTable::text(key);
}

QString LocalizedString::format(const QString& key, const QList<LocalizedFormat::Arg>& args)
{
    return LocalizedFormat::format(platform::StringTable::text(key), args);
}

QString LocalizedString::countFormat(const QString& key, long long n)
{
    return LocalizedFormat::format(platform::StringTable::plural(key, n), {n});
}

void LocalizedString::resetCacheForTesting()
{
    auto& c = cache();
    QMutexLocker lock(&c.mutex);
    c.texts.clear();
}

QString LocalizedString::Walkthrough::page_count(int page, int of)
{
    return LocalizedFormat::format(platform::StringTable::text(QStringLiteral("onboarding_page_count")),
                                   {QString::number(page), QString::number(of)});
}

QString LocalizedString::Shared::close()
{
    return cached(u"shared_close");
}
QString LocalizedString::Shared::cancel()
{
    return cached(u"shared_cancel");
}
QString LocalizedString::Shared::done()
{
    return cached(u"shared_done");
}
QString LocalizedString::Shared::back()
{
    return cached(u"shared_back");
}
QString LocalizedString::Shared::to()
{
    return cached(u"shared_to");
}
QString LocalizedString::Shared::from()
{
    return cached(u"shared_from");
}
QString LocalizedString::Shared::and_()
{
    return cached(u"shared_and");
}
QString LocalizedString::Shared::or_()
{
    return cached(u"shared_or");
}
QString LocalizedString::Shared::retry()
{
    return cached(u"shared_retry");
}
QString LocalizedString::Shared::now()
{
    return cached(u"shared_now");
}
QString LocalizedString::Shared::ago()
{
    return cached(u"shared_ago");
}
QString LocalizedString::Shared::then()
{
    return cached(u"shared_then");
}
QString LocalizedString::Shared::route()
{
    return cached(u"shared_route");
}
QString LocalizedString::Shared::continue_()
{
    return cached(u"shared_continue");
}
QString LocalizedString::Shared::ok()
{
    return cached(u"shared_ok");
}
QString LocalizedString::Shared::for_()
{
    return cached(u"shared_for");
}
QString LocalizedString::Shared::yes()
{
    return cached(u"shared_yes");
}
QString LocalizedString::Shared::no()
{
    return cached(u"shared_no");
}

QString LocalizedString::Error::generic_message()
{
    return cached(u"error_generic_message");
}
QString LocalizedString::Error::alert_generic_title()
{
    return cached(u"error_alert_generic_title");
}
QString LocalizedString::Error::alert_generic_message()
{
    return cached(u"error_alert_generic_message");
}
QString LocalizedString::Error::location_title()
{
    return cached(u"error_location_title");
}
QString LocalizedString::Error::location_message()
{
    return cached(u"error_location_message");
}
QString LocalizedString::Error::location_permission()
{
    return cached(u"error_location_permission");
}
QString LocalizedString::Error::poi_api_timeout()
{
    return cached(u"error_POI_API_timeout");
}
QString LocalizedString::Error::poi_api_error()
{
    return cached(u"error_POI_API_error");
}
QString LocalizedString::Error::poi_action_title()
{
    return cached(u"error_POI_Action_title");
}
QString LocalizedString::Error::search_failure_heading()
{
    return cached(u"error_search_failure_heading");
}
QString LocalizedString::Error::search_failure_subtitle()
{
    return cached(u"error_search_failure_subtitle");
}
QString LocalizedString::Error::map_loading()
{
    return cached(u"error_map_loading");
}
QString LocalizedString::Error::no_network_detected_heading()
{
    return cached(u"error_no_network_detected_heading");
}
QString LocalizedString::Error::no_network_detected_subtittle()
{
    return cached(u"error_no_network_detected_subtittle");
}
QString LocalizedString::Error::rerouting_failed_heading()
{
    return cached(u"error_rerouting_failed_heading");
}
QString LocalizedString::Error::rerouting_failed_subtitle()
{
    return cached(u"error_rerouting_failed_subtitle");
}
QString LocalizedString::Error::API::bad_response()
{
    return cached(u"error_api_bad_response");
}
QString LocalizedString::Error::API::bad_data()
{
    return cached(u"error_api_bad_data");
}
QString LocalizedString::Error::API::status_code()
{
    return cached(u"error_api_status_code");
}
QString LocalizedString::Error::API::invalid_url()
{
    return cached(u"error_api_invalid_url");
}
QString LocalizedString::Error::API::unauthorized()
{
    return cached(u"error_api_unauthorized");
}

QString LocalizedString::Accessibility::search()
{
    return cached(u"accessibility_search");
}
QString LocalizedString::Accessibility::clear_search()
{
    return cached(u"accessibility_clear_search");
}
QString LocalizedString::Accessibility::distance_away()
{
    return cached(u"accessibility_distance_away");
}
QString LocalizedString::Accessibility::selected_poi()
{
    return cached(u"accessibility_selected_poi");
}
QString LocalizedString::Accessibility::selected()
{
    return cached(u"accessibility_selected");
}
QString LocalizedString::Accessibility::filter()
{
    return cached(u"accessibility_filter");
}
QString LocalizedString::Accessibility::swap_from_to()
{
    return cached(u"accessibility_swap_from_to");
}
QString LocalizedString::Accessibility::reposition_location()
{
    return cached(u"accessibility_reposition_location");
}
QString LocalizedString::Accessibility::cycle_map_legend()
{
    return cached(u"accessibility_cycle_map_legend");
}

QString LocalizedString::TabBar::journey_planner()
{
    return cached(u"tabbar_journey_planner");
}
QString LocalizedString::TabBar::settings()
{
    return cached(u"tabbar_settings");
}

QString LocalizedString::TransportType::accessibility_train_station()
{
    return cached(u"accessibility_train_station");
}
QString LocalizedString::TransportType::accessibility_tram_stop()
{
    return cached(u"accessibility_tram_stop");
}
QString LocalizedString::TransportType::accessibility_bus_stop()
{
    return cached(u"accessibility_bus_stop");
}
QString LocalizedString::TransportType::accessibility_on_street()
{
    return cached(u"accessibility_on_street");
}
QString LocalizedString::TransportType::accessibility_off_street()
{
    return cached(u"accessibility_off_street");
}
QString LocalizedString::TransportType::accessibility_ferry_stop()
{
    return cached(u"accessibility_ferry_stop");
}
QString LocalizedString::TransportType::accessibility_night_bus_stop()
{
    return cached(u"accessibility_night_bus_stop");
}
QString LocalizedString::TransportType::accessibility_vline_station()
{
    return cached(u"accessibility_vline_station");
}
QString LocalizedString::TransportType::title_parking_not_provided()
{
    return cached(u"title_parking_not_provided");
}
QString LocalizedString::TransportType::title_parking_parking_full()
{
    return cached(u"title_parking_parking_full");
}
QString LocalizedString::TransportType::title_parking_parking_price()
{
    return cached(u"title_parking_parking_price");
}
QString LocalizedString::TransportType::title_parking_parking_price_space()
{
    return cached(u"title_parking_parking_price_space");
}

QString LocalizedString::Walkthrough::page_1_1()
{
    return cached(u"onboarding_slide1_pt1");
}
QString LocalizedString::Walkthrough::page_1_2()
{
    return cached(u"onboarding_slide1_pt2");
}
QString LocalizedString::Walkthrough::page_1_3()
{
    return cached(u"onboarding_slide1_pt3");
}
QString LocalizedString::Walkthrough::page_2_1()
{
    return cached(u"onboarding_slide2_pt1");
}
QString LocalizedString::Walkthrough::page_2_2()
{
    return cached(u"onboarding_slide2_pt2");
}
QString LocalizedString::Walkthrough::page_3_1()
{
    return cached(u"onboarding_slide3_pt1");
}
QString LocalizedString::Walkthrough::page_3_2()
{
    return cached(u"onboarding_slide3_pt2");
}
QString LocalizedString::Walkthrough::skip()
{
    return cached(u"onboarding_skip");
}
QString LocalizedString::Walkthrough::done()
{
    return cached(u"onboarding_done");
}

QString LocalizedString::UserOnboarding::title()
{
    return cached(u"user_onboarding_title");
}
QString LocalizedString::UserOnboarding::title_2()
{
    return cached(u"user_onboarding_title2");
}
QString LocalizedString::UserOnboarding::guest()
{
    return cached(u"user_onboarding_guest");
}
QString LocalizedString::UserOnboarding::or_()
{
    return Shared::or_();
}
QString LocalizedString::UserOnboarding::terms_agree()
{
    return cached(u"user_onboarding_terms_agree");
}
QString LocalizedString::UserOnboarding::terms_of_use()
{
    return cached(u"user_onboarding_terms_of_use");
}
QString LocalizedString::UserOnboarding::privacy_notice()
{
    return cached(u"user_onboarding_privacy_notice");
}
QString LocalizedString::UserOnboarding::privacy_policy()
{
    return cached(u"user_onboarding_privacy_policy");
}
QString LocalizedString::UserOnboarding::and_()
{
    return Shared::and_();
}

QString LocalizedString::Routes::show_all()
{
    return cached(u"routes_show_all");
}

QString LocalizedString::Departure::departing_in()
{
    return cached(u"departure_departing_in");
}
QString LocalizedString::Departure::departing_now()
{
    return cached(u"departure_departing_now");
}
QString LocalizedString::Departure::departed()
{
    return cached(u"departure_departed");
}
QString LocalizedString::Departure::scheduled_at()
{
    return cached(u"departure_scheduled_at");
}
QString LocalizedString::Departure::none_available()
{
    return cached(u"departure_none_available");
}
QString LocalizedString::Departure::early()
{
    return cached(u"departure_early");
}
QString LocalizedString::Departure::delayed()
{
    return cached(u"departure_delayed");
}

QString LocalizedString::Search::where_to()
{
    return cached(u"search_where_to");
}
QString LocalizedString::Search::where_from()
{
    return cached(u"search_where_from");
}
QString LocalizedString::Search::your_location()
{
    return cached(u"search_your_location");
}
QString LocalizedString::Search::recent_searches()
{
    return cached(u"recent_searches");
}
QString LocalizedString::Search::not_found_what_looking_for()
{
    return cached(u"not_found_what_looking_for");
}
QString LocalizedString::Search::find_on_map()
{
    return cached(u"find_on_map");
}
QString LocalizedString::Search::view_on_map()
{
    return cached(u"view_on_map");
}
QString LocalizedString::Search::btn_clear_title()
{
    return cached(u"clear");
}
QString LocalizedString::Search::results()
{
    return cached(u"results");
}

QString LocalizedString::Journey::to()
{
    return Shared::to();
}
QString LocalizedString::Journey::from()
{
    return Shared::from();
}
QString LocalizedString::Journey::select_location()
{
    return cached(u"journey_select_location");
}
QString LocalizedString::Journey::depart_at()
{
    return cached(u"journey_depart_at");
}
QString LocalizedString::Journey::arrive_by()
{
    return cached(u"journey_arrive_by");
}
QString LocalizedString::Journey::none_available()
{
    return cached(u"journey_none_available");
}
QString LocalizedString::Journey::search_criteria_not_met()
{
    return cached(u"journey_search_criteria_not_met");
}
QString LocalizedString::Journey::take_the()
{
    return cached(u"journey_take_the");
}
QString LocalizedString::Journey::arrive()
{
    return cached(u"journey_arrive");
}

QString LocalizedString::JourneyType::walk()
{
    return cached(u"journey_type_walk");
}
QString LocalizedString::JourneyType::cycle()
{
    return cached(u"journey_type_cycle");
}
QString LocalizedString::JourneyType::drive()
{
    return cached(u"journey_type_drive");
}
QString LocalizedString::JourneyType::train()
{
    return cachedCount(u"trains", 1);
}
QString LocalizedString::JourneyType::tram()
{
    return cachedCount(u"trams", 1);
}
QString LocalizedString::JourneyType::bus()
{
    return cachedCount(u"buses", 1);
}
QString LocalizedString::JourneyType::ferry()
{
    return cachedCount(u"ferries", 1);
}

QString LocalizedString::Disruptions::alerts()
{
    return cached(u"disruption_alerts");
}
QString LocalizedString::Disruptions::disruption_alerts()
{
    return cached(u"disruption_disruption_alerts");
}
QString LocalizedString::Disruptions::station_alerts()
{
    return cached(u"disruption_station_alert");
}
QString LocalizedString::Disruptions::stop_alerts()
{
    return cached(u"disruption_stop_alert");
}
QString LocalizedString::Disruptions::possible_delays()
{
    return cached(u"disruption_possible_delays");
}
QString LocalizedString::Disruptions::learn_more()
{
    return cached(u"disruption_learn_more");
}

QString LocalizedString::Map::BikeLegend::title()
{
    return cached(u"map_bikeLegend_title");
}
QString LocalizedString::Map::BikeLegend::title1()
{
    return cached(u"map_bikeLegend_title1");
}
QString LocalizedString::Map::BikeLegend::title2()
{
    return cached(u"map_bikeLegend_title2");
}
QString LocalizedString::Map::BikeLegend::title3()
{
    return cached(u"map_bikeLegend_title3");
}
QString LocalizedString::Map::BikeLegend::title4()
{
    return cached(u"map_bikeLegend_title4");
}
QString LocalizedString::Map::BikeLegend::desc1()
{
    return cached(u"map_bikeLegend_desc1");
}
QString LocalizedString::Map::BikeLegend::desc2()
{
    return cached(u"map_bikeLegend_desc2");
}
QString LocalizedString::Map::BikeLegend::desc3()
{
    return cached(u"map_bikeLegend_desc3");
}
QString LocalizedString::Map::BikeLegend::desc4()
{
    return cached(u"map_bikeLegend_desc4");
}
QString LocalizedString::Map::ParkingLegend::title()
{
    return cached(u"map_parkingLegend_title");
}
QString LocalizedString::Map::ParkingLegend::subTitle()
{
    return cached(u"map_parkingLegend_subtitle");
}
QString LocalizedString::Map::ParkingLegend::subTitleOff()
{
    return cached(u"map_parkingLegend_off_street_title");
}
QString LocalizedString::Map::ParkingLegend::Offlts1()
{
    return cached(u"map_parkingLegend_off_street_lts1");
}
QString LocalizedString::Map::ParkingLegend::Offlts3()
{
    return cached(u"map_parkingLegend_off_street_lts3");
}
QString LocalizedString::Map::ParkingLegend::Offlts4()
{
    return cached(u"map_parkingLegend_off_street_lts4");
}
QString LocalizedString::Map::ParkingLegend::subTitleOn()
{
    return cached(u"map_parkingLegend_on_street_title");
}
QString LocalizedString::Map::ParkingLegend::Onlts1()
{
    return cached(u"map_parkingLegend_on_street_lts1");
}
QString LocalizedString::Map::ParkingLegend::Onlts2()
{
    return cached(u"map_parkingLegend_on_street_lts2");
}
QString LocalizedString::Map::ParkingLegend::Onlts3()
{
    return cached(u"map_parkingLegend_on_street_lts3");
}
QString LocalizedString::Map::PublicTransportLegend::public_transport()
{
    return cached(u"public_transport");
}
QString LocalizedString::Map::PublicTransportLegend::train_stations()
{
    return cached(u"train_stations");
}
QString LocalizedString::Map::PublicTransportLegend::tram_stops()
{
    return cached(u"tram_stops");
}
QString LocalizedString::Map::PublicTransportLegend::bus_stops()
{
    return cached(u"bus_stops");
}
QString LocalizedString::Map::PublicTransportLegend::night_network_services()
{
    return cached(u"night_network_services");
}
QString LocalizedString::Map::PublicTransportLegend::regional_train_coach()
{
    return cached(u"regional_train_coach");
}
QString LocalizedString::Map::PublicTransportLegend::ferry_wharves()
{
    return cached(u"ferry_wharves");
}
QString LocalizedString::Map::FilterPOI::cycling()
{
    return cached(u"filter_cycling_routes");
}
QString LocalizedString::Map::FilterPOI::parking()
{
    return cached(u"filter_parking");
}
QString LocalizedString::Map::FilterPOI::petrol()
{
    return cached(u"filter_petrol");
}
QString LocalizedString::Map::FilterPOI::public_transport()
{
    return cached(u"filter_public_transport");
}
QString LocalizedString::Map::Parking::unit_price()
{
    return cached(u"unit_price");
}
QString LocalizedString::Map::ParkingFilter::parking_default()
{
    return cached(u"parking_default");
}
QString LocalizedString::Map::ParkingFilter::parking_price()
{
    return cached(u"parking_price");
}
QString LocalizedString::Map::ParkingFilter::parking_distance()
{
    return cached(u"parking_distance");
}
QString LocalizedString::Map::ParkingFilter::parking_parking_type()
{
    return cached(u"parking_parking_type");
}
QString LocalizedString::Map::ParkingFilter::parking_off_street()
{
    return cached(u"parking_off_street");
}
QString LocalizedString::Map::ParkingFilter::parking_on_street()
{
    return cached(u"parking_on_street");
}
QString LocalizedString::Map::ParkingFilter::parking_entry_height()
{
    return cached(u"parking_entry_height");
}
QString LocalizedString::Map::ParkingFilter::parking_apply()
{
    return cached(u"parking_apply");
}
QString LocalizedString::Map::ParkingFilter::parking_any()
{
    return cached(u"parking_filter_any");
}
QString LocalizedString::Map::FilterTransport::all()
{
    return cached(u"all");
}
QString LocalizedString::Map::FilterTransport::public_trans()
{
    return cached(u"public_trans");
}
QString LocalizedString::Map::FilterTransport::bike()
{
    return cached(u"bike");
}
QString LocalizedString::Map::FilterTransport::car()
{
    return cached(u"drive");
}
QString LocalizedString::Map::FilterTransport::walk()
{
    return cached(u"walk");
}
QString LocalizedString::Map::SortType::sort_by_fastest()
{
    return cached(u"sort_by_fastest");
}
QString LocalizedString::Map::SortType::sort_by_safest()
{
    return cached(u"sort_by_safest");
}
QString LocalizedString::Map::SortType::sort_by_least_effort()
{
    return cached(u"sort_by_least_effort");
}
QString LocalizedString::Map::SortType::btn_cancel()
{
    return cached(u"btn_cancel");
}
QString LocalizedString::Map::SortType::btn_apply()
{
    return cached(u"btn_apply");
}
QString LocalizedString::Map::SortType::sort_by()
{
    return cached(u"sort_by");
}
QString LocalizedString::Map::RouteCondition::driving_condition_least_congested()
{
    return cached(u"driving_condition_least_congested");
}
QString LocalizedString::Map::RouteCondition::driving_condition_least_effort()
{
    return cached(u"driving_condition_least_effort");
}
QString LocalizedString::Map::RouteCondition::driving_condition_fastest()
{
    return cached(u"driving_condition_fastest");
}
QString LocalizedString::Map::FindingOnMap::choose_on_map()
{
    return cached(u"choose_on_map");
}
QString LocalizedString::Map::FindingOnMap::long_press_to_drop_pin()
{
    return cached(u"long_press_to_drop_pin");
}
QString LocalizedString::Map::FindingOnMap::dropped_pin()
{
    return cached(u"dropped_pin");
}
QString LocalizedString::Map::FindingOnMap::unknown_location_pin()
{
    return cached(u"unknown_location_pin");
}

QString LocalizedString::ParkingDetail::title_contact_details()
{
    return cached(u"title_contact_details");
}
QString LocalizedString::ParkingDetail::title_rates()
{
    return cached(u"title_rates");
}
QString LocalizedString::ParkingDetail::distance_from_dest()
{
    return cached(u"distance_from_dest");
}
QString LocalizedString::ParkingDetail::distance_from_user_location()
{
    return cached(u"distance_from_user_location");
}
QString LocalizedString::ParkingDetail::current_location()
{
    return cached(u"current_location");
}
QString LocalizedString::ParkingDetail::title_less()
{
    return cached(u"title_less");
}
QString LocalizedString::ParkingDetail::title_free()
{
    return cached(u"title_free");
}
QString LocalizedString::ParkingDetail::parking_detail_route()
{
    return cached(u"parking_detail_route");
}
QString LocalizedString::ParkingDetail::parking_detail_view_more()
{
    return cached(u"parking_detail_view_more");
}
QString LocalizedString::ParkingDetail::parking_detail_good_to_know()
{
    return cached(u"parking_detail_good_to_know");
}
QString LocalizedString::ParkingDetail::parking_detail_availability()
{
    return cached(u"parking_detail_availability");
}
QString LocalizedString::ParkingDetail::parking_detail_restrictions()
{
    return cached(u"parking_detail_restrictions");
}
QString LocalizedString::ParkingDetail::parking_time_not_available()
{
    return cached(u"parking_time_not_available");
}
QString LocalizedString::ParkingDetail::entry_height()
{
    return cached(u"entry_height");
}
QString LocalizedString::ParkingDetail::last_updated_information()
{
    return cached(u"last_updated_information");
}
QString LocalizedString::ParkingDetail::call()
{
    return cached(u"call");
}
QString LocalizedString::ParkingDetail::book_now()
{
    return cached(u"book_now");
}
QString LocalizedString::ParkingDetail::extra_changes_may_apply()
{
    return cached(u"extra_changes_may_apply");
}
QString LocalizedString::ParkingDetail::on_street_your_rate()
{
    return cached(u"on_street_your_rate");
}
QString LocalizedString::ParkingDetail::off_street_your_rate()
{
    return cached(u"off_street_your_rate");
}
QString LocalizedString::ParkingDetail::edit_time()
{
    return cached(u"edit_time");
}
QString LocalizedString::ParkingDetail::total_txt()
{
    return cached(u"total_txt");
}
QString LocalizedString::ParkingDetail::closes_soon()
{
    return cached(u"closes_soon");
}
QString LocalizedString::ParkingDetail::open()
{
    return cached(u"open");
}
QString LocalizedString::ParkingDetail::closed()
{
    return cached(u"closed");
}

QString LocalizedString::ParkingTime::oneHrFromNow()
{
    return cached(u"parking_time_one_hrs");
}
QString LocalizedString::ParkingTime::twoHrsFromNow()
{
    return cached(u"parking_time_two_hrs");
}
QString LocalizedString::ParkingTime::threeHrsFromNow()
{
    return cached(u"parking_time_three_hrs");
}
QString LocalizedString::ParkingTime::fourHrsFromNow()
{
    return cached(u"parking_time_four_hrs");
}
QString LocalizedString::ParkingTime::allDay()
{
    return cached(u"parking_time_allday");
}
QString LocalizedString::ParkingTime::setTimesDay()
{
    return cached(u"parking_time_set_timesday");
}
QString LocalizedString::ParkingTime::btn_cancel()
{
    return cached(u"btn_cancel");
}

QString LocalizedString::Settings::title_about()
{
    return cached(u"settings_title_about");
}
QString LocalizedString::Settings::terms()
{
    return cached(u"settings_terms");
}
QString LocalizedString::Settings::privacy()
{
    return cached(u"settings_privacy");
}
QString LocalizedString::Settings::faq()
{
    return cached(u"settings_faq");
}
QString LocalizedString::Settings::reportABug()
{
    return cached(u"settings_report_a_bug");
}
QString LocalizedString::Settings::title_account()
{
    return cached(u"settings_title_account");
}
QString LocalizedString::Settings::signin_incentive()
{
    return cached(u"settings_signin_incentive");
}
QString LocalizedString::Settings::signin_incentive_logged_in()
{
    return cached(u"settings_signin_incentive_logged_in");
}
QString LocalizedString::Settings::title_version()
{
    return cached(u"settings_title_version");
}
QString LocalizedString::Settings::log_out()
{
    return cached(u"settings_log_out");
}
QString LocalizedString::Settings::deactivate_account()
{
    return cached(u"settings_deactivate_account");
}
QString LocalizedString::Settings::delete_account()
{
    return cached(u"settings_delete_btn_title");
}
QString LocalizedString::Settings::device_info_id()
{
    return cached(u"settings_device_info_id");
}
QString LocalizedString::Settings::deactivate_account_email_subject()
{
    return cached(u"settings_deactivate_account_email_subject");
}
QString LocalizedString::Settings::deactivate_account_email_body()
{
    return cached(u"settings_deactivate_account_email_body");
}
QString LocalizedString::Settings::log_out_alert_title()
{
    return cached(u"settings_log_out_alert_title");
}
QString LocalizedString::Settings::log_out_alert_message()
{
    return cached(u"settings_log_out_alert_message");
}
QString LocalizedString::Settings::log_out_alert_confirm()
{
    return cached(u"settings_log_out_alert_confirm");
}
QString LocalizedString::Settings::contact_support_alert_title()
{
    return cached(u"settings_contact_support_alert_title");
}
QString LocalizedString::Settings::deactivate_account_info_title()
{
    return cached(u"settings_deactivate_account_info_title");
}

QString LocalizedString::SignIn::sign_in_with_mobile()
{
    return cached(u"sign_in_sign_in_with_mobile");
}
QString LocalizedString::SignIn::verification_code()
{
    return cached(u"sign_in_verification_code");
}
QString LocalizedString::SignIn::enter_phone_number()
{
    return cached(u"sign_in_enter_phone_number");
}
QString LocalizedString::SignIn::enter_code()
{
    return cached(u"sign_in_enter_code");
}
QString LocalizedString::SignIn::mobile_number()
{
    return cached(u"sign_in_mobile_number");
}
QString LocalizedString::SignIn::validating_mobile_number()
{
    return cached(u"sign_in_validating_mobile_number");
}
QString LocalizedString::SignIn::validating_code()
{
    return cached(u"sign_in_validating_code");
}
QString LocalizedString::SignIn::did_not_receive_code()
{
    return cached(u"sign_in_did_not_receive_code");
}
QString LocalizedString::SignIn::re_enter_mobile()
{
    return cached(u"sign_in_re_enter_mobile");
}
QString LocalizedString::SignIn::verify_code()
{
    return cached(u"sign_in_verify_code");
}
QString LocalizedString::SignIn::sign_in_failed_error_title()
{
    return cached(u"sign_in_failed_error_title");
}
QString LocalizedString::SignIn::phone_number_info_alert_title()
{
    return cached(u"sign_in_phone_number_info_alert_title");
}
QString LocalizedString::SignIn::phone_number_info_alert_message()
{
    return cached(u"sign_in_phone_number_info_alert_message");
}

QString LocalizedString::SignUp::create_an_account()
{
    return cached(u"sign_up_create_an_account");
}
QString LocalizedString::SignUp::sign_up_account_extra_info()
{
    return cached(u"sign_up_account_extra_info");
}
QString LocalizedString::SignUp::full_name()
{
    return cached(u"sign_up_full_name");
}
QString LocalizedString::SignUp::email()
{
    return cached(u"sign_up_email");
}
QString LocalizedString::SignUp::marketing_consent()
{
    return cached(u"sign_up_marketing_consent");
}
QString LocalizedString::SignUp::marketing_consent_click_to_view()
{
    return cached(u"sign_up_marketing_consent_click_to_view");
}
QString LocalizedString::SignUp::marketing_consent_privacy_notice()
{
    return cached(u"sign_up_marketing_consent_privacy_notice");
}
QString LocalizedString::SignUp::create_account()
{
    return cached(u"sign_up_create_account");
}
QString LocalizedString::SignUp::creating_account()
{
    return cached(u"sign_up_creating_account");
}
QString LocalizedString::SignUp::invalid_email()
{
    return cached(u"sign_up_invalid_email");
}
QString LocalizedString::SignUp::invalid_full_name()
{
    return cached(u"sign_up_invalid_full_name");
}
QString LocalizedString::SignUp::cancel_alert_title()
{
    return cached(u"sign_up_cancel_alert_title");
}
QString LocalizedString::SignUp::cancel_alert_message()
{
    return cached(u"sign_up_cancel_alert_message");
}

QString LocalizedString::SignInRequired::offers_title()
{
    return cached(u"sign_in_required_offers_title");
}
QString LocalizedString::SignInRequired::offers_message()
{
    return cached(u"sign_in_required_offers_message");
}
QString LocalizedString::SignInRequired::sign_in()
{
    return cached(u"sign_in_required_sign_in");
}

QString LocalizedString::Dashboard::link_petrol()
{
    return cached(u"dashboard_link_petrol");
}
QString LocalizedString::Dashboard::link_offers()
{
    return cached(u"dashboard_link_offers");
}
QString LocalizedString::Dashboard::link_myki()
{
    return cached(u"dashboard_link_myki");
}
QString LocalizedString::Dashboard::explore_section_title()
{
    return cached(u"explore_section_title");
}

QString LocalizedString::UpdateAlert::title()
{
    return cached(u"dialog_title_force_update");
}
QString LocalizedString::UpdateAlert::message()
{
    return cached(u"dialog_message_force_update");
}
QString LocalizedString::UpdateAlert::action()
{
    return cached(u"btn_store");
}

QString LocalizedString::JourneyPreview::journey_start_turn_by_turn()
{
    return cached(u"journey_start_turn_by_turn");
}
QString LocalizedString::JourneyPreview::start_on()
{
    return cached(u"start_on");
}
QString LocalizedString::JourneyPreview::arrive()
{
    return cached(u"arrive");
}
QString LocalizedString::JourneyPreview::meters()
{
    return cached(u"meters");
}
QString LocalizedString::JourneyPreview::route_elevation()
{
    return cached(u"Route_elevation");
}

QString LocalizedString::TbTNavigation::turnbyturn_arrived()
{
    return cached(u"turnbyturn_arrived");
}
QString LocalizedString::TbTNavigation::turnbyturn_end()
{
    return cached(u"turnbyturn_end");
}
QString LocalizedString::TbTNavigation::remain_time_unit_hour()
{
    return cached(u"remain_time_unit_hour");
}
QString LocalizedString::TbTNavigation::remain_time_unit_minute()
{
    return cached(u"remain_time_unit_minute");
}
QString LocalizedString::TbTNavigation::unit_km()
{
    return cached(u"unit_km");
}
QString LocalizedString::TbTNavigation::unit_m()
{
    return cached(u"unit_m");
}
QString LocalizedString::TbTNavigation::rerouting()
{
    return cached(u"rerouting");
}

QString LocalizedString::EndOfTripFeedback::end_of_trip_title()
{
    return cached(u"end_of_trip_title");
}
QString LocalizedString::EndOfTripFeedback::end_of_trip_message()
{
    return cached(u"end_of_trip_message");
}
QString LocalizedString::EndOfTripFeedback::end_of_trip_rate_bad()
{
    return cached(u"end_of_trip_rate_bad");
}
QString LocalizedString::EndOfTripFeedback::end_of_trip_rate_fine()
{
    return cached(u"end_of_trip_rate_fine");
}
QString LocalizedString::EndOfTripFeedback::end_of_trip_rate_perfect()
{
    return cached(u"end_of_trip_rate_perfect");
}
QString LocalizedString::EndOfTripFeedback::end_of_trip_btn_submit()
{
    return cached(u"end_of_trip_btn_submit");
}
QString LocalizedString::EndOfTripFeedback::end_of_trip_submission_title()
{
    return cached(u"end_of_trip_submission_title");
}
QString LocalizedString::EndOfTripFeedback::end_of_trip_submission_message()
{
    return cached(u"end_of_trip_submission_message");
}
QString LocalizedString::EndOfTripFeedback::end_of_trip_submission_reason_other_placeholder()
{
    return cached(u"end_of_trip_submission_reason_other_placeholder");
}
QString LocalizedString::EndOfTripFeedback::end_of_trip_thankyou_title()
{
    return cached(u"end_of_trip_thankyou_title");
}
QString LocalizedString::EndOfTripFeedback::end_of_trip_thankyou_message()
{
    return cached(u"end_of_trip_thankyou_message");
}

QString LocalizedString::Favourite::add_favourite()
{
    return cached(u"add_favourite");
}
QString LocalizedString::Favourite::all_lines()
{
    return cached(u"all_lines");
}
QString LocalizedString::Favourite::favourite_routes()
{
    return cached(u"favourite_routes");
}
QString LocalizedString::Favourite::default_favorite_place_title()
{
    return cached(u"default_favorite_place_title");
}
QString LocalizedString::Favourite::default_favorite_stop_title()
{
    return cached(u"default_favorite_stop_title");
}
QString LocalizedString::Favourite::nickname()
{
    return cached(u"nickname");
}
QString LocalizedString::Favourite::nickname_placeholder()
{
    return cached(u"nickname_placeholder");
}
QString LocalizedString::Favourite::fav_type_other_address()
{
    return cached(u"fav_type_other_address");
}
QString LocalizedString::Favourite::fav_type_public_transport()
{
    return cached(u"fav_type_public_transport");
}
QString LocalizedString::Favourite::fav_type_home()
{
    return cached(u"fav_type_home");
}
QString LocalizedString::Favourite::fav_type_work()
{
    return cached(u"fav_type_work");
}
QString LocalizedString::Favourite::fav_type_school()
{
    return cached(u"fav_type_school");
}
QString LocalizedString::Favourite::add_to_favourites_btn()
{
    return cached(u"add_to_favourites_btn");
}
QString LocalizedString::Favourite::edit_favourites_btn()
{
    return cached(u"edit_favourites_btn");
}
QString LocalizedString::Favourite::delete_favourite_btn()
{
    return cached(u"delete_favourite_btn");
}
QString LocalizedString::Favourite::select_lines_str()
{
    return cached(u"select_lines_str");
}
QString LocalizedString::Favourite::pt_selecting_instructions()
{
    return cached(u"pt_selecting_instructions");
}

QString LocalizedString::NewParking::on_street_viewed_map_only()
{
    return cached(u"on_street_viewed_map_only");
}
QString LocalizedString::NewParking::no_parking_result_in_this_area()
{
    return cached(u"no_parking_result_in_this_area");
}
QString LocalizedString::NewParking::time_picker_arriving()
{
    return cached(u"time_picker_arriving");
}
QString LocalizedString::NewParking::time_picker_leaving()
{
    return cached(u"time_picker_leaving");
}
QString LocalizedString::NewParking::nearby_parking_zooming()
{
    return cached(u"nearby_parking_zooming");
}
QString LocalizedString::NewParking::nearby_parking_to_view_parking_areas()
{
    return cached(u"nearby_parking_to_view_parking_areas");
}
QString LocalizedString::NewParking::sorted_by_distance()
{
    return cached(u"sorted_by_distance");
}
QString LocalizedString::NewParking::sorted_by_price()
{
    return cached(u"sorted_by_price");
}
QString LocalizedString::NewParking::moving_from_current_location()
{
    return cached(u"moving_from_current_location");
}
QString LocalizedString::NewParking::unit_day_text()
{
    return cached(u"unit_day_text");
}
QString LocalizedString::NewParking::unit_hour_text()
{
    return cached(u"unit_hour_text");
}
QString LocalizedString::NewParking::unit_min_text()
{
    return cached(u"unit_min_text");
}
QString LocalizedString::NewParking::not_any_info_text()
{
    return cached(u"not_any_info_text");
}
QString LocalizedString::NewParking::not_any_cost_info_text()
{
    return cached(u"not_any_cost_info_text");
}
QString LocalizedString::NewParking::day_in_week_monday()
{
    return cached(u"day_in_week_monday");
}
QString LocalizedString::NewParking::day_in_week_tuesday()
{
    return cached(u"day_in_week_tuesday");
}
QString LocalizedString::NewParking::day_in_week_wednesday()
{
    return cached(u"day_in_week_wednesday");
}
QString LocalizedString::NewParking::day_in_week_thursday()
{
    return cached(u"day_in_week_thursday");
}
QString LocalizedString::NewParking::day_in_week_friday()
{
    return cached(u"day_in_week_friday");
}
QString LocalizedString::NewParking::day_in_week_saturday()
{
    return cached(u"day_in_week_saturday");
}
QString LocalizedString::NewParking::day_in_week_sunday()
{
    return cached(u"day_in_week_sunday");
}
QString LocalizedString::NewParking::day_in_week_public_holiday()
{
    return cached(u"day_in_week_public_holiday");
}
QString LocalizedString::NewParking::day_in_week_other()
{
    return cached(u"day_in_week_other");
}

} // namespace kit
