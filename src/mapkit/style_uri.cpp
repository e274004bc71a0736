/*
 * Matches a style address against one pattern and keeps the captured name, from which the resource
 * path is built; the fixed styles take the same route.
 */
#include "mapkit/style_uri.h"

#include <QRegularExpression>

namespace mapkit {

std::optional<StyleUri> StyleUri::fromString(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^lumra://styles/([a-z0-9][a-z0-9-]*)$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return StyleUri(text, match.captured(1));
}

StyleUri StyleUri::standardLight()
{
    // Dereferenced unchecked, so the literal must match the pattern: an upper-case letter or
    // underscore in it would be undefined behaviour.
    return *fromString(QStringLiteral("lumra://styles/standard-light"));
}
StyleUri StyleUri::standardDark()
{
    return *fromString(QStringLiteral("lumra://styles/standard-dark"));
}
StyleUri StyleUri::cyclingLight()
{
    return *fromString(QStringLiteral("lumra://styles/cycling-light"));
}
StyleUri StyleUri::cyclingDark()
{
    return *fromString(QStringLiteral("lumra://styles/cycling-dark"));
}

QString StyleUri::resourcePath() const
{
    // The pattern keeps slashes and dots out of the name, so it stays a single path component.
    return QStringLiteral(":/lumra/mapkit/styles/%1.json").arg(m_name);
}

} // namespace mapkit
