/*
 * Builds the map behind one row of a cycling journey's directions list. The caller says whether
 * the row is first or last, and that alone picks between a manoeuvre, drawn from the direction,
 * and an end row, drawn from the place. The two kinds carry different icon keys, so a view has to
 * look at "kind" before reading them.
 */
#include "journeys/journey_direction_cell.h"

#include "kit/localized_string.h"
#include "kit/lumra_image.h"
#include "kit/lumra_static_content.h"
#include "model/number_text.h"

namespace journeys {

namespace {

kit::ImageAsset destinationIcon()
{
    return kit::ImageAsset::named(kit::LumraStaticContent::isVESKAFlavour()
                                      ? QStringLiteral("veska_preview_destination_icon")
                                      : QStringLiteral("preview_destination_icon"));
}

} // namespace

QString JourneyDirectionCell::distanceText(double metres)
{
    return model::NumberText::fixed(metres, 1) + QLatin1Char(' ') +
           kit::LocalizedString::JourneyPreview::meters();
}

QString JourneyDirectionCell::subtitle(const Place& place)
{
    if (!place)
        return {};
    const QString name = place->name();
    const auto address = place->address();
    // An address that only repeats the name is left out, so the same text doesn't appear on two
    // lines.
    if (address && *address != name)
        return name + QLatin1Char('\n') + *address;
    return name;
}

QVariantMap JourneyDirectionCell::values(const model::Direction& direction, bool isFirst, bool isLast,
                                         const Place& place)
{
    QVariantMap row;
    // Middle rows ignore the place, which is why directionRows can pass null for them.
    if (!isFirst && !isLast) {
        row[QStringLiteral("kind")] = QStringLiteral("direction");
        row[QStringLiteral("title")] = direction.instruction;
        row[QStringLiteral("subtitle")] = distanceText(direction.distanceForward);
        row[QStringLiteral("icon")] =
            kit::LumraImage::TbTNavigation::icon(direction.action, direction.transportType).url();
        return row;
    }
    // For a row that is both first and last, the start wins for kind and title, though both icons
    // are set.
    row[QStringLiteral("kind")] = isFirst ? QStringLiteral("start") : QStringLiteral("arrival");
    row[QStringLiteral("title")] = isFirst ? kit::LocalizedString::JourneyPreview::start_on()
                                           : kit::LocalizedString::JourneyPreview::arrive();
    row[QStringLiteral("subtitle")] = subtitle(place);
    // The icon that doesn't apply is an empty URL, so both keys exist on an end row.
    row[QStringLiteral("startIcon")] = isFirst ? kit::LumraImage::Journey::from_icon().url() : QUrl();
    row[QStringLiteral("arrivalIcon")] = isLast ? destinationIcon().url() : QUrl();
    return row;
}

} // namespace journeys
