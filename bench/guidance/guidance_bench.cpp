/*
 * Times how long guidance takes to handle one location fix. A straight route heading north is
 * built in memory, both as a list of directions and as an encoded line, and given to a navigation
 * store that the engine then drives. Speech is swallowed, the backend's fetches bring no data of
 * their own, and queued work sits on a virtual scheduler. The loop drains that scheduler after
 * each fix, so that the work a fix sets off is counted with it.
 */
#include "../no_analytics.h"
#include "backend/map_data_source.h"
#include "guidance/guidance_engine.h"
#include "guidance/turn_by_turn_navigation_store.h"
#include "kit/ui/lumra_alert.h"
#include "kit/ui/modal_presenter.h"
#include "map/favourites_source.h"
#include "map/map_store.h"
#include "map/offer_discount_source.h"
#include "platform/console.h"
#include "platform/manual_clock.h"
#include "platform/memory_user_defaults.h"
#include "platform/recording_url_opener.h"
#include "rx/passthrough_subject.h"
#include "rx/virtual_scheduler.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr double startLat = -37.8;
constexpr double startLon = 144.96;
constexpr double metersPerDegree = 110'990.0;

// Turns metres from the start into a coordinate. A degree of longitude shrinks with the cosine of
// the latitude, here to about 87,700 m, so east has a smaller divisor than north. point(150, 0)
// gives a latitude of about -37.79865: adding to a southern latitude moves north.
model::Coordinate point(double north, double east)
{
    return model::Coordinate{startLat + north / metersPerDegree,
                             startLon + east / (metersPerDegree * std::cos(startLat * M_PI / 180)), -1, -1};
}

// Drops every prompt and reports that nothing is being spoken, so real audio adds nothing to the
// timing.
class Silent final : public platform::SpeechSynthesizer {
public:
    void speak(const QString&, const QString&, float) override {}
    void stopSpeaking() override {}
    void pauseSpeaking() override {}
    void continueSpeaking() override {}
    bool isSpeaking() const override { return false; }
    std::optional<QString> setAudioCategory() override { return std::nullopt; }
    std::optional<QString> activateAudioSession() override { return std::nullopt; }
    std::optional<QString> deactivateAudioSession() override { return std::nullopt; }
};

// One object fills all the data and configuration roles, which is why the same instance is passed
// several times when the stores are made.
class Backend final : public backend::MapDataSource,
                      public backend::JourneySearchDataSource,
                      public backend::TBTFeedbackDataSource,
                      public backend::UserLocationDataSource,
                      public backend::FeaturesConfiguration,
                      public backend::POIQueryToleranceConfiguration,
                      public backend::ZoomLevelConfiguration {
public:
    rx::Publisher<model::StopsAnswer, backend::BackendError>
    fetchPointsOfInterest(const std::optional<QString>&, double, double, qint64, double) override
    {
        return {};
    }
    rx::Publisher<model::ParkingAnswer, backend::BackendError>
    fetchPOIParking(const std::optional<QString>&, const std::optional<QString>&, double, double, qint64,
                    const backend::LumraApi::Bounds&, double, double) override
    {
        return {};
    }
    rx::Publisher<model::JourneyRoutes, backend::BackendError>
    searchJourneyPlanner(const model::Coordinate&, const model::Coordinate&, const QString&,
                         const std::optional<QDateTime>&, const std::optional<QDateTime>&,
                         model::SortType) override
    {
        return {};
    }
    rx::Publisher<rx::Unit, backend::BackendError> feedback(qint64, const QString&, const QString&) override
    {
        return {};
    }
    const rx::CurrentValueSubject<OptionalCoordinate>& usersLocation() const override { return location; }
    bool hasLocationPermissions() const override { return true; }
    bool isParkingEnabled() const override { return false; }
    bool isTurnByTurnEnabled() const override { return true; }
    bool isFavouritesEnabled() const override { return false; }
    bool isOffersAndDiscountsEnabled() const override { return false; }
    std::optional<model::LaunchConfiguration::TurnByTurn> turnByTurn() const override { return std::nullopt; }
    double searchPaddingPercent() const override { return 0.7; }
    double requeryPaddingTolerancePercent() const override { return 0.7; }
    double defaultZoomLevel() const override { return 14; }

    // Stays at the start during the ride, because the fixes go straight to the engine.
    // usersLocation() hands out a reference to this member, so the backend has to outlive its
    // users; declaring it before the stores ensures that.
    rx::CurrentValueSubject<OptionalCoordinate> location{model::Coordinate{startLat, startLon, 10, 5}};
};

