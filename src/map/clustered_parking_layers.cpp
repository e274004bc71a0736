/*
 * Draws car parks as features of a clustered map source. A fill first works out each marker's
 * icon, price and texts, then builds the features in a second pass over the same markers, sharing
 * properties between those that look alike. An existing source gets new data; otherwise the source
 * is added, then its layers. The selection is read from the store at each fill. Failures to add
 * the source or a layer are printed, not returned.
 */
#include "map/clustered_parking_layers.h"

#include "kit/color_catalog.h"
#include "kit/lumra_string_formatters.h"
#include "kit/lumra_ui_color.h"
#include "kit/system_color.h"
#include "map/json_text_block.h"
#include "map/map_drawing_host.h"
#include "map/map_store.h"
#include "map/style_color_text.h"
#include "mapkit/map_engine.h"
#include "platform/console.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace map {

namespace {

QJsonArray get(const char* property)
{
    return QJsonArray{QStringLiteral("get"), QString::fromLatin1(property)};
}

QJsonArray isCluster()
{
    return QJsonArray{QStringLiteral("=="), get("cluster"), true};
}

// The radius of a cluster circle by its count: 14, scaled up at each lower bound.
QJsonArray clusterRadiusSteps()
{
    constexpr double base = 14;
    const std::pair<int, double> steps[] = {{20, 1.1}, {50, 1.2}, {100, 1.4}, {200, 1.6}};
    // A step expression gives its first value below the first bound, then the value paired with
    // the highest bound reached: 19 car parks give 14, 20 give 15.4, 60 give 16.8 and 200 or more
    // give 22.4. The bounds must stay in ascending order.
    QJsonArray expression{QStringLiteral("step"), get("point_count"), base};
    for (const auto& [lowerBound, factor] : steps) {
        expression.append(lowerBound);
        expression.append(base * factor);
    }
    return expression;
}

} // namespace

ClusteredParkingLayers::ClusteredParkingLayers(MapDrawingHost& host)
    : m_host(host)
{
}

QJsonValue ClusteredParkingLayers::unClustedIconExpName()
{
    // A match expression lists each label followed by its output, here the same name twice. The
    // last element has no label and is the fallback, so a type outside the list draws as
    // notprovided; a new icon needs its pair here.
    QJsonArray expression{QStringLiteral("match"), get("type")};
    for (const char* name :
         {"notprovided", "notprovided_selected", "rate", "rate_selected", "closed", "closed_selected"}) {
        expression.append(QString::fromLatin1(name));
        expression.append(QString::fromLatin1(name));
    }
    expression.append(QStringLiteral("notprovided"));
    return expression;
}

namespace {

// A car park's icon and the price on it.
struct Look {
    QString icon;
    QString note;
};

// The price notes of one drawing by price: car parks of an area mostly charge one of a few prices.
using PriceNotes = QHash<float, QString>;

// Only the rate icon gets a price text. With notes, each price is formatted once per fill and then
// reused; without it, the price is formatted directly.
Look lookOf(const POIParkingAnnotation& marker, bool isSelected, PriceNotes* notes = nullptr)
{
    Look look;
    switch (marker.parkingAvailabilityTypeV2) {
    case model::OffStreetParking::notprovided:
        look.icon = QStringLiteral("notprovided");
        break;
    case model::OffStreetParking::closed:
        look.icon = QStringLiteral("closed");
        break;
    case model::OffStreetParking::rate:
    case model::OffStreetParking::rateAndVacancies:
        // A cost of -1 is shown as no price at all: the icon is notprovided and the note stays
        // empty, even though the type is a rate.
        if (marker.cost == -1) {
            look.icon = QStringLiteral("notprovided");
        } else {
            look.icon = QStringLiteral("rate");
            if (!notes) {
                look.note = kit::LumraStringFormatters::Output::getPriceString(marker.cost);
            } else {
                auto note = notes->constFind(marker.cost);
                if (note == notes->cend())
                    note = notes->insert(marker.cost,
                                         kit::LumraStringFormatters::Output::getPriceString(marker.cost));
                // The text is copied out before the next lookup, as a later insert may rehash the
                // table and invalidate the iterator.
                look.note = *note;
            }
        }
        break;
    }
    if (isSelected)
        look.icon += QStringLiteral("_selected");
    return look;
}

} // namespace

mapkit::Feature ClusteredParkingLayers::feature(const POIParkingAnnotation& marker, bool isSelected) const
{
    // No price cache or text block here: a single feature makes its own JSON values, and an empty
    // price is passed as null rather than as an empty string.
    const Look look = lookOf(marker, isSelected);
    return feature(marker, isSelected, look.icon, look.note, QJsonValue(marker.reuseIdentifier()),
                   QJsonValue(marker.pointID()), look.note.isEmpty() ? QJsonValue() : QJsonValue(look.note));
}

