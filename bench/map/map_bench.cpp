#include "../no_analytics.h"
#include "backend/answer_decoder.h"
#include "backend/lumra_location_manager.h"
#include "backend/map_data_source.h"
#include "backend/user_location_data_source.h"
#include "kit/lumra_static_content.h"
#include "kit/ui/lumra_alert.h"
#include "kit/ui/modal_presenter.h"
#include "map/favourites_source.h"
#include "map/map_marker_list.h"
#include "map/map_store.h"
#include "map/map_view_controller.h"
#include "map/map_view_subjects.h"
#include "map/offer_discount_source.h"
#include "map/parking_layers.h"
#include "map/point_of_interest_annotation.h"
#include "map/standard_map_components.h"
#include "mapkit/map_engine.h"
#include "model/answer_memory.h"
#include "parking/parking_area_store.h"
#include "parking/parking_time_store.h"
#include "platform/console_capture.h"
#include "platform/info_list.h"
#include "platform/manual_clock.h"
#include "platform/memory_user_defaults.h"
#include "platform/recording_url_opener.h"
#include "platform/scripted_location_source.h"
#include "rx/passthrough_subject.h"
#include "rx/virtual_scheduler.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QProcess>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <random>
#include <sys/resource.h>

// Every allocation of the process, Qt's own included, goes through malloc and its kin: counting them
// here gives the benchmarks an allocations-per-item figure. The sanitizers bring their own malloc.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__has_feature)
#define LUMRA_COUNT_ALLOCATIONS 1
#elif defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define LUMRA_COUNT_ALLOCATIONS 1
#endif
#endif

namespace {
std::atomic<int64_t> allocationCount{0};
}

#ifdef LUMRA_COUNT_ALLOCATIONS
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {
// The next definition in line (a heap profiler's, else the C library's), so that profilers still see
// every allocation. Until it is found, the C library's serves: looking it up may allocate.
template <typename Function>
Function* nextAllocator(Function*& next, const char* name, Function* fallback)
{
    static thread_local bool resolving = false;
    if (next)
        return next;
    if (resolving)
        return fallback;
    resolving = true;
    void* found = dlsym(RTLD_NEXT, name);
    resolving = false;
    next = found ? reinterpret_cast<Function*>(found) : fallback;
    return next;
}
} // namespace