// One fix through the whole engine on a 2,000-point, 60-instruction route: step tracking, the
// off-route test, the prompts and the remaining time and distance.
void BM_GuidanceFix(benchmark::State& state)
{
    // Declared ahead of the stores and the engine, so it is destroyed after them.
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    platform::Console::setSink([](const QString&) {});
    Backend backend;
    platform::NotificationCenter center;
    map::FavouritesSource favourites;
    NoAnalytics analytics;
    platform::MemoryUserDefaults defaults;

    auto item = std::make_shared<model::JourneyDetailItem>();
    QList<model::Direction> directions;
    // Directions 150 m apart at a pace of 5 m/s: the first has 8,850 m and 1,770 s remaining, and
    // the last, which lies at 8,850 m, has zero of both.
    for (int i = 0; i < 60; ++i) {
        model::Direction d;
        d.instruction = QStringLiteral("Instruction %1").arg(i);
        d.location = point(i * 150.0, 0);
        d.lat = d.location.latitude;
        d.lon = d.location.longitude;
        d.remaining.distanceMeters = 150.0 * (59 - i);
        d.remaining.timeInSec = 30 * (59 - i);
        d.stepToken = model::StepToken::make();
        directions.append(d);
    }
    model::JourneyTripChainLegItem leg;
    leg.id = 1;
    // 2,000 points: an encoded line of small steps north.
    QString encoded;
    // Writes one number in the encoded polyline format: the sign moves to the lowest bit, then
    // groups of five bits follow, lowest first, with 0x20 set on all but the last. put(4) makes u
    // = 8 and appends 'G'; put(0) appends '?'.
    auto put = [&](long long v) {
        unsigned long long u =
            v < 0 ? ~(static_cast<unsigned long long>(v) << 1) : static_cast<unsigned long long>(v) << 1;
        while (u >= 0x20) {
            encoded.append(QChar(char((0x20 | (u & 0x1f)) + 63)));
            u >>= 5;
        }
        encoded.append(QChar(char(u + 63)));
    };
    // The first pair is absolute and the later ones are differences from the point before, so
    // latitude and longitude must keep this order throughout.
    put(std::llround(startLat * 1e5));
    put(std::llround(startLon * 1e5));
    // Each step is 4e-5 degrees north, about 4.4 m. The 1,999 steps add up to about 8,875 m, so
    // the line runs just past the last direction.
    for (int i = 1; i < 2000; ++i) {
        put(4);
        put(0);
    }
    leg.leg.encodedPolyline = encoded;
    item->journeyTripChain = {leg};
    item->directions = directions;
    item->transportType = model::JourneyTransportType::cycle;

    platform::RecordingUrlOpener urlOpener;
    kit::LumraAlert alerts{urlOpener};
    kit::ModalPresenter modals;
    const platform::ManualClock clock;
    auto mapStore = std::make_unique<map::MapStore>(
        backend, map::MapStore::Configuration(backend), map::MapStoreType::cycling,
        std::make_shared<map::OfferDiscountSource>(), favourites,
        map::MapStore::ViewServices{analytics, defaults, alerts, modals, clock});
    Silent speaker;
    guidance::TurnByTurnNavigationStore store(
        guidance::TurnByTurnNavigationStore::Services{
            backend,
            backend,
            backend,
            center,
            clock,
            [] { return std::optional<QString>(QStringLiteral("main")); },
            guidance::GuidanceTunables{},
            {},
            speaker,
            {}},
        std::move(mapStore), item, false, false);
    store.setUserDirection(directions.first());
    // Default tunables, the same as the store was given, so both sides work to the same figures.
    guidance::GuidanceEngine engine([] { return guidance::GuidanceTunables{}; });
    // The engine gets a plain pointer; the store is declared first and so outlives it.
    engine.setStore(&store);

    // Riding the route 6 m a fix, and from the start again before arriving.
    double north = 0;
    platform::DeviceLocation l;
    l.latitude = startLat;
    l.longitude = startLon;
    l.horizontalAccuracy = 5;
    engine.locationUpdate(l); // the first fix only speaks
    for (auto _ : state) {
        north += 6;
        // Turns back at the second-last direction, 58 * 150 = 8,700 m, short of the end of the
        // route. The passed point and the current direction must go back together with the
        // position, or the store would still hold progress from the end of the line.
        if (north > 8700) {
            north = 0;
            store.setPassedPoint(0);
            store.setUserDirection(directions.first());
        }
        const auto p = point(north, 0);
        l.latitude = p.latitude;
        l.longitude = p.longitude;
        engine.locationUpdate(l);
        // Inside the timed loop on purpose: work left queued would be charged to a later fix or
        // not at all.
        scheduler.runUntilIdle();
    }
    // A ride that had arrived or strayed would be timing something other than normal guidance, so
    // its figures are rejected. Only the state after the last fix is looked at.
    if (store.isFinished() || store.isRerouting())
        state.SkipWithError("the ride left guidance");
    platform::Console::setSink({});
}
BENCHMARK(BM_GuidanceFix)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
