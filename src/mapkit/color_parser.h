#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace mapkit {

// Colours as style documents write them: "#rgb", "#rrggbb", "#rrggbbaa", "rgb(...)", "rgba(...)",
// "hsl(...)" and the named colours.
class ColorParser {
public:
    static std::optional<QColor> parse(const QString& text);
};

} // namespace mapkit
