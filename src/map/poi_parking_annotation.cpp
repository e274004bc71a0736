#include "map/poi_parking_annotation.h"

#include "kit/color_conversion.h"
#include "kit/localized_string.h"
#include "kit/lumra_ui_color.h"
#include "map/parking_kind.h"
#include "model/localized_text.h"
#include "model/opening_hours_once.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace map {

namespace {

// Text colour of a marker feature; empty without its colour set.
QString hexText(const std::optional<kit::DynamicColor>& color, kit::Appearance appearance)
{
    return color ? kit::ColorConversion::hexValue(color->resolved(appearance)) : QString();
}

} // namespace

POIParkingAnnotation::POIParkingAnnotation(model::POIParkingType type, const QString& pointID)
    : BasePointAnnotation(pointID, mapkit::LatLng{0, 0})
    , POIParkingItem(type, pointID)
{
}

POIParkingAnnotation::POIParkingAnnotation(model::POIParkingItem&& item)
    : BasePointAnnotation(item.pointID(), item.point)
    , POIParkingItem(std::move(item))
{
}

void POIParkingAnnotation::updatePointCoordinate(mapkit::LatLng coordinate)
{
    BasePointAnnotation::updatePointCoordinate(coordinate);
    point = coordinate;
}

qsizetype POIParkingAnnotation::noteCharacterCount(const QString& note)
{
    // Printable ASCII is one character per code unit; the boundary finder allocates.
    if (std::all_of(note.cbegin(), note.cend(),
                    [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; }))
        return note.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, note);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QList<POIParkingAnnotationPtr> POIParkingAnnotation::unreadableAnswer(const model::DecodingError& error)
{
    printUnreadable(error);
    return {};
}

QList<POIParkingAnnotationPtr> POIParkingAnnotation::pOIParkingFromData(const model::ParkingAnswer& answer,
                                                                        const QList<QPointF>& visiblePolygon,
                                                                        const QDateTime& startDate,
                                                                        const QDateTime& endDate,
                                                                        const QDateTime& now)
{
    const auto kindWord = [](model::POIParkingType type) {
        return model::LocalizedText::capitalized(parkingKind(type).spokenKind());
    };
    // One reference for the reader's callback, which then needs no allocation of its own.
    struct Markers {
        // By type: on street, off street.
        std::array<QString, 2> kindWords;
        const QDateTime& startDate;
        const QDateTime& endDate;
        const QDateTime& now;
        // The unnamed ones of a kind (most on-street stretches) share one map.
        std::optional<QVariantMap> unnamedInfos[2] = {};
        // Each set of hours' state for the stay is worked out once.
        model::OpeningHoursOnce<model::OffStreetParking> iconTypes = {};
        QList<POIParkingAnnotationPtr> items = {};

        void add(model::POIParkingItem&& read, QString&& spokenName)
        {
            auto item = std::make_shared<POIParkingAnnotation>(std::move(read));
            const auto kind = std::size_t(item->type());
            if (!spokenName.isNull()) {
                item->pointAnnotation().userInfo.insert(QStringLiteral("name"), std::move(spokenName));
            } else {
                if (!unnamedInfos[kind])
                    unnamedInfos[kind] = QVariantMap{{QStringLiteral("name"), kindWords[kind]}};
                item->pointAnnotation().userInfo = *unnamedInfos[kind];
            }
            if (item->hasOpeningHours)
                item->parkingAvailabilityTypeV2 = iconType(*item);
            items.append(std::move(item));
        }

        model::OffStreetParking iconType(const POIParkingAnnotation& item)
        {
            return iconTypes
                .of(item.openingHours,
                    [&](const QList<model::OpeningHour>& hours) {
                        return POIParkingAnnotation::parseIconType(hours, item.cost, startDate, endDate, now);
                    })
                .value;
        }
    } markers{{kindWord(model::POIParkingType::on_street), kindWord(model::POIParkingType::off_street)},
              startDate,
              endDate,
              now};
    readItems(answer, visiblePolygon, &markers.kindWords,
              [&markers](model::POIParkingItem&& read, QString&& spokenName) {
                  markers.add(std::move(read), std::move(spokenName));
              });
    return std::move(markers.items);
}

mapkit::Feature POIParkingAnnotation::featureFromPointAnnotation(
    const QString& propIdentifier, const QString& type, const QString& pointID, const QString& note,
    const QString& freebaysNote, FeatureType featureType, kit::Appearance appearance) const
{
    return featureFromPointAnnotation(propIdentifier, type, QJsonValue(pointID), note,
                                      note.isEmpty() ? QJsonValue() : QJsonValue(note), freebaysNote,
                                      featureType, appearance);
}