extern "C" {
void* malloc(size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    static decltype(&__libc_malloc) next = nullptr;
    return nextAllocator(next, "malloc", __libc_malloc)(size);
}
void* calloc(size_t count, size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    static decltype(&__libc_calloc) next = nullptr;
    return nextAllocator(next, "calloc", __libc_calloc)(count, size);
}
void* realloc(void* pointer, size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    static decltype(&__libc_realloc) next = nullptr;
    return nextAllocator(next, "realloc", __libc_realloc)(pointer, size);
}
void* memalign(size_t alignment, size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    static decltype(&__libc_memalign) next = nullptr;
    return nextAllocator(next, "memalign", __libc_memalign)(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}
int posix_memalign(void** pointer, size_t alignment, size_t size)
{
    *pointer = memalign(alignment, size);
    return *pointer ? 0 : ENOMEM;
}
}
#endif

namespace {

const mapkit::LatLng kCity{-37.8124517, 144.9595111};
const QSizeF kView(390, 844);

// The backend as the map store sees it: every request stays open until the benchmark answers it, and
// the answer is parsed by the backend's decoder.
class OpenDataSource final : public backend::MapDataSource {
public:
    using Answer = rx::PassthroughSubject<QByteArray, backend::BackendError>;

    rx::Publisher<model::StopsAnswer, backend::BackendError>
    fetchPointsOfInterest(const std::optional<QString>&, double, double, qint64, double) override
    {
        return backend::AnswerDecoder::stops(open());
    }
    rx::Publisher<model::ParkingAnswer, backend::BackendError>
    fetchPOIParking(const std::optional<QString>&, const std::optional<QString>&, double, double, qint64,
                    const backend::LumraApi::Bounds&, double, double) override
    {
        return backend::AnswerDecoder::parking(open());
    }
    // Answers the latest request, and forgets the others.
    void answerLatest(const QByteArray& body)
    {
        std::shared_ptr<Answer> answer = std::move(m_answers.back());
        m_answers.clear();
        answer->send(body);
        answer->finish();
    }
    bool hasRequest() const { return !m_answers.empty(); }

private:
    rx::Publisher<QByteArray, backend::BackendError> open()
    {
        m_answers.push_back(std::make_shared<Answer>());
        return m_answers.back()->publisher();
    }
    std::vector<std::shared_ptr<Answer>> m_answers;
};

class NoLocation final : public backend::UserLocationDataSource {
public:
    const rx::CurrentValueSubject<OptionalCoordinate>& usersLocation() const override { return m_location; }
    bool hasLocationPermissions() const override { return true; }

private:
    rx::CurrentValueSubject<OptionalCoordinate> m_location;
};

class Configuration final : public backend::FeaturesConfiguration,
                            public backend::POIQueryToleranceConfiguration,
                            public backend::ZoomLevelConfiguration {
public:
    bool isParkingEnabled() const override { return true; }
    bool isTurnByTurnEnabled() const override { return false; }
    bool isFavouritesEnabled() const override { return false; }
    bool isOffersAndDiscountsEnabled() const override { return false; }
    std::optional<model::LaunchConfiguration::TurnByTurn> turnByTurn() const override { return std::nullopt; }
    double searchPaddingPercent() const override { return 0.7; }
    double requeryPaddingTolerancePercent() const override { return 0.7; }
    double defaultZoomLevel() const override { return 15; }
};

class NoFavourites final : public map::FavouritesSource {
public:
    QList<map::FavouritePlace> favouriteItems() const override { return {}; }
    QList<model::PointOfInterest> favouritePOIItems() const override { return {}; }
};

const QTimeZone& melbourne()
{
    static const QTimeZone zone("Australia/Melbourne");
    return zone;
}

// The app's map screen without its QML: the "lumra" edition's light style, the store, the view
// controller with the app's drawing components and marker images, on virtual time at 10:30 on a
// Monday.
struct MapScreen {
    platform::ConsoleCapture console;
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main{scheduler};
    platform::ManualClock clock{QDateTime(QDate(2023, 5, 1), QTime(10, 30), melbourne()), melbourne()};
    OpenDataSource data;
    NoLocation location;
    Configuration configuration;
    NoFavourites favourites;
    std::shared_ptr<platform::ScriptedLocationSource> locationSource =
        std::make_shared<platform::ScriptedLocationSource>(
            platform::LocationAuthorizationStatus::AuthorizedWhenInUse);
    backend::LumraLocationManager locationManager{locationSource};
    NoAnalytics analytics;
    platform::MemoryUserDefaults defaults;
    platform::RecordingUrlOpener urlOpener;
    kit::LumraAlert alerts{urlOpener};
    kit::ModalPresenter modals;
    map::MapStore store{location,
                        map::MapStore::Configuration(configuration),
                        map::MapStoreType::publicTransport,
                        std::make_shared<map::OfferDiscountSource>(),
                        favourites,
                        map::MapStore::ViewServices{analytics, defaults, alerts, modals, clock}};
    // The area's parking, which queries and sorts for the store as the app's does.
    parking::ParkingTimeStore stay{clock};
    parking::ParkingAreaStore area{store, data, location, stay};
    map::MapViewSubjects subjects;
    map::MapViewSubjects::PointOfInterestSubject stopRequests;
    map::MapViewSubjects::ParkingSubject parkingRequests;
    map::MapViewSubjects::PinSubject pinRequests;
    map::MapViewSubjects::FavouriteItemSubject favouriteRequests;
    map::MapViewSubjects::RegionChangingSubject regionChanging;
    map::MapViewSubjects::MapLoadingErrorSubject loadingError;
    mapkit::MapEngine engine{scheduler, kView};
    std::unique_ptr<map::MapViewController> controller;
    QImage image{kView.toSize(), QImage::Format_ARGB32_Premultiplied};

    MapScreen()
    {
        platform::InfoList::install({{QStringLiteral("APP_FLAVOUR"), QStringLiteral("lumra")}});
        kit::LumraStaticContent::resetCacheForTesting();
        subjects.selectedPointOfInterestAnnotation = &stopRequests;
        subjects.selectedPOIParkingAnnotation = &parkingRequests;
        subjects.selectedPinOnMapAnnotation = &pinRequests;
        subjects.selectedFavouriteItemAnnotation = &favouriteRequests;
        subjects.mapRegionChanging = &regionChanging;
        subjects.mapLoadingError = &loadingError;
        scheduler.runUntilIdle();
        controller = std::make_unique<map::MapViewController>(engine);
        controller->setLocationManager(&locationManager);
        controller->setStore(&store);
        controller->setSubjects(&subjects);
        controller->setAvailableTopSpace(594);
        controller->addStandardComponents();
        controller->viewDidLoad();
        scheduler.runUntilIdle();
    }
    ~MapScreen()
    {
        controller.reset();
        platform::InfoList::install({});
        kit::LumraStaticContent::resetCacheForTesting();
    }

    void settle()
    {
        scheduler.runUntilIdle();
        console.clear();
    }
    void render()
    {
        QPainter painter(&image);
        engine.render(painter);
    }
};

// The pages this process has touched for the first time so far.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

const char* const kStopKinds[] = {"bus_stop",      "tram_stop",  "train_station",
                                  "vline_station", "ferry_stop", "night_bus_stop"};

// A stop answer of n stops as the backend sends it, spread over the view and a margin around it at
// street level. Each seed gives other stops, so that consecutive answers are drawn afresh.
QByteArray stopAnswer(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dLat(-0.011, 0.011), dLon(-0.0075, 0.0075);
    std::uniform_int_distribution<int> kind(0, 5), id(1000, 99999);
    QByteArray out = R"({"type":"FeatureCollection","features":[)";
    for (int i = 0; i < n; ++i) {
        if (i)
            out += ',';
        const QByteArray stopId = QByteArray::number(id(rng)) + '-' + QByteArray::number(i);
        const double lat = kCity.latitude + dLat(rng);
        const double lon = kCity.longitude + dLon(rng);
        out += R"({"type":"Feature","id":"stop-)" + stopId +
               R"(","geometry":{"type":"Point","coordinates":[)" + QByteArray::number(lon, 'f', 6) + ',' +
               QByteArray::number(lat, 'f', 6) +
               R"(]},"properties":{"property-identifier":"point_of_interest","id":")" + stopId +
               R"(","name":"Stop )" + stopId + R"(","type":")" + kStopKinds[kind(rng)] +
               R"(","point-of-interest-details":{"address":"Collins St, Melbourne VIC 3000","routes":[)"
               R"({"id":"R-5","name":"5","color":"D1202F","nightService":false},)"
               R"({"id":"R-1","name":"1","color":"B5BD00","nightService":false}],"disruptions":[]}}})";
    }
    return out + "]}";
}

void BM_StopAnswerToFrame(benchmark::State& state)
{
    MapScreen screen;
    screen.store.setFilterActive(map::FilterPOIType::public_transport);
    screen.settle();
    const int n = int(state.range(0));
    const QByteArray answers[] = {stopAnswer(n, 1), stopAnswer(n, 2)};
    std::size_t drawn = 0;
    int turn = 0;
    for (auto _ : state) {
        // Parsed as the backend does, then read by the map.
        const auto parsed = model::StopsAnswer::parse(answers[turn]);
        const auto markers = map::PointOfInterestAnnotation::pointAnnotationsFromData(*parsed);
        turn ^= 1;
        screen.store.setPointAnnotations(markers);
        screen.settle();
        screen.render();
        drawn = screen.engine.frame().layers.size();
    }
    if (screen.controller->annotationManagers().pointAnnotationManager->annotations().size() != n ||
        drawn == 0)
        state.SkipWithError("the stops were not drawn");
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_StopAnswerToFrame)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// A parking answer: car parks (priced, free, some with hours that close them for the stay) and
// on-street stretches (mostly lines, a few areas), all inside the queried view. The price moves with
// the seed, so that consecutive answers are drawn afresh.
QByteArray parkingAnswer(const QList<QPointF>& visible, int carParks, int streets, unsigned seed)
{
    // The middle of the queried view, as latitude and longitude.
    const QRectF box = QPolygonF(visible).boundingRect();
    const QRectF inner = box.adjusted(box.width() / 4, box.height() / 4, -box.width() / 4, -box.height() / 4);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> lats(inner.left(), inner.right()),
        lons(inner.top(), inner.bottom()), step(-0.0008, 0.0008);
    std::uniform_int_distribution<int> cents(200, 4000), bays(20, 900), metres(100, 4000);
    const char* const availability[] = {"vacancies", "full", "not_provided"};
    // Each chain below starts with a QByteArray: a literal on the left of + inserts at the front.
    QByteArray out = R"({"type":"FeatureCollection","features":[)";
    out.reserve(qsizetype(carParks) * 700 + qsizetype(streets) * 500);
    auto coordinate = [](double lat, double lon) {
        return QByteArray(1, '[') + QByteArray::number(lon, 'f', 6) + ',' + QByteArray::number(lat, 'f', 6) +
               ']';
    };
    for (int i = 0; i < carParks; ++i) {
        if (i)
            out += ',';
        const QByteArray id = QByteArray::number(i);
        const double lat = lats(rng), lon = lons(rng);
        const QByteArray cost = i % 9 == 0 ? QByteArray("-1") : QByteArray::number(cents(rng) / 100.0);
        const QByteArray hours =
            i % 7 == 0
                ? R"({"mon":{"openTime":"12:00","closeTime":"18:00"}})"
                : R"({"mon":{"openTime":"06:00","closeTime":"23:00"},"tue":{"openTime":"06:00","closeTime":"23:00"}})";
        out +=
            QByteArray(R"({"type":"Feature","geometry":{"type":"Point","coordinates":)") +
            coordinate(lat, lon) +
            R"(},"properties":{"property-identifier":"point_of_interest_parking_offstreet","id":"P-)" + id +
            R"(","type":"off_street","name":"Car Park )" + id +
            R"(","address":"Therry St","suburb":"Melbourne","detail-url":"/parking/locations/off_street/P-)" +
            id + R"(","parking-availability":"vacancies","cost":)" + cost +
            R"(,"free-bays":41,"number-of-bays":)" + QByteArray::number(bays(rng)) + R"(,"distance":)" +
            QByteArray::number(metres(rng)) + R"(,"opening-hours":)" + hours +
            R"(,"routes":[{"transportType":"road","arrivalTime":"2023-05-01T10:41:12.5+1000","durationSec":672}]}})";
    }
    for (int i = 0; i < streets; ++i) {
        out += ',';
        const QByteArray id = QByteArray::number(i);
        double lat = lats(rng), lon = lons(rng);
        QByteArray geometry;
        if (i % 10 == 0) {
            const double d = 0.0003;
            geometry = QByteArray(R"({"type":"MultiPolygon","coordinates":[[[)") + coordinate(lat, lon) +
                       ',' + coordinate(lat, lon + d) + ',' + coordinate(lat + d, lon + d) + ',' +
                       coordinate(lat, lon) + "]]]}";
        } else {
            geometry = QByteArray(R"({"type":"LineString","coordinates":[)") + coordinate(lat, lon);
            for (int k = 0; k < 4; ++k) {
                lat += step(rng) / 4;
                lon += step(rng);
                geometry += ',';
                geometry += coordinate(lat, lon);
            }
            geometry += "]}";
        }
        out +=
            QByteArray(R"({"type":"Feature","geometry":)") + geometry +
            R"(,"properties":{"property-identifier":"point_of_interest_parking_onstreet","id":"S-)" + id +
            R"(","type":"on_street","address":"Collins St between Queen St and William St","parking-availability":")" +
            availability[(i + int(seed)) % 3] +
            R"(","cost":7.2,"distance":980,)"
            R"("routes":[{"transportType":"scooter","arrivalTime":"2023-05-01T10:35:40.0+1000","durationSec":240}]}})";
    }
    return out + "]}";
}

