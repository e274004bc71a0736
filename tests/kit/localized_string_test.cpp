#include "kit/localized_string.h"

#include "platform/string_table.h"

#include "qt_printers.h"
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using kit::LocalizedString;

namespace {

using Entry = platform::StringTable::Entry;

class LocalizedStringTest : public ::testing::Test {
protected:
    void install(QHash<QString, Entry> table)
    {
        platform::StringTable::install(std::move(table));
        LocalizedString::resetCacheForTesting();
    }
    void TearDown() override
    {
        platform::StringTable::install({});
        LocalizedString::resetCacheForTesting();
    }
};

TEST_F(LocalizedStringTest, MissingKeyReadsTheMarkedKey)
{
    install({});
    EXPECT_EQ(LocalizedString::Shared::close(), QStringLiteral("[LOC_ERR] shared_close"));
    EXPECT_EQ(LocalizedString::Error::API::bad_data(), QStringLiteral("[LOC_ERR] error_api_bad_data"));
    EXPECT_EQ(LocalizedString::text(QStringLiteral("shared_mins")), QStringLiteral("[LOC_ERR] shared_mins"));
}

TEST_F(LocalizedStringTest, MembersAreReadOnceAndKept)
{
    install({{QStringLiteral("shared_close"), Entry{QStringLiteral("Close"), {}, false}}});
    EXPECT_EQ(LocalizedString::Shared::close(), QStringLiteral("Close"));
    // A later change of the table (a new language) shows at the next launch only.
    platform::StringTable::install(
        {{QStringLiteral("shared_close"), Entry{QStringLiteral("Schließen"), {}, false}}});
    EXPECT_EQ(LocalizedString::Shared::close(), QStringLiteral("Close"));
    EXPECT_EQ(LocalizedString::text(QStringLiteral("shared_close")), QStringLiteral("Schließen"));
}

TEST_F(LocalizedStringTest, AliasesAndSharedKeysReadTheSameEntry)
{
    install({
        {QStringLiteral("shared_to"), Entry{QStringLiteral("to"), {}, false}},
        {QStringLiteral("shared_from"), Entry{QStringLiteral("from"), {}, false}},
        {QStringLiteral("shared_or"), Entry{QStringLiteral("or"), {}, false}},
        {QStringLiteral("shared_and"), Entry{QStringLiteral("and"), {}, false}},
        {QStringLiteral("btn_cancel"), Entry{QStringLiteral("Cancel"), {}, false}},
    });
    EXPECT_EQ(LocalizedString::Journey::to(), LocalizedString::Shared::to());
    EXPECT_EQ(LocalizedString::Journey::from(), QStringLiteral("from"));
    EXPECT_EQ(LocalizedString::UserOnboarding::or_(), QStringLiteral("or"));
    EXPECT_EQ(LocalizedString::UserOnboarding::and_(), QStringLiteral("and"));
    EXPECT_EQ(LocalizedString::Map::SortType::btn_cancel(), QStringLiteral("Cancel"));
    EXPECT_EQ(LocalizedString::ParkingTime::btn_cancel(), QStringLiteral("Cancel"));
}

TEST_F(LocalizedStringTest, PageCountFillsNumbersAsTexts)
{
    install({{QStringLiteral("onboarding_page_count"), Entry{QStringLiteral("%@ / %@"), {}, false}}});
    EXPECT_EQ(LocalizedString::Walkthrough::page_count(3, 5), QStringLiteral("3 / 5"));
    install({{QStringLiteral("onboarding_page_count"),
              Entry{QStringLiteral("%2$@ pages, page %1$@"), {}, false}}});
    EXPECT_EQ(LocalizedString::Walkthrough::page_count(3, 5), QStringLiteral("5 pages, page 3"));
    install({});
    EXPECT_EQ(LocalizedString::Walkthrough::page_count(3, 5),
              QStringLiteral("[LOC_ERR] onboarding_page_count"));
}

TEST_F(LocalizedStringTest, CountFormatChoosesThePluralForm)
{
    install({{QStringLiteral("ride_stops"),
              Entry{QStringLiteral("Ride %d stops"), QStringLiteral("Ride %d stop"), true}},
             {QStringLiteral("trains"), Entry{QStringLiteral("trains"), QStringLiteral("train"), true}}});
    EXPECT_EQ(LocalizedString::countFormat(QStringLiteral("ride_stops"), 1), QStringLiteral("Ride 1 stop"));
    EXPECT_EQ(LocalizedString::countFormat(QStringLiteral("ride_stops"), 4), QStringLiteral("Ride 4 stops"));
    EXPECT_EQ(LocalizedString::countFormat(QStringLiteral("trains"), 2), QStringLiteral("trains"));
    EXPECT_EQ(LocalizedString::JourneyType::train(), QStringLiteral("train"));
}

// The app's own table: every member has wording, and the texts that callers fill have the
// placeholders the callers pass.
class BundledTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile file(QString::fromLatin1(platform::StringTable::resourcePath));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray json = file.readAll();
        m_object = QJsonDocument::fromJson(json).object();
        ASSERT_TRUE(platform::StringTable::loadJson(json));
        LocalizedString::resetCacheForTesting();
    }
    void TearDown() override
    {
        platform::StringTable::install({});
        LocalizedString::resetCacheForTesting();
    }
    QJsonObject m_object;
};

