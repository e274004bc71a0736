#pragma once

#include "map/base_point_annotation.h"
#include "model/location_type.h"

#include <QString>

#include <memory>

namespace map {

// A point dropped on the map, or a place-search result shown as a pin. It stands on its bottom tip and
// its id is a new UUID.
class PinOnMapAnnotation : public BasePointAnnotation {
public:
    // The pin picture named "location"; empty texts.
    explicit PinOnMapAnnotation(mapkit::LatLng point);

    const QString& pointId() const { return m_pointId; }
    void setPointId(const QString& value) { m_pointId = value; }
    const QString& name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    const QString& address() const { return m_address; }
    void setAddress(const QString& value) { m_address = value; }

    model::LocationType locationType() const { return m_locationType; }
    // Picks the picture again: the pin, or the selected train-station icon for a station or transit
    // hub, named by the kind's raw value.
    void setLocationType(model::LocationType type);

    // pointId once known; before that "<latitude>,<longitude>" with at least one decimal (-38.0,145.0).
    QString reuseIdentifier() const override;

protected:
    // What a new location type does to the picture.
    virtual void locationTypeDidChange();
    void setPictureForLocationType();

private:
    QString m_pointId;
    QString m_name;
    QString m_address;
    model::LocationType m_locationType = model::LocationType::location;
};

using PinOnMapAnnotationPtr = std::shared_ptr<PinOnMapAnnotation>;

} // namespace map