// The given number of parking features (three car parks to five on-street stretches) from the answer
// to the map's layers.
void BM_ParkingAnswerToLayers(benchmark::State& state)
{
    const int total = int(state.range(0));
    const int carParkCount = total * 3 / 8;
    const int streetCount = total - carParkCount;
    MapScreen screen;
    screen.store.setActiveMap(map::FilterPOIType::parking);
    screen.settle();
    const QList<QPointF> visible = screen.store.mapRegion().value().visiblePolygon;
    const QByteArray answers[] = {parkingAnswer(visible, carParkCount, streetCount, 1),
                                  parkingAnswer(visible, carParkCount, streetCount, 2)};
    int turn = 0;
    // As the app's loop does: the memory of a large answer is handed back once answers have been quiet
    // for a while, so answers in a row, as here, keep the parser's buffers and the heap between them.
    // That release, after the last of them, is not timed.
    const model::json::ScopedReleaseHook release(
        [&scheduler = screen.scheduler](std::chrono::milliseconds quiet, std::function<void()> work) {
            return scheduler.postAfter(quiet, std::move(work));
        });
    // Every size times answers in a row: the first answer of a process, whose parser and heap are cold,
    // has a benchmark of its own, and taken here it would weigh 1/8 of the few runs at 50,000 but far
    // less at 5,000.
    for (const QByteArray& answer : answers) {
        screen.area.retryFetchPOIParking(false, true);
        screen.data.answerLatest(answer);
        screen.settle();
    }
    const int64_t allocationsBefore = allocationCount.load();
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        screen.area.retryFetchPOIParking(false, true);
        screen.data.answerLatest(answers[turn]);
        turn ^= 1;
        screen.settle();
    }
    const mapkit::Style& style = screen.engine.style();
    const auto* carParks = style.source(QLatin1String(map::ClusteredParkingLayers::sourceIdentifier));
    const auto* streets = style.source(QLatin1String(map::ParkingLayers::onStreetSourceIdentifier));
    if (!carParks || carParks->features().size() != std::size_t(carParkCount) || !streets ||
        streets->features().size() != std::size_t(streetCount) ||
        screen.area.pOIAreaOffstreetParkingAnnotations().value_or(map::MapStore::ParkingList()).size() !=
            carParkCount)
        state.SkipWithError("the parking was not drawn");
    state.SetItemsProcessed(int64_t(state.iterations()) * total);
    state.counters["allocs/feature"] =
        double(allocationCount.load() - allocationsBefore) / double(int64_t(state.iterations()) * total);
    // Pages the answers touched afresh: what a heap that grows and is handed back costs on top.
    state.counters["faults/feature"] =
        double(minorFaults() - faultsBefore) / double(int64_t(state.iterations()) * total);
    // Quiet at last: the memory goes back, as after the last answer in the app, before what runs next.
    screen.scheduler.advance(std::chrono::seconds(2));
}
BENCHMARK(BM_ParkingAnswerToLayers)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
// One answer takes about a second here: a sample of a single answer would make its growth figure noise.
BENCHMARK(BM_ParkingAnswerToLayers)->Arg(50000)->Iterations(8)->Unit(benchmark::kMillisecond);

