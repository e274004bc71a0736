#pragma once

#include "kit/dynamic_color.h"

#include <QHash>
#include <QString>

#include <optional>

namespace kit {

// The named colour sets of the app package (resources/colors/Colors.json: name -> {"light", "dark"},
// each "#RRGGBB" or "#AARRGGBB"), read on first use.
class ColorCatalog {
public:
    static std::optional<DynamicColor> named(const QString& name);
    static QStringList names();

    // Replaces the catalogue (tests).
    static void install(QHash<QString, DynamicColor> colors);

    static constexpr const char* resourcePath = ":/lumra/colors/Colors.json";
};

} // namespace kit
