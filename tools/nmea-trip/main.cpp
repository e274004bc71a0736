// lumra-nmea-trip ANSWER.json OUT.nmea [--journey N] [--speed M_PER_S] [--detour START_M LENGTH_M OFFSET_M]
//
// Reads a journey planner answer (GET /api/journeys?...), joins the legs of one of its journeys and
// writes a log of one fix a second along them, starting now, that the app replays when
// LUMRA_NMEA_LOG names it. The detour leaves the route sideways for a stretch.
#include "guidance/nmea_trip_writer.h"
#include "model/encoded_polyline.h"
#include "model/journey_routes.h"
#include "model/json_reader.h"
#include "platform/system_clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <optional>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 3) {
        err << "usage: lumra-nmea-trip ANSWER.json OUT.nmea [--journey N] [--speed M_PER_S] "
               "[--detour START_M LENGTH_M OFFSET_M]\n";
        return 2;
    }
    int journeyIndex = 0;
    double speed = 5;
    std::optional<guidance::NmeaTripWriter::Detour> detour;
    for (int i = 3; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--journey") && i + 1 < args.size())
            journeyIndex = args[++i].toInt();
        else if (args[i] == QLatin1String("--speed") && i + 1 < args.size())
            speed = args[++i].toDouble();
        else if (args[i] == QLatin1String("--detour") && i + 3 < args.size()) {
            detour = guidance::NmeaTripWriter::Detour{args[i + 1].toDouble(), args[i + 2].toDouble(),
                                                      args[i + 3].toDouble()};
            i += 3;
        } else {
            err << "lumra-nmea-trip: unknown argument " << args[i] << '\n';
            return 2;
        }
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        err << "lumra-nmea-trip: cannot read " << args[1] << '\n';
        return 1;
    }
    const auto answer = model::decode<model::JourneyRoutes>(in.readAll());
    if (!answer || journeyIndex < 0 || journeyIndex >= answer.value().journeys.size()) {
        err << "lumra-nmea-trip: no journey " << journeyIndex << " in " << args[1] << '\n';
        return 1;
    }
    QList<model::Coordinate> line;
    for (const auto& leg : answer.value().journeys[journeyIndex].legs)
        line.append(model::EncodedPolyline::decode(leg.encodedPolyline).value_or(QList<model::Coordinate>()));
    if (line.size() < 2) {
        err << "lumra-nmea-trip: the journey has no line\n";
        return 1;
    }
    QFile out(args[2]);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        err << "lumra-nmea-trip: cannot write " << args[2] << '\n';
        return 1;
    }
    out.write(guidance::NmeaTripWriter::log(line, speed, platform::SystemClock().now(), detour).toLatin1());
    return 0;
}
