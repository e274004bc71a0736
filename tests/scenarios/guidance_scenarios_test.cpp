#include "app_under_test.h"
#include "drawn_map.h"
#include "figures.h"
#include "first_steps.h"
#include "scenario.h"

#include "guidance/nmea_trip_writer.h"
#include "model/encoded_polyline.h"
#include "model/journey_routes.h"
#include "model/json_reader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineF>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <cmath>

namespace scenarios {
namespace {

// Where the phone starts: a street corner across town from the town hall.
const model::Coordinate start{-37.80010, 144.98120, -1, -1};
constexpr double cyclingSpeed = 5; // metres a second

QString pair(const model::Coordinate& c)
{
    return QString::number(c.latitude, 'f', 6) + u',' + QString::number(c.longitude, 'f', 6);
}

// The sentences of one fix, stamped `second` seconds after the trip's start, heading to `next`.
QByteArray fix(const model::Coordinate& at, const model::Coordinate& next, int second, double speed)
{
    const double north = next.latitude - at.latitude;
    const double east = (next.longitude - at.longitude) * std::cos(at.latitude * M_PI / 180);
    const double course = std::fmod(std::atan2(east, north) * 180 / M_PI + 360, 360);
    const QDateTime when = AppUnderTest::startInstant().toUTC().addSecs(second);
    return guidance::NmeaTripWriter::sentences(at, when, speed, course).toLatin1();
}

// The town hall, as the backend's place search gives it.
std::optional<model::Coordinate> townHall(SampleBackendProcess& backend)
{
    const auto answer = backend.apiGet(QStringLiteral("/places/search?location=&query=Town%20Hall"));
    if (!answer)
        return std::nullopt;
    for (const QJsonValue& feature : QJsonDocument::fromJson(*answer).object().value(u"features").toArray()) {
        const QJsonObject place = feature.toObject();
        if (place.value(u"properties").toObject().value(u"name").toString() != QLatin1String("Town Hall"))
            continue;
        const QJsonArray lonLat = place.value(u"geometry").toObject().value(u"coordinates").toArray();
        return model::Coordinate{lonLat.at(1).toDouble(), lonLat.at(0).toDouble(), -1, -1};
    }
    return std::nullopt;
}

// The line of the backend's fastest cycling journey between two places.
QList<model::Coordinate> cyclingLine(SampleBackendProcess& backend, const model::Coordinate& from,
                                     const model::Coordinate& to)
{
    const auto answer = backend.apiGet(
        QStringLiteral("/journeys?from=") + pair(from) + QStringLiteral("&to=") + pair(to) +
        QStringLiteral("&departAt=") +
        QString::fromLatin1(QUrl::toPercentEncoding(AppUnderTest::startInstant().toString(Qt::ISODate))) +
        QStringLiteral("&favourPaths=paths&profile=maas_fastest&transportTypes=bicycle"));
    QList<model::Coordinate> line;
    if (!answer)
        return line;
    const auto routes = model::decode<model::JourneyRoutes>(*answer);
    if (!routes || routes.value().journeys.isEmpty())
        return line;
    for (const auto& leg : routes.value().journeys.first().legs)
        line.append(model::EncodedPolyline::decode(leg.encodedPolyline).value_or(QList<model::Coordinate>()));
    return line;
}

// The edition's launch configuration with guidance recording a position a second and sending them every
// two: a trip of a few seconds then reaches the backend, as a longer one does at the usual intervals.
QString quickRecordingConfiguration(const QTemporaryDir& folder)
{
    QFile edition(QStringLiteral(LUMRA_SOURCE_DIR "/tools/sample-backend/data/vesk.json"));
    if (!edition.open(QIODevice::ReadOnly))
        return {};
    QJsonObject configuration = QJsonDocument::fromJson(edition.readAll()).object();
    QJsonObject features = configuration.value(u"features").toObject();
    QJsonObject guidance = features.value(u"turnByTurn").toObject();
    guidance.insert(u"positionRecordingIntervalSec", 1);
    guidance.insert(u"positionRecordingBatchIntervalSec", 2);
    features.insert(u"turnByTurn", guidance);
    configuration.insert(u"features", features);
    const QString path = folder.filePath(QStringLiteral("vesk.json"));
    QFile written(path);
    if (!written.open(QIODevice::WriteOnly) || written.write(QJsonDocument(configuration).toJson()) < 0)
        return {};
    return path;
}

// The entries of one of the backend's logs, one JSON object a line.
QList<QJsonObject> logEntries(const QString& log)
{
    QList<QJsonObject> entries;
    for (const QString& line : log.split(u'\n', Qt::SkipEmptyParts))
        entries.append(QJsonDocument::fromJson(line.toUtf8()).object());
    return entries;
}

// From the map, as its user does: the town hall found by name, a journey there planned by bicycle, the
// ride's card opened and pulled up to its start button.
bool planRideToTownHall(Scenario& s)
{
    if (!s.tap("open the search", "dashboard-search-bar") ||
        !s.type("type the place", "search-bar-text-field-input", "Town Hall") ||
        !s.tap("choose it", "search-result-row-0") ||
        !s.tap("plan a journey there", "search-result-card-route") ||
        !s.see("the planner", "journey-planner"))
        return false;
    // The planner may keep the mode of the last plan: a second tap would clear it.
    if (!s.property(QStringLiteral("filter-transport-bicycle"), "selected").toBool() &&
        !s.tap("cycling only", "filter-transport-bicycle"))
        return false;
    // The row's name, not the row: the planner may make its rows afresh while the step's end waits.
    QString ride;
    if (!s.waitUntil("a ride", "a cycling journey listed", [&] {
            ride.clear();
            for (QQuickItem* row : s.tappable(QRegularExpression(QStringLiteral("journey-result-\\d+"))))
                if (ride.isEmpty() && !handsOffToMaps(*row))
                    ride = Scenario::nameOf(*row);
            return !ride.isEmpty();
        }))
        return false;
    // Its card opens minimized, its summary showing: a finger pulls it up, the start button with it.
    return s.tap("open the ride", ride) && s.see("its card", "journey-details") &&
           s.drag("pull the card up", "journey-expandable-card-body", QPointF(0, -400)) &&
           s.see("the card pulled up", "journey-start-button");
}

// A cycling trip guided from its start, leaving the route once on the way: the prompts spoken, a new
// route, arrival, a rating with its reasons; the backend keeps the trip's positions and the rating. In
// the "vesk" edition, which asks for the rating (the main edition does not) and shares the town of Lumra.
TEST(Scenario, AGuidedCyclingTripLeavesTheRouteOnceArrivesAndIsRated)
{
    AppUnderTest app(QStringLiteral("vesk"));
    LiveNmeaFeed& positions = app.feedPositionsLive();
    const QTemporaryDir configFolder;
    const QString configuration = quickRecordingConfiguration(configFolder);
    ASSERT_FALSE(configuration.isEmpty());
    ASSERT_TRUE(app.startBackend({QStringLiteral("--config"), configuration})) << app.error().toStdString();
    const auto hall = townHall(app.backend());
    ASSERT_TRUE(hall) << app.backend().error().toStdString();
    const QList<model::Coordinate> line = cyclingLine(app.backend(), start, *hall);
    ASSERT_GE(line.size(), 2) << app.backend().error().toStdString();
    ASSERT_TRUE(app.startApp(app.backend().apiBase(), app.backend().identityBase()))
        << app.error().toStdString();
    Scenario s(QStringLiteral("vesk-guided-trip"), [&app] { return app.window(); });

    // The phone stands at the start, a fix a second, while its user plans.
    int second = 0;
    QTimer standing;
    QObject::connect(&standing, &QTimer::timeout,
                     [&] { positions.send(fix(start, line.at(1), second++, 0)); });
    standing.start(200);
    ASSERT_TRUE(s.waitUntil("splash", "the edition's animated splash drawn on a frame",
                            [&] { return app.drewSplash(); }));
    ASSERT_TRUE(s.waitUntil("the stops", "stop markers on the map",
                            [&] { return DrawnMap(app.window()).stopMarkers() > 0; }));
    ASSERT_TRUE(planRideToTownHall(s));
    ASSERT_TRUE(s.tap("start guidance", "journey-start-button"));
    ASSERT_TRUE(s.see("guidance", "guidance-view"));
    ASSERT_TRUE(s.waitUntil("the first instruction", "a spoken prompt", [&] {
        return !app.spokenPrompts().isEmpty();
    })) << "nothing spoken";
    ASSERT_TRUE(s.hear("a screen reader on guidance"));
    standing.stop();

    // The ride, one fix a second of its own time, with a stretch 80 m off the route.
    const QList<model::Coordinate> trip = guidance::NmeaTripWriter::positions(
        line, cyclingSpeed, guidance::NmeaTripWriter::Detour{300, 200, 80});
    // The arrival card stands hidden behind the guidance from the start.
    const auto arrived = [&s] {
        const QQuickItem* card = s.item(QStringLiteral("guidance-arrived"));
        return card && card->isVisible();
    };
    for (qsizetype i = 0; i < trip.size() && !arrived(); ++i) {
        positions.send(fix(trip.at(i), trip.at(std::min(i + 1, trip.size() - 1)), second++, cyclingSpeed));
        // The app takes each fix before the next arrives, as it would a second apart.
        QTest::qWait(15);
    }
    ASSERT_TRUE(s.see("arrival", "guidance-arrived"));
    const QStringList spoken = app.spokenPrompts();
    EXPECT_GE(spoken.size(), 3) << spoken.join(" | ").toStdString();

    // The rating: not a good trip, and why.
    ASSERT_TRUE(s.tap("done", "guidance-arrived-done"));
    ASSERT_TRUE(s.see("the rating", "trip-feedback"));
    ASSERT_TRUE(s.hear("a screen reader on the rating"));
    ASSERT_TRUE(s.tap("a bad trip", "feedback-star-0"));
    ASSERT_TRUE(s.tap("a reason", "feedback-reason-0"));
    ASSERT_TRUE(s.tap("send it", "feedback-submit"));
    ASSERT_TRUE(s.see("thanks", "feedback-thank-you"));

    // The trip's positions, sent after the reroute (a batch carries how many reroutes came before it),
    // and the rating with its reason.
    ASSERT_TRUE(
        s.waitUntil("the trip's positions kept", "positions after a reroute in the locations log", [&] {
            for (const QJsonObject& batch :
                 logEntries(app.backend().dataLog(QStringLiteral("locations.log"))))
                if (!batch.value(u"breadcrumbs").toArray().isEmpty() &&
                    batch.value(u"rerouteIndex").toInt() > 0)
                    return true;
            return false;
        }));
    ASSERT_TRUE(s.waitUntil("the rating kept", "a bad rating with its reason in the feedback log", [&] {
        const QList<QJsonObject> ratings = logEntries(app.backend().dataLog(QStringLiteral("feedback.log")));
        return ratings.size() == 1 && ratings.first().value(u"score").toInt(-1) == 0 &&
               !ratings.first().value(u"code").toString().isEmpty();
    }));

    Figures::reportResidentMemory(QStringLiteral("vesk-guided-trip"),
                                  QStringLiteral("resident memory after the guided trip"));
}

// What a scenario of several guided trips checks of the speech of each trip it ended: a prompt still
// being said was cut off at the end, and nothing more was said or finished until the next trip started.
// The marks "end <n>" and "start <n>" stand in the speech log where the user acted.
QStringList heardAfterTheirEnd(const QStringList& events)
{
    QStringList faults;
    bool speaking = false;
    QString ended;
    for (const QString& event : events) {
        if (event.startsWith(u"end ")) {
            ended = event;
            // A prompt still being said must be cut off before anything else.
            if (speaking)
                ended += QStringLiteral(" (speaking)");
            continue;
        }
        if (event.startsWith(u"start ")) {
            if (ended.endsWith(u"(speaking)"))
                faults << ended + QStringLiteral(": the prompt being said was never cut off");
            ended.clear();
            continue;
        }
        if (!ended.isEmpty()) {
            if (event == u"stop" && ended.endsWith(u"(speaking)"))
                ended.chop(QStringLiteral(" (speaking)").size());
            else
                faults << ended + QStringLiteral(": then ") + event;
        }
        speaking = event.startsWith(u"speak ");
    }
    if (ended.endsWith(u"(speaking)"))
        faults << ended + QStringLiteral(": the prompt being said was never cut off");
    return faults;
}

// Four guided trips in one run of the "vesk" edition, as a person tries the app out: three ended early at
// different points of the ride, the fourth ridden to its end. Each trip starts with its own first prompt
// and is silent once ended; the app lives through all four.
void takeFourGuidedTrips(AppUnderTest& app, const QString& name)
{
    LiveNmeaFeed& positions = app.feedPositionsLive();
    ASSERT_TRUE(app.startBackend()) << app.error().toStdString();
    const auto hall = townHall(app.backend());
    ASSERT_TRUE(hall) << app.backend().error().toStdString();
    const QList<model::Coordinate> line = cyclingLine(app.backend(), start, *hall);
    ASSERT_GE(line.size(), 2) << app.backend().error().toStdString();
    ASSERT_TRUE(app.startApp(app.backend().apiBase(), app.backend().identityBase()))
        << app.error().toStdString();
    Scenario s(name, [&app] { return app.window(); });
    RecordingSpeech::Log& speech = app.speech();

    int second = 0;
    QTimer standing;
    QObject::connect(&standing, &QTimer::timeout,
                     [&] { positions.send(fix(start, line.at(1), second++, 0)); });
    standing.start(200);
    ASSERT_TRUE(s.waitUntil("the stops", "stop markers on the map",
                            [&] { return DrawnMap(app.window()).stopMarkers() > 0; }));
    const QList<model::Coordinate> trip = guidance::NmeaTripWriter::positions(line, cyclingSpeed);
    const auto arrived = [&s] {
        const QQuickItem* card = s.item(QStringLiteral("guidance-arrived"));
        return card && card->isVisible();
    };
    for (int run = 1; run <= 4; ++run) {
        const QString number = QString::number(run);
        const bool last = run == 4;
        // A slow speaker: on the trips ended early a prompt is still being said when the user ends it.
        speech.holdUtterances = !last;
        standing.start(200);
        ASSERT_TRUE(planRideToTownHall(s)) << "trip " << run;
        const qsizetype spokenBefore = speech.spoken.size();
        speech.events << QStringLiteral("start ") + number;
        ASSERT_TRUE(s.tap("start trip " + number, "journey-start-button"));
        ASSERT_TRUE(s.see("guidance of trip " + number, "guidance-view"));
        if (!app.spokenAloud()) {
            ASSERT_TRUE(s.waitUntil("the first prompt of trip " + number, "a spoken prompt",
                                    [&] { return speech.spoken.size() > spokenBefore; }))
                << "trip " << run << " said nothing";
        }
        standing.stop();
        // Each trip ends further along the ride than the one before.
        const qsizetype ridden = last ? trip.size() : std::min<qsizetype>(trip.size() / 2, (run - 1) * 30);
        for (qsizetype i = 0; i < ridden && !arrived(); ++i) {
            positions.send(
                fix(trip.at(i), trip.at(std::min(i + 1, trip.size() - 1)), second++, cyclingSpeed));
            QTest::qWait(15);
        }
        if (last) {
            ASSERT_TRUE(s.see("arrival", "guidance-arrived"));
            speech.events << QStringLiteral("end ") + number;
            ASSERT_TRUE(s.tap("done", "guidance-arrived-done"));
            ASSERT_TRUE(s.see("the rating", "trip-feedback"));
            ASSERT_TRUE(s.tap("no rating", "feedback-close"));
        } else {
            speech.events << QStringLiteral("end ") + number;
            ASSERT_TRUE(s.tap("end trip " + number, "guidance-end-button"));
        }
        ASSERT_TRUE(s.see("the map again after trip " + number, "dashboard-search-bar"));
    }
    // Positions go on after the last trip, as the phone moves on.
    standing.start(200);
    ASSERT_TRUE(s.waitUntil("the map after a while", "some positions taken after the last trip",
                            [&, until = second + 10] { return second >= until; }));
    if (app.spokenAloud())
        return;
    EXPECT_EQ(speech.engines, 1) << "every trip speaks through the one engine";
    const QStringList faults = heardAfterTheirEnd(speech.events);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString() << "\nin\n"
                                  << speech.events.join("\n").toStdString();
    EXPECT_GE(speech.events.filter(QRegularExpression("^speak ")).size(), 4 + 2)
        << speech.events.join("\n").toStdString();
}

// The speech of every trip on a speaker that writes down what it is asked.
TEST(Scenario, FourGuidedTripsInOneRunEachFallSilentAtItsEnd)
{
    AppUnderTest app(QStringLiteral("vesk"));
    takeFourGuidedTrips(app, QStringLiteral("vesk-four-guided-trips"));
}

// The same trips spoken aloud by the machine's engine, as ./run speaks them.
TEST(Scenario, FourGuidedTripsInOneRunSpokenAloud)
{
    AppUnderTest app(QStringLiteral("vesk"));
    app.speakAloud();
    takeFourGuidedTrips(app, QStringLiteral("vesk-four-guided-trips-aloud"));
}

} // namespace
} // namespace scenarios
