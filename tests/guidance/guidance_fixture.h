/*
 * Runs turn-by-turn guidance in tests on virtual time, with the real store and engine placed over
 * fakes. The helpers at, step and journey build positions and routes in metres from one start
 * point, and start() turns such a route into a store and an engine joined to a recording map. A
 * test then feeds positions through fix(), which drains the scheduler, and ends speech through
 * finishSpeaking(). What came out is read from the fakes: the map's vectors, the searches and the
 * speech log. Tunables that must apply from the beginning are set before start().
 */
#pragma once

#include "backend/journey_search_data_source.h"
#include "backend/map_data_source.h"
#include "backend/user_location_data_source.h"
#include "guidance/guidance_engine.h"
#include "guidance/guidance_map.h"
#include "guidance/turn_by_turn_navigation_store.h"
#include "guidance_fakes.h"
#include "map/favourites_source.h"
#include "map/map_store.h"
#include "map/offer_discount_source.h"
#include "model/encoded_polyline.h"
#include "model/geometry.h"
#include "model/location_search_result.h"
#include "platform/manual_clock.h"
#include "platform/memory_user_defaults.h"
#include "platform/notification_center.h"
#include "rx/virtual_scheduler.h"
#include "support/map_screen_fakes.h"
#include "support/outside_analytics.h"
#include "support/qml_singletons.h"

#include <cmath>
#include <deque>

namespace guidance_test {

using namespace std::chrono_literals;

using testsupport::FakeLocation;

// The planner: each search waits for the test to answer it.
class FakeJourneySearch final : public backend::JourneySearchDataSource {
public:
    struct Search {
        model::Coordinate from;
        model::Coordinate to;
        QString transportTypes;
        model::SortType sortType;
        std::shared_ptr<rx::PassthroughSubject<model::JourneyRoutes, backend::BackendError>> answer;
    };
    rx::Publisher<model::JourneyRoutes, backend::BackendError>
    searchJourneyPlanner(const model::Coordinate& from, const model::Coordinate& to,
                         const QString& transportTypes, const std::optional<QDateTime>&,
                         const std::optional<QDateTime>&, model::SortType sortType) override
    {
        auto subject =
            std::make_shared<rx::PassthroughSubject<model::JourneyRoutes, backend::BackendError>>();
        // Recorded at the call, before anyone subscribes; the two optional times are not kept.
        searches.push_back(Search{from, to, transportTypes, sortType, subject});
        return subject->publisher();
    }
    std::vector<Search> searches;
};

// A destination at one fixed point. Its id and name are constants, so two places differ only in
// their geometry.
class Place final : public model::LocationSearchResult {
public:
    Place(double lat, double lon)
        : m_geometry(model::Geometry::point(lat, lon))
    {
    }
    QString id() const override { return QStringLiteral("place"); }
    model::Geometry geometry() const override { return m_geometry; }
    QString name() const override { return QStringLiteral("Destination"); }
    std::optional<QString> address() const override { return std::nullopt; }

private:
    model::Geometry m_geometry;
};

// The guidance map as the engine sees it: what it was asked.
class RecordingGuidanceMap final : public guidance::GuidanceMap {
public:
    double bearing = 0;
    std::vector<CameraEase> eases;
    // Position and heading of each update; the value passed between them is dropped.
    std::vector<std::pair<model::Coordinate, double>> markers;
    // Empty until visibility is first set, which tells a marker never touched from one that was
    // hidden.
    std::optional<bool> markerVisible;
    bool markerRemoved = false;
    bool stopped = false;
    std::vector<QList<model::Coordinate>> travelled;

