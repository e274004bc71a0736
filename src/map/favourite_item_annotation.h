#pragma once

#include "map/base_point_annotation.h"
#include "map/favourite_place.h"
#include "model/location_type.h"

#include <QString>

#include <memory>

namespace map {

// The marker of a saved favourite place in the map's favourites layer; its id is a new UUID.
class FavouriteItemAnnotation : public BasePointAnnotation {
public:
    // No picture until a kind is set.
    explicit FavouriteItemAnnotation(mapkit::LatLng point);

    // The marker of a favourite place: its id, name and address, favourited, its kind's picture.
    static std::shared_ptr<FavouriteItemAnnotation> create(const FavouritePlace& favourite);

    const QString& pointId() const { return m_pointId; }
    void setPointId(const QString& value) { m_pointId = value; }
    const QString& name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    const QString& address() const { return m_address; }
    void setAddress(const QString& value) { m_address = value; }
    model::LocationType locationType() const { return m_locationType; }
    void setLocationType(model::LocationType value) { m_locationType = value; }
    bool favourited() const { return m_favourited; }
    void setFavourited(bool value) { m_favourited = value; }

    FavouriteType favType() const { return m_favType; }
    // Sets the kind's pin, named "FavouriteItemAnnotationIndentifier_" and the kind's title; other and
    // public transport share the custom-address pin and title.
    void setFavType(FavouriteType value);

private:
    QString m_pointId;
    QString m_name;
    QString m_address;
    model::LocationType m_locationType = model::LocationType::location;
    bool m_favourited = true;
    FavouriteType m_favType = FavouriteType::other;
};

using FavouriteItemAnnotationPtr = std::shared_ptr<FavouriteItemAnnotation>;

} // namespace map
