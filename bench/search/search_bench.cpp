/*
 * Times the whole way from a place-search answer to list rows: each iteration decodes the same
 * JSON text and builds rows from the result, with a fixed centre and locale. The text is built on
 * the first call and handed out by reference after that. A failed decode ends the run with an
 * error.
 */
#include "model/geojson_decoder.h"
#include "search/search_destination_rows.h"

#include <benchmark/benchmark.h>

namespace {

// A place-search answer of 50 places around the city centre, of every kind, some without an address.
const QByteArray& answer()
{
    static const QByteArray bytes = [] {
        static const char* const kinds[] = {"location", "airport", "station", "transit_hub", "bus_stop"};
        QByteArray out = R"({"type":"FeatureCollection","features":[)";
        for (int i = 0; i < 50; ++i) {
            if (i)
                out += ',';
            const QByteArray n = QByteArray::number(i);
            // The remainders put longitude offsets between -0.04 and 0.038 and latitude offsets
            // between -0.05 and 0.038. As 7 and 9 share no factor, no two of the 50 places have
            // the same position.
            const QByteArray longitude = QByteArray::number(144.9595111 + (i % 7) * 0.013 - 0.04, 'f', 7);
            const QByteArray latitude = QByteArray::number(-37.8124517 + (i % 9) * 0.011 - 0.05, 'f', 7);
            // Every fourth place, from 0 on, leaves the address member out altogether instead of
            // writing null.
            out += R"({"type":"Feature","geometry":{"type":"Point","coordinates":[)" + longitude + ',' +
                   latitude + R"(]},"properties":{"id":"place-)" + n + R"(","name":"Town Place )" + n + '"' +
                   (i % 4 == 0 ? QByteArray()
                               : R"(,"address":")" + n + R"( Swanston Street, Melbourne VIC 3000")") +
                   R"(,"type":")" + kinds[i % 5] + R"("}})";
        }
        out += "]}";
        return out;
    }();
    return bytes;
}

void BM_SearchAnswerToRows(benchmark::State& state)
{
    const std::optional<model::Coordinate> centre = model::Coordinate{-37.8124517, 144.9595111, -1, -1};
    for (auto _ : state) {
        auto decoded = model::GeoJSONDecoder::decodeSearchDestinationResults(answer());
        if (!decoded) {
            state.SkipWithError("the answer does not decode");
            return;
        }
        auto rows = search::SearchDestinationRows::makeRows(decoded.value(), centre,
                                                            QLocale(QLocale::English, QLocale::Australia));
        benchmark::DoNotOptimize(rows);
    }
    // Must match the number of places answer() writes.
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_SearchAnswerToRows);

} // namespace

BENCHMARK_MAIN();
