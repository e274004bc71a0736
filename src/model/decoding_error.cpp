/*
 * Builds the path of a failed member from the inside out and formats the error as one line. The
 * prepend calls must run from the innermost member to the outermost, since each puts its step in
 * front of what is there. For "features[3].properties.name" the order is name, properties, 3,
 * features.
 */
#include "model/decoding_error.h"

#include "platform/console.h"

namespace model {

void DecodingError::prependKey(QStringView key)
{
    // An index follows its key without a dot: "features" before "[3].id" gives "features[3].id",
    // while "properties" before "name" gives "properties.name".
    if (path.isEmpty() || path.startsWith(QLatin1Char('[')))
        path.prepend(key);
    else
        path = key.toString() + QLatin1Char('.') + path;
}

void DecodingError::prependIndex(qsizetype index)
{
    const QString step = QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
    // Nested lists join without a dot too: 2 before "[0]" gives "[2][0]".
    if (path.isEmpty() || path.startsWith(QLatin1Char('[')))
        path.prepend(step);
    else
        path = step + QLatin1Char('.') + path;
}

QString DecodingError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::missingKey:
        return QStringLiteral("missingKey");
    case Kind::nullValue:
        return QStringLiteral("nullValue");
    case Kind::wrongType:
        return QStringLiteral("wrongType");
    case Kind::badValue:
        return QStringLiteral("badValue");
    case Kind::badDate:
        return QStringLiteral("badDate");
    case Kind::badJson:
        return QStringLiteral("badJson");
    case Kind::badData:
        return QStringLiteral("badData");
    case Kind::invalidGeometryType:
        return QStringLiteral("invalidGeometryType");
    case Kind::invalidGeometryCoordinates:
        return QStringLiteral("invalidGeometryCoordinates");
    case Kind::positionOffEarth:
        return QStringLiteral("positionOffEarth");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn about an unhandled kind.
    return {};
}

QString DecodingError::description() const
{
    // The path holds the answer's keys and the detail may quote its values: both are the server's.
    QString text = kindName(kind);
    if (!path.isEmpty())
        text += QStringLiteral(" at '") + platform::Console::escaped(path) + QLatin1Char('\'');
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + platform::Console::escaped(detail);
    return text;
}

} // namespace model