    double cameraBearing() const override { return bearing; }
    void easeCamera(const CameraEase& ease) override { eases.push_back(ease); }
    std::optional<QString> updateMarker(const model::Coordinate& p, double, double heading) override
    {
        markers.emplace_back(p, heading);
        return std::nullopt;
    }
    std::optional<QString> setMarkerVisible(bool visible) override
    {
        markerVisible = visible;
        return std::nullopt;
    }
    void removeMarker() override { markerRemoved = true; }
    void stopLocationUpdates() override { stopped = true; }
    // Each time the travelled line moved on, the line as it then stood.
    void travelledLineChanged(const QList<model::Coordinate>& line, bool) override
    {
        travelled.push_back(line);
    }
};

// Points north of the route's start, in metres (close enough for tests that stay clear of limits).
constexpr double startLat = -37.8;
constexpr double startLon = 144.96;
// Shared by at() and densifyRouteLines, so both mean the same length by a metre northwards.
constexpr double metersPerDegreeLat = 110'990.0;

// Turns metres into degrees. North is divided by the metres per degree, so at(100) lies about
// 0.0009 degrees north of the start. East is also divided by the cosine of the start latitude,
// about 0.79, as a degree of longitude is only some 87,700 m long there.
inline platform::DeviceLocation at(double north, double east = 0)
{
    platform::DeviceLocation l;
    l.latitude = startLat + north / metersPerDegreeLat;
    l.longitude = startLon + east / (metersPerDegreeLat * std::cos(startLat * M_PI / 180));
    l.horizontalAccuracy = 5;
    // fix() multiplies this by 3.6, so the location source sends 14.4 while the engine gets 4.
    l.speed = 4;
    return l;
}

// The remaining metres and seconds count from this step to the end of the route, so they should
// fall along a list and reach 0 at its last step.
inline model::Direction step(const QString& instruction, double north, double remainingMeters,
                             qint64 remainingSec)
{
    const auto l = at(north);
    model::Direction d;
    d.instruction = instruction;
    d.lat = l.latitude;
    d.lon = l.longitude;
    // The point is held twice, and journey() draws the route line from this copy. A test that
    // moves a step sideways has to change lat, lon and location together.
    d.location = model::Coordinate{d.lat, d.lon, -1, -1};
    d.transportType = QStringLiteral("bicycle");
    d.remaining.distanceMeters = remainingMeters;
    d.remaining.timeInSec = remainingSec;
    d.stepToken = model::StepToken::make();
    return d;
}

// A 300 m ride north with a step point every 100 m.
inline QList<model::Direction> straightRide()
{
    // The times assume 5 metres a second: 300 m left is 60 s, 100 m left is 20 s.
    return {step("Head north", 0, 300, 60), step("Keep ahead", 100, 200, 40), step("Bear left", 200, 100, 20),
            step("You have arrived", 300, 0, 0)};
}

// Writes the encoded polyline format with five decimals, the counterpart of the decode call in
// densifyRouteLines. Each coordinate becomes a difference from the point before, then a run of
// printable characters, latitude first.
inline std::string encodePolyline(const QList<model::Coordinate>& points)
{
    std::string out;
    // Starting from zero means the first point is written in full and the later ones as
    // differences.
    long long prevLat = 0, prevLon = 0;
    auto put = [&](long long v) {
        // Moves the sign into the lowest bit so that small negative numbers stay short: 1 becomes
        // 2 and -1 becomes 1.
        unsigned long long u =
            v < 0 ? ~(static_cast<unsigned long long>(v) << 1) : static_cast<unsigned long long>(v) << 1;
        // Sends five bits at a time, lowest first, with 0x20 marking that more follow. A step 100
        // m north is a difference of 90: doubled to 180 it gives 20 with the mark, character 115,
        // then 5, character 68, so "sD".
        while (u >= 0x20) {
            out.push_back(char((0x20 | (u & 0x1f)) + 63));
            u >>= 5;
        }
        // The last group carries no mark, which ends the number; a difference of 0 is the single
        // character "?".
        out.push_back(char(u + 63));
    };
    for (const auto& p : points) {
        // Rounded before the subtraction, so rounding errors do not add up along the line.
        const long long lat = std::llround(p.latitude * 1e5);
        const long long lon = std::llround(p.longitude * 1e5);
        put(lat - prevLat);
        put(lon - prevLon);
        prevLat = lat;
        prevLon = lon;
    }
    return out;
}

// Makes a journey of one leg whose line joins the step points. The destination is placed
// separately: the default of 300 m matches the end of straightRide(), while a larger value puts it
// beyond the last step, so reaching that step is not reaching the destination.
inline std::shared_ptr<model::JourneyDetailItem>
journey(QList<model::Direction> directions,
        model::JourneyTransportType type = model::JourneyTransportType::cycle, double destinationNorth = 300)
{
    auto item = std::make_shared<model::JourneyDetailItem>();
    model::JourneyTripChainLegItem leg;
    leg.id = 1;
    // Stays a cycle leg whatever type is passed; the argument is set on the item alone.
    leg.type = model::JourneyLegType::cycle;
    QList<model::Coordinate> line;
    for (const auto& d : directions)
        line.append(d.location);
    leg.leg.encodedPolyline = QString::fromStdString(encodePolyline(line));
    item->journeyTripChain = {leg};
    const auto dest = at(destinationNorth);
    item->toDestination = std::make_shared<Place>(dest.latitude, dest.longitude);
    item->routeId = QStringLiteral("route-1");
    // Moved only here, because the line above is drawn from the same list.
    item->directions = std::move(directions);
    item->transportType = type;
    return item;
}

// One guidance run on virtual time: the store over fakes, the engine over a recording map.
class GuidanceFixture : public ::testing::Test {
protected:
    // start() keeps the legs' lines as they are instead of densifying them.
    bool routeLinesAsGiven = false;

