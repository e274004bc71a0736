/*
 * Provides backends for the stop card and the journey planner that answer without a network. Stop
 * details go as raw fixture bytes through the answer decoder, while departures and timetables are
 * decoded on the spot and published as finished models. The stop source also records its detail
 * and departure requests and can be switched to failing details, so a test can check both what was
 * asked and how an error is shown.
 */
#pragma once

#include "backend/answer_decoder.h"
#include "backend/backend_error.h"
#include "backend/departure_timetable_data_source.h"
#include "backend/journey_search_data_source.h"
#include "backend/point_of_interest_details_data_source.h"
#include "backend/scheduled_departures_configuration.h"
#include "backend/scheduled_departures_data_source.h"
#include "model/departure_timetable.h"
#include "model/json_reader.h"
#include "model/scheduled_departures.h"
#include "rx/fail.h"
#include "rx/just.h"

#include <QFile>
#include <QStringList>
#include <QTimeZone>

namespace apptest {

// LUMRA_FIXTURES_DIR has to be a string literal, because it is joined to the slash at compile
// time. A file that can't be opened gives empty bytes, just as an empty file would.
inline QByteArray fixture(const QString& path)
{
    QFile file(QStringLiteral(LUMRA_FIXTURES_DIR "/") + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The stop card's backend: every stop answers with the fixture's details, its departures and one
// run's timetable, at once; the details fail with a server error while `detailsFail` is set.
struct StopSources final : backend::PointOfInterestDetailsDataSource,
                           backend::ScheduledDeparturesDataSource,
                           backend::ScheduledDeparturesConfiguration,
                           backend::DepartureTimetableDataSource {
    // Read at each fetch, so a test can flip it between two requests to go from failure to success
    // or back.
    bool detailsFail = false;
    QStringList detailsRequests;
    int departuresRequests = 0;

    rx::Publisher<model::GeoJSONFeature<model::PointOfInterest>, backend::BackendError>
    fetchPointOfInterestDetails(const QString& id) override
    {
        // Recorded before the failure check, so failed requests are listed too.
        detailsRequests.append(id);
        if (detailsFail)
            return backend::AnswerDecoder::pointOfInterestDetails(rx::Fail<QByteArray, backend::BackendError>(
                backend::APIError::statusCode(backend::StatusCodeError(500, std::nullopt))));
        return backend::AnswerDecoder::pointOfInterestDetails(
            rx::Just<QByteArray, backend::BackendError>(fixture("points-of-interest/stop_details.json")));
    }
    rx::Publisher<model::ScheduledDepartures, backend::BackendError>
    fetchScheduledDepartures(const QString&, const QStringList&, qint64) override
    {
        ++departuresRequests;
        // Decoding happens inside the call, before a publisher exists, so the fixture must decode.
        // Passing UTC keeps the result independent of the machine's time zone.
        return rx::Just<model::ScheduledDepartures, backend::BackendError>(
            model::decode<model::ScheduledDepartures>(fixture("departures/flinders_street.json"),
                                                      QTimeZone::utc())
                .value());
    }
    // No value means this configuration states no minimum interval between polls.
    std::optional<qint64> minimumPollingIntervalSec() const override { return std::nullopt; }
    rx::Publisher<model::DepartureTimetable, backend::BackendError>
    fetchDepartureTimetable(const QString&) override
    {
        // The requested run is ignored: any id gets the same timetable.
        return rx::Just<model::DepartureTimetable, backend::BackendError>(
            model::decode<model::DepartureTimetable>(fixture("timetable/run_951.json"), QTimeZone::utc())
                .value());
    }
};

// The journey planner's backend: every plan answers with no journeys, at once.
struct NoJourneys final : backend::JourneySearchDataSource {
    rx::Publisher<model::JourneyRoutes, backend::BackendError>
    searchJourneyPlanner(const model::Coordinate&, const model::Coordinate&, const QString&,
                         const std::optional<QDateTime>&, const std::optional<QDateTime>&,
                         model::SortType) override
    {
        return rx::Just<model::JourneyRoutes, backend::BackendError>(model::JourneyRoutes{});
    }
};

} // namespace apptest
