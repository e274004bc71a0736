#include "model/encoded_polyline.h"

namespace model {

namespace {

// Reads one signed number from position; nothing when the text ends first or a character is invalid.
std::optional<qint64> readNumber(QStringView text, qsizetype& position)
{
    qint64 result = 0;
    int shift = 0;
    while (position < text.size()) {
        const int chunk = text.at(position++).unicode() - 63;
        // Six chunks carry 30 bits; more would not fit the format's 32-bit values.
        if (chunk < 0 || chunk > 63 || shift > 30)
            return std::nullopt;
        result |= qint64(chunk & 0x1f) << shift;
        shift += 5;
        if (chunk < 0x20)
            return (result & 1) ? ~(result >> 1) : (result >> 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<QList<Coordinate>> EncodedPolyline::decode(QStringView text, double precision)
{
    QList<Coordinate> points;
    qsizetype position = 0;
    qint64 latitude = 0;
    qint64 longitude = 0;
    while (position < text.size()) {
        const auto deltaLatitude = readNumber(text, position);
        if (!deltaLatitude)
            return std::nullopt;
        const auto deltaLongitude = readNumber(text, position);
        if (!deltaLongitude)
            return std::nullopt;
        latitude += *deltaLatitude;
        longitude += *deltaLongitude;
        points.append(Coordinate{latitude / precision, longitude / precision});
    }
    return points;
}

} // namespace model