mapkit::Feature ClusteredParkingLayers::feature(const POIParkingAnnotation& marker, bool isSelected,
                                                const QString& icon, const QString& note,
                                                const QJsonValue& identifier, const QJsonValue& pointID,
                                                const QJsonValue& noteValue) const
{
    mapkit::Feature feature = marker.featureFromPointAnnotation(
        QStringLiteral("point_of_interest_parking_offstreet"), icon, pointID, note, noteValue, QString(),
        FeatureType::parking, m_host.appearance());
    feature.identifier = identifier;
    // These override the base properties for the selected car park: a note counted as 3 characters
    // is drawn at 16, one of 4 at 12, and the negative vertical offset raises it. The symbol layer
    // reads both by name.
    if (isSelected) {
        feature.properties.insert(QStringLiteral("noteFontSize"),
                                  POIParkingAnnotation::noteCharacterCount(note) < 4 ? 16 : 12);
        feature.properties.insert(QStringLiteral("offset"), QJsonArray{0, -0.3});
    }
    return feature;
}

void ClusteredParkingLayers::addPOIs(const QList<std::shared_ptr<BasePointAnnotation>>& markers)
{
    QList<POIParkingAnnotationPtr> parking;
    parking.reserve(markers.size());
    for (const auto& marker : markers) {
        auto car = std::dynamic_pointer_cast<POIParkingAnnotation>(marker);
        // One marker of another class, or a null one, drops the whole list before the source is
        // touched. The typed overload instead skips nulls.
        if (!car)
            return;
        parking.append(std::move(car));
    }
    addPOIs(parking);
}

void ClusteredParkingLayers::addPOIs(const QList<POIParkingAnnotationPtr>& markers)
{
    mapkit::Style& style = m_host.mapView().style();
    const QString sourceId = QLatin1String(sourceIdentifier);
    // The drawn car parks go before their successors are made, which take their memory rather than
    // the heap's fresh pages; nothing is drawn in between.
    if (style.sourceExists(sourceId))
        style.setSourceData(sourceId, {});
    // Without a store nothing is drawn as selected. The selected marker is matched by point ID,
    // not by object, so a fresh marker of the same car park still counts.
    const MapStore* store = m_host.store();
    const POIParkingAnnotationPtr selected = store ? store->selectedParking() : nullptr;
    // The texts of every car park from one block: three fewer allocations for each.
    std::vector<Look> looks;
    looks.reserve(std::size_t(markers.size()));
    JsonTextBlock texts;
    texts.reserve(markers.size() * 3);
    PriceNotes notes;
    // Each marker adds one look and exactly three texts, in the order identifier, point ID, note.
    // The second loop relies on that order and must skip the same nulls: for A, null, B, the texts
    // of B start at 3 and its look is at 3 / 3 = 1.
    for (const auto& marker : markers) {
        if (!marker)
            continue;
        looks.push_back(lookOf(*marker, selected && selected->pointID() == marker->pointID(), &notes));
        texts.add(marker->reuseIdentifier());
        texts.add(marker->pointID());
        texts.add(looks.back().note);
    }
    texts.finish();
    mapkit::FeatureList features;
    features.reserve(looks.size());
    // Car parks of one icon and price differ only in their id and point: the properties of the first
    // serve the others with the id replaced, which spares setting the price's text on each.
    QHash<std::pair<QString, QString>, QJsonObject> drawnAlike;
    qsizetype index = 0;
    for (const auto& marker : markers) {
        if (!marker)
            continue;
        const Look& look = looks[std::size_t(index / 3)];
        const bool isSelected = selected && selected->pointID() == marker->pointID();
        // A selected car park neither takes nor leaves shared properties, since its font size and
        // offset are its own.
        const auto alike = isSelected ? drawnAlike.cend() : drawnAlike.constFind({look.icon, look.note});
        if (alike != drawnAlike.cend()) {
            // The copy shares its data until the id is written, which detaches it, so the stored
            // properties stay as they were.
            QJsonObject properties = *alike;
            properties[QLatin1String("id")] = texts.at(index + 1);
            features.push_back(mapkit::Feature{texts.at(index), std::move(properties),
                                               mapkit::Geometry::point(marker->pointAnnotation().point)});
        } else {
            features.push_back(feature(*marker, isSelected, look.icon, look.note, texts.at(index),
                                       texts.at(index + 1), texts.at(index + 2)));
            if (!isSelected)
                drawnAlike.insert({look.icon, look.note}, features.back().properties);
        }
        index += 3;
    }

    if (!style.sourceExists(sourceId)) {
        configMapSource(style, std::move(features));
        return;
    }
    const mapkit::Status updated = style.setSourceData(sourceId, std::move(features));
    if (!updated)
        platform::Console::print(QStringLiteral("UpdateGEOJSONSource Error: ") + updated.error());
}

