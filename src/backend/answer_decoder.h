#pragma once

#include "backend/backend_error.h"
#include "model/decoded.h"
#include "model/destination_result.h"
#include "model/favouritable.h"
#include "model/geojson_feature.h"
#include "model/poi_parking.h"
#include "model/point_of_interest.h"
#include "model/region_answer.h"
#include "rx/completion.h"
#include "rx/fail.h"
#include "rx/just.h"
#include "rx/publisher.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace backend {

// How the client reads the answers it hands up: a value, or the answer's failure; an answer that does
// not read fails with BackendError::decoding. Test doubles that keep recorded answers read them here.
class AnswerDecoder {
public:
    using Raw = rx::Publisher<QByteArray, BackendError>;

    template <class T, class Decode>
    static rx::Publisher<T, BackendError> decoded(const Raw& raw, Decode decode)
    {
        return raw.flatMap([decode](const QByteArray& body) -> rx::Publisher<T, BackendError> {
            model::Decoded<T> result = decode(QByteArrayView(body));
            if (result)
                return rx::Just<T, BackendError>(std::move(result).value());
            return rx::Fail<T, BackendError>(BackendError::decoding(result.error()));
        });
    }

    static rx::Publisher<model::GeoJSONFeature<model::PointOfInterest>, BackendError>
    pointOfInterestDetails(const Raw& raw);
    static rx::Publisher<model::POIParking, BackendError> parkingDetails(const Raw& raw);
    // A region's stops and an area's parking, parsed for the map's readers.
    static rx::Publisher<model::StopsAnswer, BackendError> stops(const Raw& raw);
    static rx::Publisher<model::ParkingAnswer, BackendError> parking(const Raw& raw);
    // The place search and the reverse lookup.
    static rx::Publisher<QList<model::DestinationResult>, BackendError> places(const Raw& raw);
    static rx::Publisher<QList<model::Favouritable>, BackendError> favourites(const Raw& raw);
    // The answer's text, as the console shows it.
    static rx::Publisher<QString, BackendError> text(const Raw& raw);
    // A success whose body nobody reads.
    static rx::Publisher<rx::Unit, BackendError> acknowledgement(const Raw& raw);
};

} // namespace backend
