#pragma once

#include "backend/analytics_manager.h"
#include "backend/features_configuration.h"
#include "backend/map_data_source.h"
#include "backend/poi_query_tolerance_configuration.h"
#include "backend/scripted_identity_service.h"
#include "backend/user_location_data_source.h"
#include "backend/zoom_level_configuration.h"
#include "cards/card_presentation_store.h"
#include "cards/card_presentation_view_state.h"
#include "dashboard/home_card_slot.h"
#include "favourites/favourite_manager.h"
#include "map/map_store.h"
#include "map/offer_discount_source.h"
#include "model/user.h"
#include "parking/parking_area_store.h"
#include "platform/console_capture.h"
#include "platform/manual_clock.h"
#include "platform/memory_user_defaults.h"
#include "platform/recording_analytics.h"
#include "platform/recording_url_opener.h"
#include "rx/current_value_subject.h"
#include "rx/passthrough_subject.h"
#include "rx/virtual_scheduler.h"
#include "shell/settings_view_state.h"
#include "support/map_screen_fakes.h"
#include "support/outside_analytics.h"

#include <QJsonArray>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

#include "app/favourite_sources.h"
#include "app/stop_sources.h"
#include "support/qml_singletons.h"

namespace dashboardtest {

using testsupport::FakeLocation;
using testsupport::NoMapData;

// Offers a test sets; the built-in three unless it does.
class Offers final : public map::OfferDiscountSource {
public:
    std::optional<QList<model::OfferDiscountModel>> list;
    QList<model::OfferDiscountModel> offers() const override;
};

// A chosen destination.
class Place final : public model::LocationSearchResult {
public:
    explicit Place(QString name)
        : m_name(std::move(name))
    {
    }
    QString id() const override { return QStringLiteral("place-1"); }
    model::Geometry geometry() const override { return model::Geometry::point(-37.8102, 144.9628); }
    QString name() const override { return m_name; }
    std::optional<QString> address() const override { return std::nullopt; }

private:
    QString m_name;
};

// The home card's host over a map screen's stores, with fake backends on a virtual main loop, recording
// what the card asks of the screen and of the outside services.
class DashboardCardFixture {
public:
    // `deviceClock`: the device's, which the stay starts from.
    explicit DashboardCardFixture(bool isMainEdition = false, platform::ManualClock deviceClock = {});
    ~DashboardCardFixture();

    map::MapStore& mapStore() { return *screenMap; }
    parking::ParkingAreaStore& parkingArea() { return *area; }
    // Signs a user in whose favourites are Home, Work, a gym and Flinders Street Station (a stop).
    void signInWithFavourites();
    // The configuration arrives with these switches.
    void configure(bool favourites, bool offers);
    void settle() { scheduler.runUntilIdle(); }

    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main{scheduler};
    platform::ManualClock clock;
    platform::ConsoleCapture console;
    platform::RecordingAppMeasurement measurement;
    platform::RecordingSocialNetworkAnalytics socialNetwork;
    // The app's clients, over the recording services above.
    testsupport::OutsideAnalytics analytics{{&measurement, nullptr, &socialNetwork}};
    platform::RecordingUrlOpener urlOpener;
    testsupport::RouteUrlOpener routeUrls{urlOpener};
    NoMapData mapData;
    FakeLocation location;
    testsupport::FeatureSwitches switches;
    rx::PassthroughSubject<bool> configurationCompleted;
    std::shared_ptr<Offers> offers = std::make_shared<Offers>();
    apptest::FavouriteSources favouriteSources;
    apptest::StopSources stopSources;
    rx::CurrentValueSubject<std::optional<model::User>> user{std::nullopt};
    std::unique_ptr<favourites::FavouriteManager> favouriteStore;
    std::shared_ptr<backend::ScriptedIdentityService> identity =
        std::make_shared<backend::ScriptedIdentityService>();
    platform::MemoryUserDefaults defaults;
    // The screen's map, which goes after the card stores, as the screen keeps them.
    std::unique_ptr<map::MapStore> screenMap;
    std::unique_ptr<cards::CardPresentationStore> store;
    // The planned stay, as the map screen holds it.
    parking::ParkingTimeStore stay{clock};
    std::unique_ptr<parking::ParkingAreaStore> area;
    cards::CardPresentationViewState viewState;
    shell::SettingsViewState settings;
    rx::PassthroughSubject<rx::Unit> collapse;
    std::unique_ptr<dashboard::HomeCardSlot> host;

    // What the card asked of the map screen.
    int addFavouriteRequests = 0;
    QStringList selectedPlaces;
    QStringList selectedStops;
    int searchRequests = 0;
    QList<qreal> refreshes;

private:
    rx::CancellableSet m_cancellables;
};

} // namespace dashboardtest