void ClusteredParkingLayers::configMapSource(mapkit::Style& style, mapkit::FeatureList features)
{
    mapkit::GeoJsonSourceOptions options;
    options.cluster = true;
    options.clusterRadius = clusterRadius;
    options.clusterMaxZoom = clusterMaxZoom;
    const QString sourceId = QLatin1String(sourceIdentifier);
    const mapkit::Status added = style.addSource(sourceId, options, std::move(features));
    if (!added) {
        platform::Console::print(QStringLiteral("ConfigMapSource error: ") + added.error());
        return;
    }
    configUnclusteredIcon(style, sourceId);
    configClusteredIcon(style, sourceId);
}

void ClusteredParkingLayers::configUnclusteredIcon(mapkit::Style& style, const QString& sourceID)
{
    mapkit::StyleLayer layer(QLatin1String(unclusteredLayerIdentifier), mapkit::LayerType::Symbol, sourceID);
    layer.setFilter(QJsonArray{QStringLiteral("!="), get("cluster"), true});
    // Font, size, colour and offset come from each feature, which lets the selected car park
    // differ without a layer of its own.
    layer.setProperties(QJsonObject{
        {QStringLiteral("icon-image"), unClustedIconExpName()},
        {QStringLiteral("icon-allow-overlap"), true},
        {QStringLiteral("text-allow-overlap"), false},
        {QStringLiteral("text-field"), get("note")},
        {QStringLiteral("text-font"), get("noteFontType")},
        {QStringLiteral("text-size"), get("noteFontSize")},
        {QStringLiteral("text-color"), get("noteColor")},
        {QStringLiteral("text-offset"), get("offset")},
    });
    const mapkit::Status added = style.addLayer(std::move(layer));
    if (!added)
        platform::Console::print(QStringLiteral("configUnclusteredIcon error: ") + added.error());
}

void ClusteredParkingLayers::configClusteredIcon(mapkit::Style& style, const QString& sourceID)
{
    // Colours are turned into text once, for the appearance in force when the layers are made. The
    // label colour is used when the catalog has no such name.
    const kit::Appearance appearance = m_host.appearance();
    const QColor circleColor = kit::ColorCatalog::named(QStringLiteral("not_provided"))
                                   .value_or(kit::SystemColor::label())
                                   .resolved(appearance);

    mapkit::StyleLayer circle(QLatin1String(clusterCircleLayerIdentifier), mapkit::LayerType::Circle,
                              sourceID);
    circle.setFilter(isCluster());
    circle.setProperties(QJsonObject{
        {QStringLiteral("circle-color"), styleColorText(circleColor)},
        {QStringLiteral("circle-opacity"), 0.75},
        {QStringLiteral("circle-radius"), clusterRadiusSteps()},
        {QStringLiteral("circle-stroke-color"), styleColorText(QColor::fromRgbF(1, 1, 1, 0.75f))},
        {QStringLiteral("circle-stroke-width"), 2},
    });
    // Without its circle the count is not added either, so a failed circle leaves groups undrawn
    // rather than as bare numbers.
    if (const mapkit::Status added = style.addLayer(std::move(circle)); !added) {
        platform::Console::print(QStringLiteral("configClusteredIcon error: ") + added.error());
        return;
    }

    mapkit::StyleLayer number(QLatin1String(clusterNumberLayerIdentifier), mapkit::LayerType::Symbol,
                              sourceID);
    number.setFilter(isCluster());
    // The count is drawn at 16 up to 999 and at 12 from 1000 on, so that longer numbers take less
    // room.
    number.setProperties(QJsonObject{
        {QStringLiteral("text-field"), get("point_count")},
        {QStringLiteral("text-size"), QJsonArray{QStringLiteral("step"), get("point_count"), 16, 1000, 12}},
        {QStringLiteral("text-color"),
         styleColorText(kit::LumraUIColor::Map::POI::ClusteredColor::poi_count().resolved(appearance))},
    });
    if (const mapkit::Status added = style.addLayer(std::move(number)); !added)
        platform::Console::print(QStringLiteral("configClusteredIcon error: ") + added.error());
}

} // namespace map