TEST_F(BundledTable, EveryMemberHasWording)
{
    struct Member {
        const char* name;
        QString (*read)();
    };
    const Member members[] = {
        {"Shared.close", &LocalizedString::Shared::close},
        {"Shared.cancel", &LocalizedString::Shared::cancel},
        {"Shared.done", &LocalizedString::Shared::done},
        {"Shared.back", &LocalizedString::Shared::back},
        {"Shared.to", &LocalizedString::Shared::to},
        {"Shared.from", &LocalizedString::Shared::from},
        {"Shared.and", &LocalizedString::Shared::and_},
        {"Shared.or", &LocalizedString::Shared::or_},
        {"Shared.retry", &LocalizedString::Shared::retry},
        {"Shared.now", &LocalizedString::Shared::now},
        {"Shared.ago", &LocalizedString::Shared::ago},
        {"Shared.then", &LocalizedString::Shared::then},
        {"Shared.route", &LocalizedString::Shared::route},
        {"Shared.continue", &LocalizedString::Shared::continue_},
        {"Shared.ok", &LocalizedString::Shared::ok},
        {"Shared.for", &LocalizedString::Shared::for_},
        {"Shared.yes", &LocalizedString::Shared::yes},
        {"Shared.no", &LocalizedString::Shared::no},
        {"Error.generic_message", &LocalizedString::Error::generic_message},
        {"Error.alert_generic_title", &LocalizedString::Error::alert_generic_title},
        {"Error.alert_generic_message", &LocalizedString::Error::alert_generic_message},
        {"Error.location_title", &LocalizedString::Error::location_title},
        {"Error.location_message", &LocalizedString::Error::location_message},
        {"Error.location_permission", &LocalizedString::Error::location_permission},
        {"Error.poi_api_timeout", &LocalizedString::Error::poi_api_timeout},
        {"Error.poi_api_error", &LocalizedString::Error::poi_api_error},
        {"Error.poi_action_title", &LocalizedString::Error::poi_action_title},
        {"Error.search_failure_heading", &LocalizedString::Error::search_failure_heading},
        {"Error.search_failure_subtitle", &LocalizedString::Error::search_failure_subtitle},
        {"Error.map_loading", &LocalizedString::Error::map_loading},
        {"Error.no_network_detected_heading", &LocalizedString::Error::no_network_detected_heading},
        {"Error.no_network_detected_subtittle", &LocalizedString::Error::no_network_detected_subtittle},
        {"Error.rerouting_failed_heading", &LocalizedString::Error::rerouting_failed_heading},
        {"Error.rerouting_failed_subtitle", &LocalizedString::Error::rerouting_failed_subtitle},
        {"Error.API.bad_response", &LocalizedString::Error::API::bad_response},
        {"Error.API.bad_data", &LocalizedString::Error::API::bad_data},
        {"Error.API.status_code", &LocalizedString::Error::API::status_code},
        {"Error.API.invalid_url", &LocalizedString::Error::API::invalid_url},
        {"Error.API.unauthorized", &LocalizedString::Error::API::unauthorized},
        {"Accessibility.search", &LocalizedString::Accessibility::search},
        {"Accessibility.clear_search", &LocalizedString::Accessibility::clear_search},
        {"Accessibility.distance_away", &LocalizedString::Accessibility::distance_away},
        {"Accessibility.selected_poi", &LocalizedString::Accessibility::selected_poi},
        {"Accessibility.selected", &LocalizedString::Accessibility::selected},
        {"Accessibility.filter", &LocalizedString::Accessibility::filter},
        {"Accessibility.swap_from_to", &LocalizedString::Accessibility::swap_from_to},
        {"Accessibility.reposition_location", &LocalizedString::Accessibility::reposition_location},
        {"Accessibility.cycle_map_legend", &LocalizedString::Accessibility::cycle_map_legend},
        {"TabBar.journey_planner", &LocalizedString::TabBar::journey_planner},
        {"TabBar.settings", &LocalizedString::TabBar::settings},
        {"TransportType.accessibility_train_station",
         &LocalizedString::TransportType::accessibility_train_station},
        {"TransportType.accessibility_tram_stop", &LocalizedString::TransportType::accessibility_tram_stop},
        {"TransportType.accessibility_bus_stop", &LocalizedString::TransportType::accessibility_bus_stop},
        {"TransportType.accessibility_on_street", &LocalizedString::TransportType::accessibility_on_street},
        {"TransportType.accessibility_off_street", &LocalizedString::TransportType::accessibility_off_street},
        {"TransportType.accessibility_ferry_stop", &LocalizedString::TransportType::accessibility_ferry_stop},
        {"TransportType.accessibility_night_bus_stop",
         &LocalizedString::TransportType::accessibility_night_bus_stop},
        {"TransportType.accessibility_vline_station",
         &LocalizedString::TransportType::accessibility_vline_station},
        {"TransportType.title_parking_not_provided",
         &LocalizedString::TransportType::title_parking_not_provided},
        {"TransportType.title_parking_parking_full",
         &LocalizedString::TransportType::title_parking_parking_full},
        {"TransportType.title_parking_parking_price",
         &LocalizedString::TransportType::title_parking_parking_price},
        {"TransportType.title_parking_parking_price_space",
         &LocalizedString::TransportType::title_parking_parking_price_space},
        {"Walkthrough.page_1_1", &LocalizedString::Walkthrough::page_1_1},
        {"Walkthrough.page_1_2", &LocalizedString::Walkthrough::page_1_2},
        {"Walkthrough.page_1_3", &LocalizedString::Walkthrough::page_1_3},
        {"Walkthrough.page_2_1", &LocalizedString::Walkthrough::page_2_1},
        {"Walkthrough.page_2_2", &LocalizedString::Walkthrough::page_2_2},
        {"Walkthrough.page_3_1", &LocalizedString::Walkthrough::page_3_1},
        {"Walkthrough.page_3_2", &LocalizedString::Walkthrough::page_3_2},
        {"Walkthrough.skip", &LocalizedString::Walkthrough::skip},
        {"Walkthrough.done", &LocalizedString::Walkthrough::done},
        {"UserOnboarding.title", &LocalizedString::UserOnboarding::title},
        {"UserOnboarding.title_2", &LocalizedString::UserOnboarding::title_2},
        {"UserOnboarding.guest", &LocalizedString::UserOnboarding::guest},
        {"UserOnboarding.or", &LocalizedString::UserOnboarding::or_},
        {"UserOnboarding.terms_agree", &LocalizedString::UserOnboarding::terms_agree},
        {"UserOnboarding.terms_of_use", &LocalizedString::UserOnboarding::terms_of_use},
        {"UserOnboarding.privacy_notice", &LocalizedString::UserOnboarding::privacy_notice},
        {"UserOnboarding.privacy_policy", &LocalizedString::UserOnboarding::privacy_policy},
        {"UserOnboarding.and", &LocalizedString::UserOnboarding::and_},
        {"Routes.show_all", &LocalizedString::Routes::show_all},
        {"Departure.departing_in", &LocalizedString::Departure::departing_in},
        {"Departure.departing_now", &LocalizedString::Departure::departing_now},
        {"Departure.departed", &LocalizedString::Departure::departed},
        {"Departure.scheduled_at", &LocalizedString::Departure::scheduled_at},
        {"Departure.none_available", &LocalizedString::Departure::none_available},
        {"Departure.early", &LocalizedString::Departure::early},
        {"Departure.delayed", &LocalizedString::Departure::delayed},
        {"Search.where_to", &LocalizedString::Search::where_to},
        {"Search.where_from", &LocalizedString::Search::where_from},
        {"Search.your_location", &LocalizedString::Search::your_location},
        {"Search.recent_searches", &LocalizedString::Search::recent_searches},
        {"Search.not_found_what_looking_for", &LocalizedString::Search::not_found_what_looking_for},
        {"Search.find_on_map", &LocalizedString::Search::find_on_map},
        {"Search.view_on_map", &LocalizedString::Search::view_on_map},
        {"Search.btn_clear_title", &LocalizedString::Search::btn_clear_title},
        {"Search.results", &LocalizedString::Search::results},
        {"Journey.to", &LocalizedString::Journey::to},
        {"Journey.from", &LocalizedString::Journey::from},
        {"Journey.select_location", &LocalizedString::Journey::select_location},
        {"Journey.depart_at", &LocalizedString::Journey::depart_at},
        {"Journey.arrive_by", &LocalizedString::Journey::arrive_by},
        {"Journey.none_available", &LocalizedString::Journey::none_available},
        {"Journey.search_criteria_not_met", &LocalizedString::Journey::search_criteria_not_met},
        {"Journey.take_the", &LocalizedString::Journey::take_the},
        {"Journey.arrive", &LocalizedString::Journey::arrive},
        {"JourneyType.walk", &LocalizedString::JourneyType::walk},
        {"JourneyType.cycle", &LocalizedString::JourneyType::cycle},
        {"JourneyType.drive", &LocalizedString::JourneyType::drive},
        {"JourneyType.train", &LocalizedString::JourneyType::train},
        {"JourneyType.tram", &LocalizedString::JourneyType::tram},
        {"JourneyType.bus", &LocalizedString::JourneyType::bus},
        {"JourneyType.ferry", &LocalizedString::JourneyType::ferry},
        {"Disruptions.alerts", &LocalizedString::Disruptions::alerts},
        {"Disruptions.disruption_alerts", &LocalizedString::Disruptions::disruption_alerts},
        {"Disruptions.station_alerts", &LocalizedString::Disruptions::station_alerts},
        {"Disruptions.stop_alerts", &LocalizedString::Disruptions::stop_alerts},
        {"Disruptions.possible_delays", &LocalizedString::Disruptions::possible_delays},
        {"Disruptions.learn_more", &LocalizedString::Disruptions::learn_more},
        {"Map.BikeLegend.title", &LocalizedString::Map::BikeLegend::title},
        {"Map.BikeLegend.title1", &LocalizedString::Map::BikeLegend::title1},
        {"Map.BikeLegend.title2", &LocalizedString::Map::BikeLegend::title2},
        {"Map.BikeLegend.title3", &LocalizedString::Map::BikeLegend::title3},
        {"Map.BikeLegend.title4", &LocalizedString::Map::BikeLegend::title4},
        {"Map.BikeLegend.desc1", &LocalizedString::Map::BikeLegend::desc1},
        {"Map.BikeLegend.desc2", &LocalizedString::Map::BikeLegend::desc2},
        {"Map.BikeLegend.desc3", &LocalizedString::Map::BikeLegend::desc3},
        {"Map.BikeLegend.desc4", &LocalizedString::Map::BikeLegend::desc4},
        {"Map.ParkingLegend.title", &LocalizedString::Map::ParkingLegend::title},
        {"Map.ParkingLegend.subTitle", &LocalizedString::Map::ParkingLegend::subTitle},
        {"Map.ParkingLegend.subTitleOff", &LocalizedString::Map::ParkingLegend::subTitleOff},
        {"Map.ParkingLegend.Offlts1", &LocalizedString::Map::ParkingLegend::Offlts1},
        {"Map.ParkingLegend.Offlts3", &LocalizedString::Map::ParkingLegend::Offlts3},
        {"Map.ParkingLegend.Offlts4", &LocalizedString::Map::ParkingLegend::Offlts4},
        {"Map.ParkingLegend.subTitleOn", &LocalizedString::Map::ParkingLegend::subTitleOn},
        {"Map.ParkingLegend.Onlts1", &LocalizedString::Map::ParkingLegend::Onlts1},
        {"Map.ParkingLegend.Onlts2", &LocalizedString::Map::ParkingLegend::Onlts2},
        {"Map.ParkingLegend.Onlts3", &LocalizedString::Map::ParkingLegend::Onlts3},
        {"Map.PublicTransportLegend.public_transport",
         &LocalizedString::Map::PublicTransportLegend::public_transport},
        {"Map.PublicTransportLegend.train_stations",
         &LocalizedString::Map::PublicTransportLegend::train_stations},
        {"Map.PublicTransportLegend.tram_stops", &LocalizedString::Map::PublicTransportLegend::tram_stops},
        {"Map.PublicTransportLegend.bus_stops", &LocalizedString::Map::PublicTransportLegend::bus_stops},
        {"Map.PublicTransportLegend.night_network_services",
         &LocalizedString::Map::PublicTransportLegend::night_network_services},
        {"Map.PublicTransportLegend.regional_train_coach",
         &LocalizedString::Map::PublicTransportLegend::regional_train_coach},
        {"Map.PublicTransportLegend.ferry_wharves",
         &LocalizedString::Map::PublicTransportLegend::ferry_wharves},
        {"Map.FilterPOI.cycling", &LocalizedString::Map::FilterPOI::cycling},
        {"Map.FilterPOI.parking", &LocalizedString::Map::FilterPOI::parking},
        {"Map.FilterPOI.petrol", &LocalizedString::Map::FilterPOI::petrol},
        {"Map.FilterPOI.public_transport", &LocalizedString::Map::FilterPOI::public_transport},
        {"Map.Parking.unit_price", &LocalizedString::Map::Parking::unit_price},
        {"Map.ParkingFilter.parking_default", &LocalizedString::Map::ParkingFilter::parking_default},
        {"Map.ParkingFilter.parking_price", &LocalizedString::Map::ParkingFilter::parking_price},
        {"Map.ParkingFilter.parking_distance", &LocalizedString::Map::ParkingFilter::parking_distance},
        {"Map.ParkingFilter.parking_parking_type",
         &LocalizedString::Map::ParkingFilter::parking_parking_type},
        {"Map.ParkingFilter.parking_off_street", &LocalizedString::Map::ParkingFilter::parking_off_street},
        {"Map.ParkingFilter.parking_on_street", &LocalizedString::Map::ParkingFilter::parking_on_street},
        {"Map.ParkingFilter.parking_entry_height",
         &LocalizedString::Map::ParkingFilter::parking_entry_height},
        {"Map.ParkingFilter.parking_apply", &LocalizedString::Map::ParkingFilter::parking_apply},
        {"Map.ParkingFilter.parking_any", &LocalizedString::Map::ParkingFilter::parking_any},
        {"Map.FilterTransport.all", &LocalizedString::Map::FilterTransport::all},
        {"Map.FilterTransport.public_trans", &LocalizedString::Map::FilterTransport::public_trans},
        {"Map.FilterTransport.bike", &LocalizedString::Map::FilterTransport::bike},
        {"Map.FilterTransport.car", &LocalizedString::Map::FilterTransport::car},
        {"Map.FilterTransport.walk", &LocalizedString::Map::FilterTransport::walk},
        {"Map.SortType.sort_by_fastest", &LocalizedString::Map::SortType::sort_by_fastest},
        {"Map.SortType.sort_by_safest", &LocalizedString::Map::SortType::sort_by_safest},
        {"Map.SortType.sort_by_least_effort", &LocalizedString::Map::SortType::sort_by_least_effort},
        {"Map.SortType.btn_cancel", &LocalizedString::Map::SortType::btn_cancel},
        {"Map.SortType.btn_apply", &LocalizedString::Map::SortType::btn_apply},
        {"Map.SortType.sort_by", &LocalizedString::Map::SortType::sort_by},
        {"Map.RouteCondition.driving_condition_least_congested",
         &LocalizedString::Map::RouteCondition::driving_condition_least_congested},
        {"Map.RouteCondition.driving_condition_least_effort",
         &LocalizedString::Map::RouteCondition::driving_condition_least_effort},
        {"Map.RouteCondition.driving_condition_fastest",
         &LocalizedString::Map::RouteCondition::driving_condition_fastest},
        {"Map.FindingOnMap.choose_on_map", &LocalizedString::Map::FindingOnMap::choose_on_map},
        {"Map.FindingOnMap.long_press_to_drop_pin",
         &LocalizedString::Map::FindingOnMap::long_press_to_drop_pin},
        {"Map.FindingOnMap.dropped_pin", &LocalizedString::Map::FindingOnMap::dropped_pin},
        {"Map.FindingOnMap.unknown_location_pin", &LocalizedString::Map::FindingOnMap::unknown_location_pin},
        {"ParkingDetail.title_contact_details", &LocalizedString::ParkingDetail::title_contact_details},
        {"ParkingDetail.title_rates", &LocalizedString::ParkingDetail::title_rates},
        {"ParkingDetail.distance_from_dest", &LocalizedString::ParkingDetail::distance_from_dest},
        {"ParkingDetail.distance_from_user_location",
         &LocalizedString::ParkingDetail::distance_from_user_location},
        {"ParkingDetail.current_location", &LocalizedString::ParkingDetail::current_location},
        {"ParkingDetail.title_less", &LocalizedString::ParkingDetail::title_less},
        {"ParkingDetail.title_free", &LocalizedString::ParkingDetail::title_free},
        {"ParkingDetail.parking_detail_route", &LocalizedString::ParkingDetail::parking_detail_route},
        {"ParkingDetail.parking_detail_view_more", &LocalizedString::ParkingDetail::parking_detail_view_more},
        {"ParkingDetail.parking_detail_good_to_know",
         &LocalizedString::ParkingDetail::parking_detail_good_to_know},
        {"ParkingDetail.parking_detail_availability",
         &LocalizedString::ParkingDetail::parking_detail_availability},
        {"ParkingDetail.parking_detail_restrictions",
         &LocalizedString::ParkingDetail::parking_detail_restrictions},
        {"ParkingDetail.parking_time_not_available",
         &LocalizedString::ParkingDetail::parking_time_not_available},
        {"ParkingDetail.entry_height", &LocalizedString::ParkingDetail::entry_height},
        {"ParkingDetail.last_updated_information", &LocalizedString::ParkingDetail::last_updated_information},
        {"ParkingDetail.call", &LocalizedString::ParkingDetail::call},
        {"ParkingDetail.book_now", &LocalizedString::ParkingDetail::book_now},
        {"ParkingDetail.extra_changes_may_apply", &LocalizedString::ParkingDetail::extra_changes_may_apply},
        {"ParkingDetail.on_street_your_rate", &LocalizedString::ParkingDetail::on_street_your_rate},
        {"ParkingDetail.off_street_your_rate", &LocalizedString::ParkingDetail::off_street_your_rate},
        {"ParkingDetail.edit_time", &LocalizedString::ParkingDetail::edit_time},
        {"ParkingDetail.total_txt", &LocalizedString::ParkingDetail::total_txt},
        {"ParkingDetail.closes_soon", &LocalizedString::ParkingDetail::closes_soon},
        {"ParkingDetail.open", &LocalizedString::ParkingDetail::open},
        {"ParkingDetail.closed", &LocalizedString::ParkingDetail::closed},
        {"ParkingTime.oneHrFromNow", &LocalizedString::ParkingTime::oneHrFromNow},
        {"ParkingTime.twoHrsFromNow", &LocalizedString::ParkingTime::twoHrsFromNow},
        {"ParkingTime.threeHrsFromNow", &LocalizedString::ParkingTime::threeHrsFromNow},
        {"ParkingTime.fourHrsFromNow", &LocalizedString::ParkingTime::fourHrsFromNow},
        {"ParkingTime.allDay", &LocalizedString::ParkingTime::allDay},
        {"ParkingTime.setTimesDay", &LocalizedString::ParkingTime::setTimesDay},
        {"ParkingTime.btn_cancel", &LocalizedString::ParkingTime::btn_cancel},
        {"Settings.title_about", &LocalizedString::Settings::title_about},
        {"Settings.terms", &LocalizedString::Settings::terms},
        {"Settings.privacy", &LocalizedString::Settings::privacy},
        {"Settings.faq", &LocalizedString::Settings::faq},
        {"Settings.reportABug", &LocalizedString::Settings::reportABug},
        {"Settings.title_account", &LocalizedString::Settings::title_account},
        {"Settings.signin_incentive", &LocalizedString::Settings::signin_incentive},
        {"Settings.signin_incentive_logged_in", &LocalizedString::Settings::signin_incentive_logged_in},
        {"Settings.title_version", &LocalizedString::Settings::title_version},
        {"Settings.log_out", &LocalizedString::Settings::log_out},
        {"Settings.deactivate_account", &LocalizedString::Settings::deactivate_account},
        {"Settings.delete_account", &LocalizedString::Settings::delete_account},
        {"Settings.device_info_id", &LocalizedString::Settings::device_info_id},
        {"Settings.deactivate_account_email_subject",
         &LocalizedString::Settings::deactivate_account_email_subject},
        {"Settings.deactivate_account_email_body", &LocalizedString::Settings::deactivate_account_email_body},
        {"Settings.log_out_alert_title", &LocalizedString::Settings::log_out_alert_title},
        {"Settings.log_out_alert_message", &LocalizedString::Settings::log_out_alert_message},
        {"Settings.log_out_alert_confirm", &LocalizedString::Settings::log_out_alert_confirm},
        {"Settings.contact_support_alert_title", &LocalizedString::Settings::contact_support_alert_title},
        {"Settings.deactivate_account_info_title", &LocalizedString::Settings::deactivate_account_info_title},
        {"SignIn.sign_in_with_mobile", &LocalizedString::SignIn::sign_in_with_mobile},
        {"SignIn.verification_code", &LocalizedString::SignIn::verification_code},
        {"SignIn.enter_phone_number", &LocalizedString::SignIn::enter_phone_number},
        {"SignIn.enter_code", &LocalizedString::SignIn::enter_code},
        {"SignIn.mobile_number", &LocalizedString::SignIn::mobile_number},
        {"SignIn.validating_mobile_number", &LocalizedString::SignIn::validating_mobile_number},
        {"SignIn.validating_code", &LocalizedString::SignIn::validating_code},
        {"SignIn.did_not_receive_code", &LocalizedString::SignIn::did_not_receive_code},
        {"SignIn.re_enter_mobile", &LocalizedString::SignIn::re_enter_mobile},
        {"SignIn.verify_code", &LocalizedString::SignIn::verify_code},
        {"SignIn.sign_in_failed_error_title", &LocalizedString::SignIn::sign_in_failed_error_title},
        {"SignIn.phone_number_info_alert_title", &LocalizedString::SignIn::phone_number_info_alert_title},
        {"SignIn.phone_number_info_alert_message", &LocalizedString::SignIn::phone_number_info_alert_message},
        {"SignUp.create_an_account", &LocalizedString::SignUp::create_an_account},
        {"SignUp.sign_up_account_extra_info", &LocalizedString::SignUp::sign_up_account_extra_info},
        {"SignUp.full_name", &LocalizedString::SignUp::full_name},
        {"SignUp.email", &LocalizedString::SignUp::email},
        {"SignUp.marketing_consent", &LocalizedString::SignUp::marketing_consent},
        {"SignUp.marketing_consent_click_to_view", &LocalizedString::SignUp::marketing_consent_click_to_view},
        {"SignUp.marketing_consent_privacy_notice",
         &LocalizedString::SignUp::marketing_consent_privacy_notice},
        {"SignUp.create_account", &LocalizedString::SignUp::create_account},
        {"SignUp.creating_account", &LocalizedString::SignUp::creating_account},
        {"SignUp.invalid_email", &LocalizedString::SignUp::invalid_email},
        {"SignUp.invalid_full_name", &LocalizedString::SignUp::invalid_full_name},
        {"SignUp.cancel_alert_title", &LocalizedString::SignUp::cancel_alert_title},
        {"SignUp.cancel_alert_message", &LocalizedString::SignUp::cancel_alert_message},
        {"SignInRequired.offers_title", &LocalizedString::SignInRequired::offers_title},
        {"SignInRequired.offers_message", &LocalizedString::SignInRequired::offers_message},
        {"SignInRequired.sign_in", &LocalizedString::SignInRequired::sign_in},
        {"Dashboard.link_petrol", &LocalizedString::Dashboard::link_petrol},
        {"Dashboard.link_offers", &LocalizedString::Dashboard::link_offers},
        {"Dashboard.link_myki", &LocalizedString::Dashboard::link_myki},
        {"Dashboard.explore_section_title", &LocalizedString::Dashboard::explore_section_title},
        {"UpdateAlert.title", &LocalizedString::UpdateAlert::title},
        {"UpdateAlert.message", &LocalizedString::UpdateAlert::message},
        {"UpdateAlert.action", &LocalizedString::UpdateAlert::action},
        {"JourneyPreview.journey_start_turn_by_turn",
         &LocalizedString::JourneyPreview::journey_start_turn_by_turn},
        {"JourneyPreview.start_on", &LocalizedString::JourneyPreview::start_on},
        {"JourneyPreview.arrive", &LocalizedString::JourneyPreview::arrive},
        {"JourneyPreview.meters", &LocalizedString::JourneyPreview::meters},
        {"JourneyPreview.route_elevation", &LocalizedString::JourneyPreview::route_elevation},
        {"TbTNavigation.turnbyturn_arrived", &LocalizedString::TbTNavigation::turnbyturn_arrived},
        {"TbTNavigation.turnbyturn_end", &LocalizedString::TbTNavigation::turnbyturn_end},
        {"TbTNavigation.remain_time_unit_hour", &LocalizedString::TbTNavigation::remain_time_unit_hour},
        {"TbTNavigation.remain_time_unit_minute", &LocalizedString::TbTNavigation::remain_time_unit_minute},
        {"TbTNavigation.unit_km", &LocalizedString::TbTNavigation::unit_km},
        {"TbTNavigation.unit_m", &LocalizedString::TbTNavigation::unit_m},
        {"TbTNavigation.rerouting", &LocalizedString::TbTNavigation::rerouting},
        {"EndOfTripFeedback.end_of_trip_title", &LocalizedString::EndOfTripFeedback::end_of_trip_title},
        {"EndOfTripFeedback.end_of_trip_message", &LocalizedString::EndOfTripFeedback::end_of_trip_message},
        {"EndOfTripFeedback.end_of_trip_rate_bad", &LocalizedString::EndOfTripFeedback::end_of_trip_rate_bad},
        {"EndOfTripFeedback.end_of_trip_rate_fine",
         &LocalizedString::EndOfTripFeedback::end_of_trip_rate_fine},
        {"EndOfTripFeedback.end_of_trip_rate_perfect",
         &LocalizedString::EndOfTripFeedback::end_of_trip_rate_perfect},
        {"EndOfTripFeedback.end_of_trip_btn_submit",
         &LocalizedString::EndOfTripFeedback::end_of_trip_btn_submit},
        {"EndOfTripFeedback.end_of_trip_submission_title",
         &LocalizedString::EndOfTripFeedback::end_of_trip_submission_title},
        {"EndOfTripFeedback.end_of_trip_submission_message",
         &LocalizedString::EndOfTripFeedback::end_of_trip_submission_message},
        {"EndOfTripFeedback.end_of_trip_submission_reason_other_placeholder",
         &LocalizedString::EndOfTripFeedback::end_of_trip_submission_reason_other_placeholder},
        {"EndOfTripFeedback.end_of_trip_thankyou_title",
         &LocalizedString::EndOfTripFeedback::end_of_trip_thankyou_title},
        {"EndOfTripFeedback.end_of_trip_thankyou_message",
         &LocalizedString::EndOfTripFeedback::end_of_trip_thankyou_message},
        {"Favourite.add_favourite", &LocalizedString::Favourite::add_favourite},
        {"Favourite.all_lines", &LocalizedString::Favourite::all_lines},
        {"Favourite.favourite_routes", &LocalizedString::Favourite::favourite_routes},
        {"Favourite.default_favorite_place_title", &LocalizedString::Favourite::default_favorite_place_title},
        {"Favourite.default_favorite_stop_title", &LocalizedString::Favourite::default_favorite_stop_title},
        {"Favourite.nickname", &LocalizedString::Favourite::nickname},
        {"Favourite.nickname_placeholder", &LocalizedString::Favourite::nickname_placeholder},
        {"Favourite.fav_type_other_address", &LocalizedString::Favourite::fav_type_other_address},
        {"Favourite.fav_type_public_transport", &LocalizedString::Favourite::fav_type_public_transport},
        {"Favourite.fav_type_home", &LocalizedString::Favourite::fav_type_home},
        {"Favourite.fav_type_work", &LocalizedString::Favourite::fav_type_work},
        {"Favourite.fav_type_school", &LocalizedString::Favourite::fav_type_school},
        {"Favourite.add_to_favourites_btn", &LocalizedString::Favourite::add_to_favourites_btn},
        {"Favourite.edit_favourites_btn", &LocalizedString::Favourite::edit_favourites_btn},
        {"Favourite.delete_favourite_btn", &LocalizedString::Favourite::delete_favourite_btn},
        {"Favourite.select_lines_str", &LocalizedString::Favourite::select_lines_str},
        {"Favourite.pt_selecting_instructions", &LocalizedString::Favourite::pt_selecting_instructions},
        {"NewParking.on_street_viewed_map_only", &LocalizedString::NewParking::on_street_viewed_map_only},
        {"NewParking.no_parking_result_in_this_area",
         &LocalizedString::NewParking::no_parking_result_in_this_area},
        {"NewParking.time_picker_arriving", &LocalizedString::NewParking::time_picker_arriving},
        {"NewParking.time_picker_leaving", &LocalizedString::NewParking::time_picker_leaving},
        {"NewParking.nearby_parking_zooming", &LocalizedString::NewParking::nearby_parking_zooming},
        {"NewParking.nearby_parking_to_view_parking_areas",
         &LocalizedString::NewParking::nearby_parking_to_view_parking_areas},
        {"NewParking.sorted_by_distance", &LocalizedString::NewParking::sorted_by_distance},
        {"NewParking.sorted_by_price", &LocalizedString::NewParking::sorted_by_price},
        {"NewParking.moving_from_current_location",
         &LocalizedString::NewParking::moving_from_current_location},
        {"NewParking.unit_day_text", &LocalizedString::NewParking::unit_day_text},
        {"NewParking.unit_hour_text", &LocalizedString::NewParking::unit_hour_text},
        {"NewParking.unit_min_text", &LocalizedString::NewParking::unit_min_text},
        {"NewParking.not_any_info_text", &LocalizedString::NewParking::not_any_info_text},
        {"NewParking.not_any_cost_info_text", &LocalizedString::NewParking::not_any_cost_info_text},
        {"NewParking.day_in_week_monday", &LocalizedString::NewParking::day_in_week_monday},
        {"NewParking.day_in_week_tuesday", &LocalizedString::NewParking::day_in_week_tuesday},
        {"NewParking.day_in_week_wednesday", &LocalizedString::NewParking::day_in_week_wednesday},
        {"NewParking.day_in_week_thursday", &LocalizedString::NewParking::day_in_week_thursday},
        {"NewParking.day_in_week_friday", &LocalizedString::NewParking::day_in_week_friday},
        {"NewParking.day_in_week_saturday", &LocalizedString::NewParking::day_in_week_saturday},
        {"NewParking.day_in_week_sunday", &LocalizedString::NewParking::day_in_week_sunday},
        {"NewParking.day_in_week_public_holiday", &LocalizedString::NewParking::day_in_week_public_holiday},
        {"NewParking.day_in_week_other", &LocalizedString::NewParking::day_in_week_other},
    };
    EXPECT_EQ(std::size(members), 328u);
    for (const auto& m : members) {
        const QString text = m.read();
        EXPECT_FALSE(text.isEmpty()) << m.name;
        EXPECT_FALSE(text.startsWith(QStringLiteral("[LOC_ERR]"))) << m.name << ": " << text.toStdString();
    }
}

