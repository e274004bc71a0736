#pragma once

#include "map/favourite_place.h"
#include "map/pin_on_map_annotation.h"

namespace map {

// A favourite place shown in the pin layer. Its picture follows favourited and favType only when
// updateAnotationImage() is called; while it is a favourite, a new location type keeps that picture.
class FavouritePinOnMapAnnotation : public PinOnMapAnnotation {
public:
    using PinOnMapAnnotation::PinOnMapAnnotation;

    // The pin for a favourite place: its id, name and address, its kind's picture, or the plain pin
    // when unFavourited.
    static std::shared_ptr<FavouritePinOnMapAnnotation> create(const FavouritePlace& favourite,
                                                               bool unFavourited);

    bool favourited() const { return m_favourited; }
    void setFavourited(bool value) { m_favourited = value; }
    FavouriteType favType() const { return m_favType; }
    void setFavType(FavouriteType value) { m_favType = value; }

    // The highlighted pin of favType while favourited, else the plain pin named by the location type.
    void updateAnotationImage();

protected:
    void locationTypeDidChange() override;

private:
    bool m_favourited = true;
    FavouriteType m_favType = FavouriteType::other;
};

} // namespace map