mapkit::Feature
POIParkingAnnotation::featureFromPointAnnotation(const QString& propIdentifier, const QString& type,
                                                 const QJsonValue& pointID, const QString& note,
                                                 const QJsonValue& noteValue, const QString& freebaysNote,
                                                 FeatureType featureType, kit::Appearance appearance) const
{
    using Colors = kit::LumraUIColor::Map::POI::UnClusteredColor;
    // The car parks of an answer share all but four of these: the shared ones are made once per kind
    // of drawing and copied, which costs a fraction of making them for each car park.
    struct Shared {
        QString propIdentifier;
        QString freebaysNote;
        FeatureType featureType;
        std::optional<QColor> cost;
        std::optional<QColor> freeBay;
        QJsonObject properties;
        // The shared ones with each icon and note size; answers hold a few of each.
        QHash<std::pair<QString, int>, QJsonObject> byLook;
    };
    thread_local std::optional<Shared> shared;
    auto resolved = [appearance](const std::optional<kit::DynamicColor>& color) {
        return color ? std::optional(color->resolved(appearance)) : std::nullopt;
    };
    const std::optional<QColor> cost = resolved(Colors::cost());
    const std::optional<QColor> freeBay = resolved(Colors::freeBay());
    if (!shared || shared->propIdentifier != propIdentifier || shared->freebaysNote != freebaysNote ||
        shared->featureType != featureType || shared->cost != cost || shared->freeBay != freeBay) {
        QJsonObject common;
        common.insert(QStringLiteral("property-identifier"), propIdentifier);
        common.insert(QStringLiteral("noteColor"), hexText(Colors::cost(), appearance));
        common.insert(QStringLiteral("noteFontType"), QStringLiteral("Arial Unicode MS Bold"));
        common.insert(QStringLiteral("freebaysFont"), 12);
        common.insert(QStringLiteral("freebaysNote"),
                      freebaysNote.isEmpty() ? QString() : freebaysNote + QStringLiteral("\n\n\n\n"));
        common.insert(QStringLiteral("freebaysColor"), hexText(Colors::freeBay(), appearance));
        common.insert(QStringLiteral("feature_type"), rawValue(featureType));
        // Placeholders, so that the car park's own values replace rather than insert.
        for (const char* key : {"type", "id", "note", "noteFontSize"})
            common.insert(QLatin1String(key), QJsonValue());
        shared = Shared{propIdentifier, freebaysNote, featureType, cost, freeBay, std::move(common), {}};
    }
    const int noteFontSize = noteCharacterCount(note) < 4 ? 12 : 8;
    auto look = shared->byLook.constFind({type, noteFontSize});
    if (look == shared->byLook.cend()) {
        QJsonObject withLook = shared->properties;
        withLook[QLatin1String("type")] = type;
        withLook[QLatin1String("noteFontSize")] = noteFontSize;
        // Car parks without a price leave it so; each text set into a QJsonObject costs several
        // allocations.
        withLook[QLatin1String("note")] = QString(QLatin1String(""));
        look = shared->byLook.insert({type, noteFontSize}, std::move(withLook));
    }
    QJsonObject properties = *look;
    properties[QLatin1String("id")] = pointID;
    if (!note.isEmpty())
        properties[QLatin1String("note")] = noteValue;
    return mapkit::Feature{QJsonValue(), std::move(properties),
                           mapkit::Geometry::point(pointAnnotation().point)};
}

bool POIParkingAnnotation::drawsLike(const POIParkingAnnotation& other) const
{
    return pointID() == other.pointID() && parkingAvailabilityType == other.parkingAvailabilityType &&
           parkingAvailabilityTypeV2 == other.parkingAvailabilityTypeV2 && cost == other.cost &&
           pointAnnotation().point == other.pointAnnotation().point && isMultiline == other.isMultiline &&
           multiPolygonPoints == other.multiPolygonPoints &&
           multiPolygonPoints3D == other.multiPolygonPoints3D;
}

bool POIParkingAnnotation::sameDrawnContent(const QList<POIParkingAnnotationPtr>& previous,
                                            const QList<POIParkingAnnotationPtr>& next)
{
    if (previous.size() != next.size())
        return false;
    // Answers for one place mostly come in one order: pair by pair, a change shows at once, with no
    // table of a whole answer made to find it. A list holds each identifier once (the reader passes
    // over a repeat), so two of one identifier are the pair the table would make.
    qsizetype same = 0;
    for (; same < next.size() && previous[same]->pointID() == next[same]->pointID(); ++same) {
        if (!previous[same]->drawsLike(*next[same]))
            return false;
    }
    if (same == next.size())
        return true;
    QHash<QString, const POIParkingAnnotation*> byId;
    byId.reserve(next.size() - same);
    for (qsizetype i = same; i < next.size(); ++i)
        byId.insert(next[i]->pointID(), next[i].get());
    for (qsizetype i = same; i < previous.size(); ++i) {
        const auto found = byId.constFind(previous[i]->pointID());
        if (found == byId.constEnd() || !previous[i]->drawsLike(**found))
            return false;
    }
    return true;
}

} // namespace map
