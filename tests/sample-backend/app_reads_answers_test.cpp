#include "backend_fixture.h"

#include "model/departure_timetable.h"
#include "model/favouritable.h"
#include "model/geojson_decoder.h"
#include "model/geojson_feature.h"
#include "model/journey_routes.h"
#include "model/json_reader.h"
#include "model/launch_configuration.h"
#include "model/poi_parking.h"
#include "model/point_of_interest.h"
#include "model/scheduled_departures.h"
#include "platform/system_clock.h"
#include "rx/just.h"
#include "rx/scheduler.h"
#include "rx/virtual_scheduler.h"
#include "stops/departure_timetable_store.h"
#include "support/outside_analytics.h"

#include <QJsonArray>

// The sample answers as the app reads them: through the app's own decoders, and with the ids that
// tie one answer to the next where the app relies on them.
namespace {

// Latitude first, then longitude, the order in which the location, from and to parameters below
// are written.
const QString kCentre = QStringLiteral("-37.81245,144.95951");

// Gives the error text of a failed decode and an empty string otherwise, so it can be streamed
// into an assertion whether or not the decode worked.
template <class T>
std::string failure(const model::Decoded<T>& decoded)
{
    return decoded ? std::string() : decoded.error().description().toStdString();
}

// Gives the store the run the sample backend answered.
struct RunSource : backend::DepartureTimetableDataSource {
    // Has to be filled before the store asks for its run, since the fetch answers with whatever is
    // held here at that moment.
    model::DepartureTimetable timetable;
    QString path;
    rx::Publisher<model::DepartureTimetable, backend::BackendError>
    fetchDepartureTimetable(const QString& runPath) override
    {
        path = runPath;
        return rx::Just<model::DepartureTimetable, backend::BackendError>(timetable);
    }
};

} // namespace

class AppReadsAnswers : public BackendFixture {
protected:
    // Uses EXPECT because GoogleTest's ASSERT cannot be used in a method that returns a value.
    // After a status other than 200 the test is marked failed, but the body is still returned and
    // the caller's decode runs on it.
    QByteArray ok(const QString& pathAndQuery)
    {
        const Reply reply = get(pathAndQuery);
        EXPECT_EQ(reply.status, 200) << pathAndQuery.toStdString() << ": " << reply.body.toStdString();
        return reply.body;
    }
    // Stops of one kind near the centre, as the map reads them.
    QList<model::GeoJSONFeature<model::PointOfInterest>> stops(const QString& type, int radius)
    {
        const auto decoded = model::decode<model::GeoJSONFeatureCollection<model::PointOfInterest>>(ok(
            QStringLiteral("/api/points-of-interest?type=") + type + QStringLiteral("&location=") + kCentre +
            QStringLiteral("&radius=") + QString::number(radius) + QStringLiteral("&zoom=14.0")));
        EXPECT_TRUE(decoded) << failure(decoded);
        // A failed decode has been recorded just above and gives an empty list here, so callers
        // check that something came back before they rely on it.
        return decoded ? decoded->features : QList<model::GeoJSONFeature<model::PointOfInterest>>();
    }
};

TEST_F(AppReadsAnswers, EveryAnswerDecodesWithTheAppsReadersAndNamesWhatWasAsked)
{
    const auto configuration =
        model::decode<model::LaunchConfiguration>(ok(QStringLiteral("/api/app-config?flavour=lumra")));
    EXPECT_TRUE(configuration) << failure(configuration);

    const auto all = stops(QStringLiteral("public_transport"), 1500);
    // An empty list would let the loop below pass without having compared anything.
    ASSERT_FALSE(all.isEmpty());
    // mid takes what there is when fewer than five stops came back.
    for (const auto& stop : all.mid(0, 5)) {
        const auto details = model::GeoJSONDecoder::decodePointOfInterest(
            ok(QStringLiteral("/api/points-of-interest/") + stop.properties.id));
        ASSERT_TRUE(details) << failure(details);
        EXPECT_EQ(details->properties.id, stop.properties.id);
        EXPECT_EQ(details->properties.name, stop.properties.name);
    }

    // The queries go into the URL as they stand, so the space in the search text is already
    // written as %20.
    for (const QString& query :
         {QStringLiteral("/api/places/search?location=") + kCentre + QStringLiteral("&query=town%20h"),
          QStringLiteral("/api/places/at?location=") + kCentre}) {
        const auto places = model::GeoJSONDecoder::decodeSearchDestinationResults(ok(query));
        ASSERT_TRUE(places) << query.toStdString() << ": " << failure(places);
        EXPECT_FALSE(places->isEmpty()) << query.toStdString();
        for (const auto& place : *places)
            EXPECT_FALSE(place.id().isEmpty()) << query.toStdString();
    }

    // The plus sign of the time offset is written %2B, since a bare plus in a query can be read as
    // a space.
    const auto journeys = model::decode<model::JourneyRoutes>(
        ok(QStringLiteral("/api/journeys?from=-37.80000,144.94000&to=-37.83000,144.99000"
                          "&departAt=2026-03-02T08:00:00%2B11:00&favourPaths=paths&profile=maas_fastest"
                          "&transportTypes=public_transport,walk,bicycle,road")));
    ASSERT_TRUE(journeys) << failure(journeys);
    EXPECT_FALSE(journeys->journeys.isEmpty());
    // Counts the legs that board a service. Were every journey made of street legs, the route
    // checks in the loop would not run at all, and the count at the end turns that into a failure.
    int boardings = 0;
    for (const model::Journey& journey : journeys->journeys) {
        EXPECT_FALSE(journey.legs.isEmpty());
        // Directions read in full, or none are shown.
        EXPECT_FALSE(journey.directions.isEmpty()) << journey.orderIndex;
        for (const model::JourneyLeg& leg : journey.legs) {
            if (!leg.departure)
                continue;
            ++boardings;
            // A leg carries just the id of its route, so the route itself has to be in the list of
            // the same answer. The same goes for the disruptions it names.
            EXPECT_TRUE(std::any_of(journeys->routes.begin(), journeys->routes.end(),
                                    [&](const model::Route& r) { return r.id == leg.departure->routeId; }))
                << leg.departure->routeId.toStdString();
            for (const QString& id : leg.departure->disruptionIds)
                EXPECT_TRUE(std::any_of(journeys->disruptions.begin(), journeys->disruptions.end(),
                                        [&](const model::Disruption& d) { return d.id == id; }));
        }
    }
    EXPECT_GT(boardings, 0);

    // The list is the map's own reading; each car park or stretch in it opens with the details reader.
    const QJsonArray parking =
        QJsonDocument::fromJson(ok(QStringLiteral("/api/parking/locations?type=parking&location=") + kCentre +
                                   QStringLiteral("&bound.north=-37.78000&bound.east=145.00000"
                                                  "&bound.south=-37.85000&bound.west=144.92000&zoom=14")))
            .object()
            .value(u"features")
            .toArray();
    // Kinds already opened. The first feature of a kind stands for the others, which keeps it to
    // one details request per kind however long the list is.
    QSet<QString> kinds;
    for (const QJsonValue& feature : parking) {
        const QJsonObject properties = feature.toObject().value(u"properties").toObject();
        const QString kind = properties.value(u"type").toString();
        if (kinds.contains(kind))
            continue;
        kinds.insert(kind);
        // The kind is part of the path, ahead of the id: a stretch of kind on_street is asked for
        // under /api/parking/locations/on_street/ followed by its id.
        const auto details = model::GeoJSONDecoder::decodePOIParking(
            ok(QStringLiteral("/api/parking/locations/") + kind + u'/' + properties.value(u"id").toString()));
        ASSERT_TRUE(details) << kind.toStdString() << ": " << failure(details);
        EXPECT_EQ(details->id, properties.value(u"id").toString());
        EXPECT_EQ(details->type, kind == u"on_street" ? model::POIParkingType::on_street
                                                      : model::POIParkingType::off_street);
    }
    // Both kinds have to turn up, or the details of one of them would have gone unread.
    EXPECT_EQ(kinds.size(), 2);
}

