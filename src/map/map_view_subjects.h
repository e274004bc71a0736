#pragma once

#include "backend/backend_error.h"
#include "map/favourite_item_annotation.h"
#include "map/pin_on_map_annotation.h"
#include "map/poi_parking_annotation.h"
#include "map/point_of_interest_annotation.h"
#include "rx/passthrough_subject.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace map {

// What the map screen hands to the map view: the card requests the map sends its selections on and
// the map screen's own signals. The subjects belong to the map screen (its card view state) and must
// outlive the map view; an absent one is simply not sent on. QML hands an object of this kind to
// LumraMapView; C++ sets the controller's subjects one by one.
class MapViewSubjects : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen hands in its request subjects")

public:
    // A pin chosen on the map: a freshly dropped one (not for reviewing) or a shown one tapped again.
    struct PinSelection {
        PinOnMapAnnotationPtr pin;
        bool isForReviewing = false;
    };

    using PointOfInterestSubject = rx::PassthroughSubject<PointOfInterestAnnotationPtr>;
    using ParkingSubject = rx::PassthroughSubject<POIParkingAnnotationPtr>;
    using PinSubject = rx::PassthroughSubject<PinSelection>;
    using FavouriteItemSubject = rx::PassthroughSubject<FavouriteItemAnnotationPtr>;
    using RegionChangingSubject = rx::PassthroughSubject<rx::Unit>;
    using MapLoadingErrorSubject = rx::PassthroughSubject<std::optional<backend::BackendError>>;

    explicit MapViewSubjects(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    PointOfInterestSubject* selectedPointOfInterestAnnotation = nullptr;
    ParkingSubject* selectedPOIParkingAnnotation = nullptr;
    PinSubject* selectedPinOnMapAnnotation = nullptr;
    FavouriteItemSubject* selectedFavouriteItemAnnotation = nullptr;
    // Sent on every camera change.
    RegionChangingSubject* mapRegionChanging = nullptr;
    // The map sends only none on it: after each map load and style reload.
    MapLoadingErrorSubject* mapLoadingError = nullptr;
};

} // namespace map