TEST_F(BundledTable, DirectKeysHaveTheirPlaceholders)
{
    using Args = QList<kit::LocalizedFormat::Arg>;
    EXPECT_EQ(LocalizedString::Walkthrough::page_count(2, 3), QStringLiteral("2 of 3"));
    for (const char* key :
         {"sign_in_verify_phone_number", "journey_leave_at_from", "settings_deactivate_account_info_message",
          "settings_contact_support_alert_message"}) {
        const QString text = LocalizedString::format(QString::fromLatin1(key), Args{QStringLiteral("«arg»")});
        EXPECT_TRUE(text.contains(QStringLiteral("«arg»"))) << key;
        EXPECT_FALSE(text.contains(QLatin1Char('%'))) << key;
    }
    EXPECT_EQ(LocalizedString::countFormat(QStringLiteral("ride_stops"), 1), QStringLiteral("Ride 1 stop"));
    EXPECT_EQ(LocalizedString::countFormat(QStringLiteral("ride_stops"), 3), QStringLiteral("Ride 3 stops"));
    // Unit words: the callers write the number before them.
    EXPECT_EQ(LocalizedString::countFormat(QStringLiteral("shared_mins"), 1), QStringLiteral("min"));
    EXPECT_EQ(LocalizedString::countFormat(QStringLiteral("shared_hrs"), 2), QStringLiteral("hrs"));
    EXPECT_EQ(LocalizedString::countFormat(QStringLiteral("trains"), 1),
              LocalizedString::JourneyType::train());
}

TEST_F(BundledTable, EveryEntryIsTextOrAPluralPair)
{
    for (auto it = m_object.begin(); it != m_object.end(); ++it) {
        if (it->isObject()) {
            EXPECT_TRUE(it->toObject().value(QStringLiteral("one")).isString()) << it.key().toStdString();
            EXPECT_TRUE(it->toObject().value(QStringLiteral("other")).isString()) << it.key().toStdString();
        } else {
            EXPECT_TRUE(it->isString() && !it->toString().isEmpty()) << it.key().toStdString();
        }
    }
}

} // namespace