// What the map's marker list does after a parking answer: reads the drawn car parks (their names,
// prices, and where a tap reaches each) from a frame laid out afresh. The layout itself, which the next
// frame draws from, is made beforehand.
void BM_MarkerListAfterAParkingAnswer(benchmark::State& state)
{
    const int total = int(state.range(0));
    const int carParkCount = total * 3 / 8;
    MapScreen screen;
    map::MapMarkerList list;
    list.setController(screen.controller.get());
    screen.store.setActiveMap(map::FilterPOIType::parking);
    screen.settle();
    const QList<QPointF> visible = screen.store.mapRegion().value().visiblePolygon;
    screen.area.retryFetchPOIParking(false, true);
    screen.data.answerLatest(parkingAnswer(visible, carParkCount, total - carParkCount, 1));
    screen.settle();
    const double zoom = screen.engine.cameraState().zoom;
    bool nudged = false;
    for (auto _ : state) {
        state.PauseTiming();
        // A camera a hair apart each time: a frame laid out afresh.
        nudged = !nudged;
        screen.engine.setCamera(mapkit::CameraOptions{{}, {}, zoom + (nudged ? 0.001 : 0.0), {}, {}});
        screen.engine.frame();
        state.ResumeTiming();
        list.refresh();
    }
    if (list.count() == 0)
        state.SkipWithError("no marker was read");
    state.counters["markers"] = list.count();
}
BENCHMARK(BM_MarkerListAfterAParkingAnswer)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The first parking answer of a process beside the answers after it, in a process of its own whose heap
// is as fresh as the app's at its first tap on the parking chip: its screen made, no answer read yet.
// The child prints "cold <ms> <faults> steady <ms> <faults>": the first answer's time and page faults,
// and the medians of the eleven after it. As in the app, the release hook hands the memory of each answer
// back once the loop has been quiet a second, as it is between taps.
constexpr const char* firstAnswerChild = "--first-parking-answer-child=";