// Takes the departures of three tram stops, at most 20 for each, and follows every one to its run.
// The store is told of the departure and given the run, and has to find the stop the departure was
// listed for.
TEST_F(AppReadsAnswers, DeparturesTieToTheirRoutesAndTheTimetableHighlightsTheirStop)
{
    // Becomes the main scheduler for the length of the test, so work queued there is done when
    // runUntilIdle is called. It is declared before the guard that installs it and so outlives
    // that guard.
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    const platform::SystemClock machineClock;
    int late = 0;
    const auto trams = stops(QStringLiteral("tram_stop"), 1500);
    ASSERT_GE(trams.size(), 3);
    for (const auto& tram : trams.mid(0, 3)) {
        const QString stop = tram.properties.id;
        const auto answer = model::decode<model::ScheduledDepartures>(
            ok(QStringLiteral("/api/points-of-interest/") + stop + QStringLiteral("/departures?limit=20")));
        ASSERT_TRUE(answer) << failure(answer);
        ASSERT_FALSE(answer->departures.isEmpty());
        for (const model::ScheduledDeparture& departure : answer->departures) {
            SCOPED_TRACE(departure.departureId.toStdString());
            // The iterator is dereferenced when the list item is made, so the assertion below has
            // to stop the test if no route matches.
            const auto route = std::find_if(answer->routes.begin(), answer->routes.end(),
                                            [&](const model::Route& r) { return r.id == departure.routeId; });
            ASSERT_NE(route, answer->routes.end());
            for (const QString& id : departure.disruptionIds)
                EXPECT_TRUE(std::any_of(answer->disruptions.begin(), answer->disruptions.end(),
                                        [&](const model::Disruption& d) { return d.id == id; }));
            ASSERT_TRUE(departure.runUri);
            // Adds 1 when the estimate is later than the schedule and 0 otherwise.
            late += departure.estimatedDepartureTime.date > departure.scheduledDepartureTime.date;

            // The source and the analytics are new for each departure and declared ahead of the
            // store that is given them, so they are destroyed after it.
            RunSource source;
            testsupport::OutsideAnalytics analytics;
            // runUri does not include the /api prefix, so it is put in front here.
            const auto run =
                model::decode<model::DepartureTimetable>(ok(QStringLiteral("/api") + *departure.runUri));
            ASSERT_TRUE(run) << failure(run);
            source.timetable = *run;
            stops::DepartureTimetableStore store(stops::ScheduledDepartureListItem::make(
                                                     departure, *route, {}, machineClock.now(), machineClock),
                                                 source, analytics);
            // The store's stops are read only after the queued work has run; the checks below
            // depend on this step.
            scheduler.runUntilIdle();
            ASSERT_EQ(store.stops().size(), run->stops.size());
            const int index = store.currentStopIndex();
            ASSERT_LT(index, store.stops().size());
            EXPECT_EQ(store.stops()[index].stopId.toStdString(), stop.toStdString());
            // Compared in whole seconds and against the estimate, not the schedule: a tram due at
            // 8:00 but expected at 8:03 has to show 8:03 at this stop.
            EXPECT_EQ(store.stops()[index].departureTime.date.toSecsSinceEpoch(),
                      departure.estimatedDepartureTime.date.toSecsSinceEpoch());
        }
    }
    EXPECT_GT(late, 0) << "late services are where a match by time goes wrong";
}