    GuidanceFixture()
    {
        // Switches are set before start(), which builds the map store's configuration from them.
        configuration.parkingOn = false;
        configuration.turnByTurnOn = true;
        location.location.send(model::Coordinate{startLat, startLon, 10, 5});
    }
    // Ends the engine first, as it was given a bare pointer to the store, and then the store,
    // while the map, the scheduler and the other fakes still exist.
    ~GuidanceFixture() override
    {
        engine.reset();
        store.reset();
    }

    // The main route id is handed over as a function, so a test can change mainRouteId after
    // start() and the next call returns the new value.
    guidance::TurnByTurnNavigationStore::Services services()
    {
        return guidance::TurnByTurnNavigationStore::Services{
            .journeySearch = search,
            .location = location,
            .feedback = backend,
            .notifications = center,
            .clock = clock,
            .mainRouteId = [this] { return mainRouteId; },
            .tunables = tunables,
            .feedbackReasons = {},
            .speaker = speaker,
            .makeDetailItem =
                [](const model::Journey& j, const model::JourneyRoutes&,
                   guidance::TurnByTurnNavigationStore::LocationSearchResultPtr from,
                   guidance::TurnByTurnNavigationStore::LocationSearchResultPtr to) {
                    // An adopted route gets its item from the same helper, so it too has one leg
                    // through its steps. Its line is not densified, since only start() does that.
                    auto item = journey(j.directions, j.transportType);
                    item->fromDestination = from;
                    item->toDestination = to;
                    // Replaces the "route-1" that journey() sets; an answer without an id leaves
                    // an empty string.
                    item->routeId = j.routeId.value_or(QString());
                    return item;
                },
        };
    }

    // The run's own map store, as start() made it.
    map::MapStore& mapStore() const { return *qobject_cast<map::MapStore*>(store->mapObject()); }

    // Builds the store first and the engine after it, then joins the engine to the store, the map
    // and the arrival subject. Members replaced here are new on each call, while the fakes keep
    // what earlier runs recorded.
    void start(std::shared_ptr<model::JourneyDetailItem> item)
    {
        // Changes the caller's item in place, so a test that still holds it sees the denser line
        // as well.
        if (item && !routeLinesAsGiven)
            densifyRouteLines(*item);
        auto mapStore = std::make_unique<map::MapStore>(
            location, map::MapStore::Configuration(configuration), map::MapStoreType::cycling,
            std::make_shared<map::OfferDiscountSource>(), favourites,
            map::MapStore::ViewServices{analytics, defaults, testsupport::appAlerts(),
                                        testsupport::appModals(), clock});
        store = std::make_unique<guidance::TurnByTurnNavigationStore>(services(), std::move(mapStore), item,
                                                                      false, false);
        // Tunables are read through a function that returns the current values, not fixed when the
        // engine is made.
        engine = std::make_unique<guidance::GuidanceEngine>([this] { return tunables; });
        engine->setStore(store.get());
        engine->setMap(&map);
        engine->setShowArrivedView(arrived);
        // As the guidance map does when it is made.
        if (store->directions() && !store->directions()->isEmpty())
            store->setUserDirection(store->directions()->first());
        // Runs whatever the setup queued, so the test's first position meets an idle loop.
        scheduler.runUntilIdle();
    }