int runFirstAnswerChild(int total)
{
    using Clock = std::chrono::steady_clock;
    const int carParkCount = total * 3 / 8;
    const int streetCount = total - carParkCount;
    const auto faults = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return double(usage.ru_minflt + usage.ru_majflt);
    };
    MapScreen screen;
    const model::json::ScopedReleaseHook release(
        [&screen](std::chrono::milliseconds quiet, std::function<void()> work) {
            return screen.scheduler.postAfter(quiet, std::move(work));
        });
    screen.store.setActiveMap(map::FilterPOIType::parking);
    screen.settle();
    const QList<QPointF> visible = screen.store.mapRegion().value().visiblePolygon;
    const QByteArray answers[] = {parkingAnswer(visible, carParkCount, streetCount, 1),
                                  parkingAnswer(visible, carParkCount, streetCount, 2)};
    std::vector<double> ms;
    std::vector<double> pageFaults;
    for (int turn = 0; turn < 12; ++turn) {
        const double faultsBefore = faults();
        const auto start = Clock::now();
        screen.area.retryFetchPOIParking(false, true);
        screen.data.answerLatest(answers[turn % 2]);
        screen.settle();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        pageFaults.push_back(faults() - faultsBefore);
        screen.scheduler.advance(std::chrono::milliseconds(1000));
    }
    const auto* carParks =
        screen.engine.style().source(QLatin1String(map::ClusteredParkingLayers::sourceIdentifier));
    if (!carParks || carParks->features().size() != std::size_t(carParkCount))
        return 1;
    const auto medianAfterFirst = [](std::vector<double> values) {
        values.erase(values.begin());
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("cold %s %s steady %s %s\n", qPrintable(QString::number(ms[0], 'f', 3)),
                qPrintable(QString::number(pageFaults[0], 'f', 0)),
                qPrintable(QString::number(medianAfterFirst(ms), 'f', 3)),
                qPrintable(QString::number(medianAfterFirst(pageFaults), 'f', 0)));
    return 0;
}

