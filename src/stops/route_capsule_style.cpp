/*
 * Answers the colour and size questions of the QML capsules without keeping state, so each result
 * follows from the arguments. Colours come from the kit, a hex string or fixed values. Text
 * contrast, outline width, favourite dot and padding are left to RouteFilterRules, and the answer
 * of showsFavouriteDot is the argument that extraHorizontalPadding expects.
 */
#include "stops/route_capsule_style.h"

#include "kit/color_conversion.h"
#include "kit/lumra_ui_color.h"
#include "kit/system_color.h"
#include "model/point_of_interest_type.h"
#include "stops/route_filter_rules.h"

namespace stops {

RouteCapsuleStyle::RouteCapsuleStyle(QObject* parent)
    : QObject(parent)
{
}

QColor RouteCapsuleStyle::gray2(bool dark)
{
    return kit::SystemColor::systemGray2().resolved(dark ? kit::Appearance::dark : kit::Appearance::light);
}

QColor RouteCapsuleStyle::gray3(bool dark)
{
    return dark ? QColor(72, 72, 74) : QColor(199, 199, 204);
}

QColor RouteCapsuleStyle::routeColor(const QString& hexColor) const
{
    return kit::ColorConversion::fromHex(hexColor);
}

QColor RouteCapsuleStyle::transportColor(const QString& type, bool dark) const
{
    const auto appearance = dark ? kit::Appearance::dark : kit::Appearance::light;
    const auto kind = model::pointOfInterestTypeFromRawValue(type);
    // A raw value that matches no stop kind leaves `kind` empty, so it must be tested before it is
    // dereferenced.
    return kind ? kit::LumraUIColor::Transport::color(*kind).resolved(appearance)
                : kit::SystemColor::label().resolved(appearance);
}

QColor RouteCapsuleStyle::textColor(const QColor& fill, bool isFilled, bool dark) const
{
    // Comes before the contrast test, so the fill passed for an outlined capsule has no say in its
    // text colour.
    if (!isFilled)
        return gray2(dark);
    return RouteFilterRules::hasWhiteText(fill) ? QColor(Qt::white) : QColor(Qt::black);
}

double RouteCapsuleStyle::outlineWidth(bool isFilled) const
{
    return RouteFilterRules::outlineWidth(isFilled);
}

bool RouteCapsuleStyle::showsFavouriteDot(bool isForFavouriteSelection, bool isFilled,
                                          bool showFavIndicator) const
{
    return RouteFilterRules::showsFavouriteDot(isForFavouriteSelection, isFilled, showFavIndicator);
}

double RouteCapsuleStyle::extraHorizontalPadding(bool showsFavouriteDot) const
{
    return RouteFilterRules::extraHorizontalPadding(showsFavouriteDot);
}

} // namespace stops
