#pragma once

#include "kit/font_weight.h"

#include <QFont>
#include <QString>

#include <optional>

namespace kit {

// The screens' fonts. The "vesk" edition has its own family, whose faces are named "Graphik-" and a
// weight name (bundled as the open Inter family); the other editions use the default sans family.
class LumraFont {
public:
    // Adds the bundled font files to the application's font database; safe to call more than once.
    // Returns whether the edition family's faces could be loaded.
    static bool registerBundledFonts();
    // Adds the bundled files the edition draws with: the default sans family's, and the edition
    // family's only where the edition has one (a face adds them when first asked for otherwise).
    static void registerEditionFonts();

    // "Graphik-" followed by the weight's name; a non-standard weight gives "Graphik-Regular".
    static QString faceName(FontWeight weight);
    // The font of a face of the edition family, when its file is loaded.
    static std::optional<QFont> face(const QString& faceName, double size);

    // The edition's font for views: the "vesk" face for the weight at that size (the default sans
    // font when the face cannot be loaded), else the default sans font of that size and weight.
    static QFont customFont(double size, FontWeight weight);
    // The default sans family at that size and weight.
    static QFont systemFont(double size, FontWeight weight);

    // The Qt weight (1 to 1000) of a weight; between two standard weights it is interpolated.
    static int qtWeight(FontWeight weight);

    static constexpr const char* editionFamily = "Graphik";
};

} // namespace kit
