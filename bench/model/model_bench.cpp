#include "model/answer_memory.h"
#include "model/geojson_feature.h"
#include "model/open_time_status.h"
#include "model/point_of_interest.h"

#include "platform/console.h"
#include "platform/manual_clock.h"
#include "rx/virtual_scheduler.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>

#include <simdjson.h>

namespace {

// A points-of-interest answer of the given number of stops, each served by three routes: about
// 500 bytes a stop.
QByteArray makeAnswer(int stops)
{
    static const char* const types[] = {"train_station", "tram_stop",      "bus_stop",
                                        "ferry_stop",    "night_bus_stop", "vline_station"};
    QByteArray out = R"({"type":"FeatureCollection","features":[)";
    for (int i = 0; i < stops; ++i) {
        if (i)
            out += ',';
        const QByteArray id = QByteArray::number(10000 + i);
        const QByteArray lat = QByteArray::number(-37.8 - (i % 100) * 0.001, 'f', 6);
        const QByteArray lon = QByteArray::number(144.9 + (i / 100) * 0.001, 'f', 6);
        out += R"({"type":"Feature","geometry":{"type":"Point","coordinates":[)" + lon + "," + lat +
               R"(]},"properties":{"property-identifier":"point_of_interest","id":")" + id +
               R"(","name":"Stop )" + id + R"( Street","type":")" + types[i % 6] +
               R"(","point-of-interest-details":{"address":")" + id + R"( Example Rd, Melbourne","routes":[)";
        for (int r = 0; r < 3; ++r) {
            if (r)
                out += ',';
            const QByteArray name = QByteArray::number((i * 7 + r * 13) % 120 + 1) + (r == 2 ? "a" : "");
            out += R"({"id":"R-)" + name + R"(","name":")" + name + R"(","color":"FFB531","nightService":)" +
                   (r == 1 ? "true" : "false") + "}";
        }
        out += R"(],"disruptions":[]}}})";
    }
    out += "]}";
    return out;
}

// A stops answer shaped as the backend writes it (the sample city's and the fixtures'): the feature's
// own id, names of streets and stations, an address for most stops, one to six routes named as lines
// are, and the disruptions of the disrupted routes (a quarter of the stops), each with its texts.
QByteArray makeFixtureAnswer(int stops)
{
    static const char* const types[] = {"train_station", "tram_stop",  "bus_stop",       "tram_stop",
                                        "bus_stop",      "ferry_stop", "night_bus_stop", "vline_station"};
    static const char* const streets[] = {"Swanston St",   "Flinders St",  "Elizabeth St", "Collins St",
                                          "Bourke St",     "Lonsdale St",  "La Trobe St",  "Spencer St",
                                          "Queen St",      "William St",   "King St",      "Russell St",
                                          "Exhibition St", "Spring St",    "Victoria Pde", "Nicholson St",
                                          "Lygon St",      "Rathdowne St", "Brunswick St", "Smith St"};
    static const char* const suburbs[] = {
        "Melbourne VIC 3000", "Carlton VIC 3053",  "Fitzroy VIC 3065",     "Southbank VIC 3006",
        "Docklands VIC 3008", "Richmond VIC 3121", "Collingwood VIC 3066", "North Melbourne VIC 3051"};
    static const char* const lines[][3] = {{"R-SANDRINGHAM", "Sandringham", "F178AF"},
                                           {"R-FRANKSTON", "Frankston", "028430"},
                                           {"R-CRANBOURNE", "Cranbourne", "279FD5"},
                                           {"R-CITY CIRCLE", "City Circle", "6B4C2A"},
                                           {"R-72", "72", "9ABCBE"},
                                           {"R-5", "5", "D1202F"},
                                           {"R-16", "16", "FBD872"},
                                           {"R-1", "1", "B5BD00"},
                                           {"R-3", "3", "8DC8E8"},
                                           {"R-86", "86", "FFB531"},
                                           {"R-96", "96", "C6007E"},
                                           {"R-109", "109", "E87722"},
                                           {"R-941", "941", "1D1D1B"},
                                           {"R-WERRIBEE", "Werribee", "028430"},
                                           {"R-UPFIELD", "Upfield", "279FD5"},
                                           {"R-HURSTBRIDGE", "Hurstbridge", "BE1014"}};
    static const char* const disruptions[] = {
        R"({"id":"D1","title":"Buses replace trains","description":"Buses replace trains between the outer stations this weekend.","url":"https://transport.example/disruptions/D1"})",
        R"({"id":"D2","title":null,"description":"A tram stop on this route is closed for works.","url":null})",
        R"({"id":"D3","title":"Lift out of service","description":null,"url":"https://transport.example/disruptions/D3"})"};
    constexpr int streetCount = int(std::size(streets));
    QByteArray out = R"({"type":"FeatureCollection","features":[)";
    out.reserve(qsizetype(stops) * 900);
    for (int i = 0; i < stops; ++i) {
        if (i)
            out += ',';
        const QByteArray id = QByteArray::number(10001 + i);
        const QByteArray lat = QByteArray::number(-37.8 - (i % 100) * 0.001, 'f', 6);
        const QByteArray lon = QByteArray::number(144.9 + (i / 100) * 0.001, 'f', 6);
        const char* const type = types[i % std::size(types)];
        const bool station = i % std::size(types) == 0 || i % std::size(types) == 7;
        const QByteArray street = streets[i % streetCount];
        const QByteArray across = streets[(i / streetCount + i + 1) % streetCount];
        const QByteArray name = station ? street.left(street.size() - 3) + " Station"
                                        : street + " / " + across + (i % 5 == 0 ? " #" + id.right(1) : "");
        const QByteArray address = i % 3 == 0 && !station
                                       ? QByteArray("null")
                                       : '"' + QByteArray::number(1 + i % 400) + ' ' + street + ", " +
                                             suburbs[(i / 7) % std::size(suburbs)] + '"';
        out += R"({"type":"Feature","id":"stop-)" + id + R"(","geometry":{"type":"Point","coordinates":[)" +
               lon + "," + lat + R"(]},"properties":{"property-identifier":"point_of_interest","id":")" + id +
               R"(","name":")" + name + R"(","type":")" + type +
               R"(","point-of-interest-details":{"address":)" + address + R"(,"routes":[)";
        const int routeCount = 1 + (i * 5) % 6;
        for (int r = 0; r < routeCount; ++r) {
            if (r)
                out += ',';
            const auto& line = lines[(i * 3 + r * 7) % std::size(lines)];
            out += QByteArray(R"({"id":")") + line[0] + R"(","name":")" + line[1] + R"(","color":")" +
                   line[2] + R"(","nightService":)" + (line[0][2] == '9' ? "true" : "false") + "}";
        }
        out += R"(],"disruptions":[)";
        if (i % 4 == 1)
            out += disruptions[(i / 4) % std::size(disruptions)];
        if (i % 12 == 5)
            out += QByteArray(",") + disruptions[(i / 12 + 1) % std::size(disruptions)];
        out += "]}}}";
    }
    out += "]}";
    return out;
}

