#pragma once

#include <QString>

namespace model {

// Why an answer could not be decoded, with the path of the member that failed ("features[0].properties.id").
struct DecodingError {
    enum class Kind {
        missingKey,          // a required member is not there
        nullValue,           // null where a value is required
        wrongType,           // a value of another JSON type, or a fraction where a whole number is required
        badValue,            // the right type but not an accepted value (an unknown wire text)
        badDate,             // a timestamp that does not read as a wire date
        badJson,             // the bytes are not JSON text with an object or array at the top
        badData,             // the answer does not have the expected shape
        invalidGeometryType, // a geometry that is not a point; detail holds the type received
        invalidGeometryCoordinates, // a point with fewer than two numbers; detail holds the numbers
        positionOffEarth, // a latitude beyond ±90 or a longitude beyond ±180 (or not a number)
    };

    Kind kind = Kind::badData;
    QString path;
    QString detail;

    static DecodingError make(Kind kind, QString detail = {}) { return {kind, {}, std::move(detail)}; }

    // Adds an enclosing member name or list index in front of the path.
    void prependKey(QStringView key);
    void prependIndex(qsizetype index);

    // One line for the console: kind, path and detail.
    QString description() const;

    static QString kindName(Kind kind);
};

} // namespace model
