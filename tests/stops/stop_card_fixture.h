#pragma once

#include "backend/analytics_manager.h"
#include "backend/features_configuration.h"
#include "cards/card_presentation_view_state.h"
#include "kit/ui/lumra_alert.h"
#include "kit/ui/lumra_banner_store.h"
#include "kit/ui/modal.h"
#include "kit/ui/network_availability.h"
#include "platform/recording_analytics.h"
#include "stops/departure_row_presenter.h"
#include "stops/disruption_alerts.h"
#include "stops/point_of_interest_details_store.h"
#include "stops/stop_card_view_state.h"
#include "stops/timetable_step_actions.h"
#include "stops_fixture.h"
#include "support/outside_analytics.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QByteArray>
#include <QList>

#include <memory>

namespace stops_test {

QByteArray fixture(const char* path);

struct Features : backend::FeaturesConfiguration {
    bool favourites = true;
    bool isParkingEnabled() const override { return false; }
    bool isTurnByTurnEnabled() const override { return false; }
    bool isFavouritesEnabled() const override { return favourites; }
    bool isOffersAndDiscountsEnabled() const override { return false; }
    std::optional<model::LaunchConfiguration::TurnByTurn> turnByTurn() const override { return std::nullopt; }
};

// A stop card on a virtual main loop: its details store over fake sources, the map screen's banner
// store and card flags, the card's actions recorded, and the app-wide modal, alert and analytics
// requests collected.
struct StopCardFixture : ::testing::Test {
    StopCardFixture();
    ~StopCardFixture() override;

    // The store (answered by the test) and the card's view state.
    void make(const stops::JourneySearchEnds* search = nullptr)
    {
        makeStore();
        makeCard(search);
    }
    void makeStore();
    void makeCard(const stops::JourneySearchEnds* search = nullptr);
    // Details from the fixture and the departures answer given.
    void answerDetails(const QByteArray& body = fixture("points-of-interest/stop_details.json"));
    void answerDepartures(const model::ScheduledDepartures& answer);
    stops::ScheduledDeparturesStore& departures() { return *store->scheduledDeparturesStore(); }

    Device device;
    FakeDetails details;
    FakeDepartures departureSource;
    FakeTimetables timetables;
    Configuration configuration;
    Features features;
    kit::NetworkAvailabilitySubject network;
    kit::LumraBannerStore banner{false, std::nullopt, std::nullopt, {}, {}, std::nullopt, network};
    cards::CardPresentationViewState presentation;
    platform::RecordingAppMeasurement measurement;
    platform::RecordingMarketingAnalytics marketing;
    // The app's clients, over the recording services above.
    testsupport::OutsideAnalytics analytics{{&measurement, &marketing}};
    // What the card hands its rows reports to them too, as the app's does.
    stops::DisruptionAlerts disruptionAlerts{analytics, testsupport::appModals(),
                                             testsupport::appUrlOpener()};
    stops::DepartureRowPresenter rowPresenter{analytics, disruptionAlerts};
    testsupport::ScopedHandOver handRows{QStringLiteral("departureRows"), rowPresenter};
    stops::TimetableStepActions stepActions{analytics};
    testsupport::ScopedHandOver handSteps{QStringLiteral("timetableSteps"), stepActions};
    std::unique_ptr<stops::PointOfInterestDetailsStore> store;
    std::unique_ptr<stops::StopCardViewState> card;

    int closes = 0;
    int favouriteTaps = 0;
    QList<std::pair<stops::StopCardViewState::LocationSearchResultPtr,
                    stops::StopCardViewState::LocationSearchResultPtr>>
        routes;
    QList<kit::Modal> modals;
    int dismissals = 0;
    QList<kit::LumraAlert::Alert> alerts;
    rx::CancellableSet subscriptions;
};

} // namespace stops_test