const QByteArray& answer(int stops, bool fixtureShaped = false)
{
    static std::map<std::pair<int, bool>, QByteArray> answers;
    auto found = answers.find({stops, fixtureShaped});
    if (found == answers.end())
        found = answers
                    .emplace(std::pair(stops, fixtureShaped),
                             fixtureShaped ? makeFixtureAnswer(stops) : makeAnswer(stops))
                    .first;
    return found->second;
}

// The app's main loop as the decoder meets it: the app hands the memory of a large answer back once
// answers have been quiet for a second, through the release hook its composition installs. Here the
// loop's time is virtual and never moves, so the answers of a benchmark come as a burst does in the app
// (a pan across a busy centre): the parser keeps its buffers from one to the next, and nothing is
// trimmed between them. Without the hook every answer over 1 MB would be trimmed at once, and every
// answer over 8 MB would drop the parser, as happens in tools that run no loop, never in the app.
struct AppMainLoop {
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main{scheduler};
    model::json::ScopedReleaseHook release{
        [this](std::chrono::milliseconds quiet, std::function<void()> work) {
            return scheduler.postAfter(quiet, std::move(work));
        }};
};

// Decoding a stops answer into its records (decode:1) beside simdjson's bare parse of the same bytes
// (decode:0), at 500, 5,000 and 50,000 stops, each with its parser warmed by one answer first. Answers
// in a burst, on the app's main loop.
void decodeOnce(benchmark::State& state, const QByteArray& bytes, int stops)
{
    auto decoded =
        model::decode<model::GeoJSONFeatureCollection<model::PointOfInterest>>(bytes, QTimeZone::utc());
    if (!decoded.ok() || decoded->features.size() != stops)
        state.SkipWithError("decoding failed");
    benchmark::DoNotOptimize(decoded);
}

void parseOnce(benchmark::State& state, simdjson::dom::parser& parser, const QByteArray& bytes)
{
    simdjson::dom::element root;
    if (parser.parse(bytes.constData(), size_t(bytes.size())).get(root))
        state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(root);
}