// The first parking answer (cold_ms) beside the median of the answers after it (steady_ms), and their
// ratio: the first tap on the parking chip. Each iteration asks a fresh process for one first answer.
void BM_ParkingFirstAnswer(benchmark::State& state)
{
    std::vector<double> cold, coldFaults, steady, steadyFaults;
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QLatin1String(firstAnswerChild) + QString::number(state.range(0))});
        const bool ended = child.waitForFinished(120000);
        const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
        if (!ended || child.exitCode() != 0 || words.size() != 6 || words[0] != "cold") {
            state.SkipWithError("the first answer's process measured nothing");
            return;
        }
        cold.push_back(words[1].toDouble());
        coldFaults.push_back(words[2].toDouble());
        steady.push_back(words[4].toDouble());
        steadyFaults.push_back(words[5].toDouble());
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["cold_ms"] = median(cold);
    state.counters["steady_ms"] = median(steady);
    state.counters["ratio"] = median(steady) > 0 ? median(cold) / median(steady) : 0;
    state.counters["cold_faults"] = median(coldFaults);
    state.counters["steady_faults"] = median(steadyFaults);
}
// The time is the children's, start-up included: the figures are the counters.
BENCHMARK(BM_ParkingFirstAnswer)->Arg(5000)->Iterations(5)->Unit(benchmark::kMillisecond);

// A pan across the city centre with 2,000 stops in view: each frame moves the camera a few points
// and is laid out and drawn afresh.
void BM_RenderFrame2000(benchmark::State& state)
{
    MapScreen screen;
    screen.store.setFilterActive(map::FilterPOIType::public_transport);
    screen.settle();
    screen.store.setPointAnnotations(map::PointOfInterestAnnotation::pointAnnotationsFromData(
        *model::StopsAnswer::parse(stopAnswer(2000, 3))));
    screen.settle();
    double dx = 6;
    int frames = 20; // half a swing each way
    for (auto _ : state) {
        if (++frames % 40 == 0)
            dx = -dx; // back and forth, so that the stops stay in view
        screen.engine.panBy(QPointF(dx, dx / 2));
        screen.render();
    }
    screen.settle();
    if (screen.controller->annotationManagers().pointAnnotationManager->annotations().size() != 2000)
        state.SkipWithError("the stops were not drawn");
}
BENCHMARK(BM_RenderFrame2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    if (argc == 2 && QByteArray(argv[1]).startsWith(firstAnswerChild))
        return runFirstAnswerChild(QByteArray(argv[1]).mid(qstrlen(firstAnswerChild)).toInt());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
