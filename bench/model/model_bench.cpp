#include "model/geojson_feature.h"
#include "model/open_time_status.h"
#include "model/point_of_interest.h"

#include "platform/manual_clock.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <simdjson.h>

namespace {

// One points-of-interest answer of 5,000 stops, each served by three routes.
const QByteArray& answer()
{
    static const QByteArray bytes = [] {
        static const char* const types[] = {"train_station", "tram_stop",      "bus_stop",
                                            "ferry_stop",    "night_bus_stop", "vline_station"};
        QByteArray out = R"({"type":"FeatureCollection","features":[)";
        for (int i = 0; i < 5000; ++i) {
            if (i)
                out += ',';
            const QByteArray id = QByteArray::number(10000 + i);
            const QByteArray lat = QByteArray::number(-37.8 - (i % 100) * 0.001, 'f', 6);
            const QByteArray lon = QByteArray::number(144.9 + (i / 100) * 0.001, 'f', 6);
            out += R"({"type":"Feature","geometry":{"type":"Point","coordinates":[)" + lon + "," + lat +
                   R"(]},"properties":{"property-identifier":"point_of_interest","id":")" + id +
                   R"(","name":"Stop )" + id + R"( Street","type":")" + types[i % 6] +
                   R"(","point-of-interest-details":{"address":")" + id +
                   R"( Example Rd, Melbourne","routes":[)";
            for (int r = 0; r < 3; ++r) {
                if (r)
                    out += ',';
                const QByteArray name = QByteArray::number((i * 7 + r * 13) % 120 + 1) + (r == 2 ? "a" : "");
                out += R"({"id":"R-)" + name + R"(","name":")" + name +
                       R"(","color":"FFB531","nightService":)" + (r == 1 ? "true" : "false") + "}";
            }
            out += R"(],"disruptions":[]}}})";
        }
        out += "]}";
        return out;
    }();
    return bytes;
}

void BM_DecodePointsOfInterest(benchmark::State& state)
{
    const QByteArray& bytes = answer();
    for (auto _ : state) {
        auto decoded =
            model::decode<model::GeoJSONFeatureCollection<model::PointOfInterest>>(bytes, QTimeZone::utc());
        if (!decoded.ok() || decoded->features.size() != 5000)
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_DecodePointsOfInterest)->Unit(benchmark::kMillisecond);

void BM_SimdjsonParseOnly(benchmark::State& state)
{
    const QByteArray& bytes = answer();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(bytes.constData(), size_t(bytes.size())).get(root))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_SimdjsonParseOnly)->Unit(benchmark::kMillisecond);

void BM_QJsonParseOnly(benchmark::State& state)
{
    const QByteArray& bytes = answer();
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
    platform::ScopedClock installed(clock);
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
            open += model::openTimeStatus(start, end, hours) == model::OpenTimeStatus::open;
        benchmark::DoNotOptimize(open);
    }
    state.SetItemsProcessed(state.iterations() * carParks.size());
}
BENCHMARK(BM_OpeningStatus);

BENCHMARK_MAIN();