void BM_DecodeStops(benchmark::State& state)
{
    const int stops = int(state.range(0));
    const bool decode = state.range(1) != 0;
    const QByteArray& bytes = answer(stops);
    AppMainLoop loop;
    simdjson::dom::parser parser;
    const auto once = [&] { decode ? decodeOnce(state, bytes, stops) : parseOnce(state, parser, bytes); };
    once();
    for (auto _ : state)
        once();
    state.SetLabel(decode ? "decode" : "bare parse");
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_DecodeStops)
    ->ArgNames({"stops", "decode"})
    ->ArgsProduct({{500, 5000, 50000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A stops answer with one broken text (a byte that is not UTF-8 in one stop's name), decoded: the
// parser refuses it, the answer is mended and parsed again. An answer of valid texts never takes this
// path; beside BM_DecodeStops/decode:1 it shows what mending costs.
void BM_DecodeBrokenText(benchmark::State& state)
{
    const int stops = int(state.range(0));
    QByteArray bytes = answer(stops);
    bytes.insert(bytes.indexOf(R"("name":"Stop )") + 8, "\xff");
    AppMainLoop loop;
    // Each decoding says on the console what it mended.
    const auto sink = platform::Console::setSink([](const QString&) {});
    decodeOnce(state, bytes, stops);
    for (auto _ : state)
        decodeOnce(state, bytes, stops);
    platform::Console::setSink(sink);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_DecodeBrokenText)
    ->ArgNames({"stops"})
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

// The same two, one after the other in every iteration, and their ratio: a machine whose speed
// drifts between two benchmarks drifts alike for both halves of one iteration. In the benchmark's own
// shape (shape:0) and in the shape of the backend's answers (shape:1); a burst on the app's main loop.
void BM_DecodeToBareParse(benchmark::State& state)
{
    const int stops = int(state.range(0));
    const bool fixtureShaped = state.range(1) != 0;
    const QByteArray& bytes = answer(stops, fixtureShaped);
    AppMainLoop loop;
    simdjson::dom::parser parser;
    parseOnce(state, parser, bytes);
    decodeOnce(state, bytes, stops);
    std::chrono::duration<double> parsing{};
    std::chrono::duration<double> decoding{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        parseOnce(state, parser, bytes);
        const auto parsed = std::chrono::steady_clock::now();
        decodeOnce(state, bytes, stops);
        decoding += std::chrono::steady_clock::now() - parsed;
        parsing += parsed - start;
    }
    const double iterations = double(state.iterations());
    state.counters["parse_ms"] = parsing.count() * 1000 / iterations;
    state.counters["decode_ms"] = decoding.count() * 1000 / iterations;
    state.counters["ratio"] = parsing.count() > 0 ? decoding.count() / parsing.count() : 0;
    state.SetLabel(fixtureShaped ? "fixture shape" : "bench shape");
}
BENCHMARK(BM_DecodeToBareParse)
    ->ArgNames({"stops", "shape"})
    ->ArgsProduct({{500, 5000, 50000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_QJsonParseOnly(benchmark::State& state)
{
    const QByteArray& bytes = answer(5000);
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(bytes);
        if (doc.isNull())
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_QJsonParseOnly)->Unit(benchmark::kMillisecond);

} // namespace

// The opening status of 300 car parks for one planned stay, as the price sort and the list rows ask
// for it: a weekly list each, with daytime, overnight, until-midnight and around-the-clock hours.
void BM_OpeningStatus(benchmark::State& state)
{
    const QTimeZone melbourne("Australia/Melbourne");
    platform::ManualClock clock(QDateTime(QDate(2026, 12, 9), QTime(17, 40), melbourne), melbourne);
    static const char* const shapes[][2] = {
        {"08:00", "18:00"}, {"18:00", "02:00"}, {"07:00", "24:00"}, {"00:00", "00:00"}, {"09:30", "17:45"}};
    QList<QList<model::OpeningHour>> carParks;
    for (int i = 0; i < 300; ++i) {
        QList<model::OpeningHour> week;
        for (int day = 0; day < 7; ++day) {
            const auto& shape = shapes[(i + day) % 5];
            week.append({model::OpeningHourType(day),
                         {QString::fromLatin1(shape[0]), QString::fromLatin1(shape[1])}});
        }
        carParks.append(week);
    }
    const QDateTime start = clock.now();
    const QDateTime end = start.addSecs(3600);
    for (auto _ : state) {
        int open = 0;
        for (const auto& hours : carParks)
            open += model::openTimeStatus(start, end, hours, clock.now()) == model::OpenTimeStatus::open;
        benchmark::DoNotOptimize(open);
    }
    state.SetItemsProcessed(state.iterations() * carParks.size());
}
BENCHMARK(BM_OpeningStatus);

BENCHMARK_MAIN();