    // Route lines as real answers draw them, a point every few metres: the travelled line never
    // snaps onto a route's last segment, so a sparse line would leave the route on its last stretch.
    static void densifyRouteLines(model::JourneyDetailItem& item)
    {
        constexpr double spacingMeters = 10;
        for (auto& chainItem : item.journeyTripChain) {
            // A line that does not decode counts as empty and is written back as an empty line.
            const auto points = model::EncodedPolyline::decode(chainItem.leg.encodedPolyline, 1e5)
                                    .value_or(QList<model::Coordinate>());
            QList<model::Coordinate> dense;
            for (qsizetype i = 0; i < points.size(); ++i) {
                if (i > 0) {
                    const auto& a = points[i - 1];
                    const auto& b = points[i];
                    const double north = (b.latitude - a.latitude) * metersPerDegreeLat;
                    const double east =
                        (b.longitude - a.longitude) * metersPerDegreeLat * std::cos(a.latitude * M_PI / 180);
                    // Rounding up keeps the gaps within the spacing. A 100 m stretch decodes to
                    // about 99.9 m, giving 10 parts and so 9 added points; straightRide() grows
                    // from 4 points to 31. Two equal points would give 0 parts, which the minimum
                    // of 1 turns into no added points.
                    const int parts = std::max(1, int(std::ceil(std::hypot(north, east) / spacingMeters)));
                    for (int k = 1; k < parts; ++k) {
                        const double t = double(k) / parts;
                        dense.append(model::Coordinate{a.latitude + (b.latitude - a.latitude) * t,
                                                       a.longitude + (b.longitude - a.longitude) * t, -1,
                                                       -1});
                    }
                }
                // Each given point is kept, behind the points filled in before it, so the line
                // still passes through the steps.
                dense.append(points[i]);
            }
            // Encoding rounds to 0.00001 degrees, about 1.1 m northwards, so a filled-in point
            // shifts by roughly half a metre at most on each axis.
            chainItem.leg.encodedPolyline = QString::fromStdString(encodePolyline(dense));
        }
    }

    // A foreground fix, then the loop's turn; the device position follows it.
    void fix(const platform::DeviceLocation& l)
    {
        location.location.send(
            model::Coordinate{l.latitude, l.longitude, l.speed * 3.6, l.horizontalAccuracy});
        engine->locationUpdate(l);
        // The engine queues its camera moves instead of making them inside locationUpdate; without
        // this drain map.eases would not yet show them.
        scheduler.runUntilIdle();
    }
    // The synthesiser ends whatever it is saying.
    void finishSpeaking()
    {
        // Texts waiting behind the current one are ended in turn too. The loop relies on each pass
        // taking something off the list, since nothing else ends it.
        while (!store->lumraSpeech().speechTextList().isEmpty()) {
            // The cast holds only while services() gives the store a RecordingSpeechSynthesizer.
            auto& s = static_cast<RecordingSpeechSynthesizer&>(store->lumraSpeech().speaker());
            // Speech that was asked to stop ends as a cancellation, not as a normal finish.
            if (s.stopPending)
                s.deliverCancellation();
            else
                s.finishUtterance();
        }
    }

    // Declared first so that main can install it and it is destroyed after all the other members.
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main{scheduler};
    // Arrival times expected by the tests count from this 8:00: with 410 s left the store shows
    // 8:06am.
    platform::ManualClock clock{QDateTime(QDate(2026, 3, 2), QTime(8, 0), QTimeZone::utc()),
                                QTimeZone::utc()};
    FakeLocation location;
    testsupport::FeatureSwitches configuration;
    map::FavouritesSource favourites;
    testsupport::OutsideAnalytics analytics;
    platform::MemoryUserDefaults defaults;
    FakeJourneySearch search;
    FakeGuidanceBackend backend;
    platform::NotificationCenter center;
    std::optional<QString> mainRouteId = QStringLiteral("main-1");
    guidance::GuidanceTunables tunables;
    // Declared before speaker, which is built from it; tests read the spoken texts here.
    std::shared_ptr<RecordingSpeechSynthesizer::Log> speech =
        std::make_shared<RecordingSpeechSynthesizer::Log>();
    RecordingSpeechSynthesizer speaker{speech};
    RecordingGuidanceMap map;
    std::shared_ptr<rx::PassthroughSubject<bool>> arrived = std::make_shared<rx::PassthroughSubject<bool>>();
    std::unique_ptr<guidance::TurnByTurnNavigationStore> store;
    std::unique_ptr<guidance::GuidanceEngine> engine;
};

} // namespace guidance_test
