/*
 * Stands in for the car-park details service by feeding a stored JSON answer through the backend's
 * own decoder, so a test covers decoding as well as the card.
 */
#pragma once

#include "backend/answer_decoder.h"
#include "backend/backend_error.h"
#include "backend/poi_parking_details_data_source.h"
#include "rx/just.h"
#include "stop_sources.h"

#include <QStringList>

namespace apptest {

// The car-park cards' backend: every car park answers at once with the fixture's details.
struct ParkingSources final : backend::POIParkingDetailsDataSource {
    QStringList requests;

    rx::Publisher<model::POIParking, backend::BackendError>
    fetchPOIParkingDetails(const QString& parkingId, const QString&, const std::optional<QString>&,
                           const std::optional<QString>&, std::optional<double>,
                           std::optional<double>) override
    {
        // Ids are kept in call order with repeats; the other arguments are ignored and have no
        // effect on the answer.
        requests.append(parkingId);
        return backend::AnswerDecoder::parkingDetails(rx::Just<QByteArray, backend::BackendError>(
            fixture(QStringLiteral("parking-details/off_street.json"))));
    }
};

} // namespace apptest
