/*
 * Turns kinds, states and leg types into colours by looking up a catalogue set and using a given
 * fallback when the set is missing. The generated include relies on the helpers above it, so they
 * must stay declared before it. The route and kind colours choose a set name and finish in
 * named(), which asks the catalogue on each call; nothing is remembered here.
 */
#include "kit/lumra_ui_color.h"

#include "kit/color_catalog.h"
#include "kit/color_conversion.h"
#include "kit/lumra_static_content.h"
#include "kit/system_color.h"

namespace kit {

namespace {

// The helpers of the generated members: a set or its fallback, a set or none, and the set an
// edition reads.
DynamicColor named(const QString& set, const DynamicColor& fallback)
{
    return ColorCatalog::named(set).value_or(fallback);
}

std::optional<DynamicColor> namedIfAny(const QString& set)
{
    return ColorCatalog::named(set);
}

QString forEdition(const QString& set, const QString& veskSet)
{
    // With the "vesk" edition the second name wins; for the others, and for an unrecognised
    // edition, the first does.
    return LumraStaticContent::isVESKAFlavour() ? veskSet : set;
}

} // namespace

#include "kit/generated/lumra_ui_color.inc"

using S = SystemColor;

DynamicColor LumraUIColor::Transport::color(model::PointOfInterestType type)
{
    return named(model::rawValue(type), S::label());
}

DynamicColor LumraUIColor::Transport::routeColor(model::OnStreetParking state)
{
    // There is no default label, so the compiler can warn when a new state is left out; the return
    // after the switch covers values outside the enumerators.
    switch (state) {
    case model::OnStreetParking::availabilityLikely:
        return named(QStringLiteral("availability_likely"), S::label());
    case model::OnStreetParking::busy:
        return named(QStringLiteral("busy"), S::label());
    case model::OnStreetParking::notprovidedOnStreet:
        return named(QStringLiteral("not_provided"), S::label());
    }
    return S::label();
}

DynamicColor LumraUIColor::Transport::routeColor(model::JourneyLegType type)
{
    // Walk, cycle and drive legs have their own route sets and fall back to the text colour; the
    // public transport legs use stop and station sets and fall back to the label colour.
    switch (type) {
    case model::JourneyLegType::walk:
        return named(QStringLiteral("RouteLine_Walk"), appTextColor());
    case model::JourneyLegType::cycle:
        return named(QStringLiteral("RouteLine_Cycle"), appTextColor());
    case model::JourneyLegType::drive:
        return named(QStringLiteral("RouteLine_Drive"), appTextColor());
    case model::JourneyLegType::train:
        return named(QStringLiteral("train_station"), S::label());
    case model::JourneyLegType::tram:
        return named(QStringLiteral("tram_stop"), S::label());
    case model::JourneyLegType::bus:
        return named(QStringLiteral("bus_stop"), S::label());
    case model::JourneyLegType::ferry:
        return named(QStringLiteral("ferry_stop"), S::label());
    }
    return S::label();
}

DynamicColor LumraUIColor::Transport::iconColor(model::JourneyLegType)
{
    // The leg type plays no part: the icons share the text colour even where the route lines
    // differ.
    return appTextColor();
}

DynamicColor LumraUIColor::Favourite::favouritePillBorderColor()
{
    return DynamicColor::fixed(ColorConversion::fromHex(u"#B5B5B5"));
}

} // namespace kit
