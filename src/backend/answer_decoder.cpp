/*
 * Pairs each kind of answer with the parser that reads it. Most methods go through decoded, which
 * turns a parser's error into a failure of the publisher; text and acknowledgement use a plain
 * map, so they add no failure of their own. A failure already in the raw answer passes through in
 * both cases, and no parser runs.
 */
#include "backend/answer_decoder.h"

#include "model/geojson_decoder.h"

namespace backend {

rx::Publisher<model::GeoJSONFeature<model::PointOfInterest>, BackendError>
AnswerDecoder::pointOfInterestDetails(const Raw& raw)
{
    return decoded<model::GeoJSONFeature<model::PointOfInterest>>(
        raw, model::GeoJSONDecoder::decodePointOfInterest);
}

rx::Publisher<model::POIParking, BackendError> AnswerDecoder::parkingDetails(const Raw& raw)
{
    return decoded<model::POIParking>(raw, model::GeoJSONDecoder::decodePOIParking);
}

rx::Publisher<model::StopsAnswer, BackendError> AnswerDecoder::stops(const Raw& raw)
{
    return decoded<model::StopsAnswer>(raw, model::StopsAnswer::parse);
}

rx::Publisher<model::ParkingAnswer, BackendError> AnswerDecoder::parking(const Raw& raw)
{
    return decoded<model::ParkingAnswer>(raw, model::ParkingAnswer::parse);
}

rx::Publisher<QList<model::DestinationResult>, BackendError> AnswerDecoder::places(const Raw& raw)
{
    return decoded<QList<model::DestinationResult>>(raw,
                                                    model::GeoJSONDecoder::decodeSearchDestinationResults);
}

rx::Publisher<QList<model::Favouritable>, BackendError> AnswerDecoder::favourites(const Raw& raw)
{
    return decoded<QList<model::Favouritable>>(raw, model::decodeFavouritableResults);
}

rx::Publisher<QString, BackendError> AnswerDecoder::text(const Raw& raw)
{
    // Bytes that are not valid UTF-8 become replacement characters instead of failing the answer.
    return raw.map([](const QByteArray& body) { return QString::fromUtf8(body); });
}

rx::Publisher<rx::Unit, BackendError> AnswerDecoder::acknowledgement(const Raw& raw)
{
    // The body is dropped unread, so an empty or malformed one still counts as success.
    return raw.map([](const QByteArray&) { return rx::Unit(); });
}

} // namespace backend
