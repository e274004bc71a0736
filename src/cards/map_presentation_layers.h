#pragma once

#include <QMetaType>
#include <QtQml/qqmlregistration.h>

namespace cards {

// What the map screen draws, as its controller worked it out at the last redraw: one field per layer,
// each true while the layer is present. The cards of one group exclude each other by construction.
struct MapPresentationLayers {
    Q_GADGET
    QML_VALUE_TYPE(mapPresentationLayers)
    // The map slot: the error card in place of the map, else the map with the filter bar over it.
    Q_PROPERTY(bool mapLoadingError MEMBER mapLoadingError CONSTANT)
    Q_PROPERTY(bool filterBar MEMBER filterBar CONSTANT)
    Q_PROPERTY(bool settingsButton MEMBER settingsButton CONSTANT)
    // The overlays over every card.
    Q_PROPERTY(bool settingsPanel MEMBER settingsPanel CONSTANT)
    Q_PROPERTY(bool parkingStayPicker MEMBER parkingStayPicker CONSTANT)
    Q_PROPERTY(bool sortPicker MEMBER sortPicker CONSTANT)
    Q_PROPERTY(bool homeCard MEMBER homeCard CONSTANT)
    // The card group: the stop card, else the car-park card, else the other cards.
    Q_PROPERTY(bool stopCard MEMBER stopCard CONSTANT)
    Q_PROPERTY(bool parkingCard MEMBER parkingCard CONSTANT)
    Q_PROPERTY(bool destinationSearch MEMBER destinationSearch CONSTANT)
    Q_PROPERTY(bool chosenPlace MEMBER chosenPlace CONSTANT)
    // Over the parking map the chosen place's and the dropped pin's layers keep only their back
    // button: the home card shows the car parks near the place instead.
    Q_PROPERTY(bool chosenPlaceCard MEMBER chosenPlaceCard CONSTANT)
    Q_PROPERTY(bool journeyPlanner MEMBER journeyPlanner CONSTANT)
    Q_PROPERTY(bool journeyDetails MEMBER journeyDetails CONSTANT)
    // At most one of these four.
    Q_PROPERTY(bool guidance MEMBER guidance CONSTANT)
    Q_PROPERTY(bool findingOnMap MEMBER findingOnMap CONSTANT)
    Q_PROPERTY(bool droppedPin MEMBER droppedPin CONSTANT)
    Q_PROPERTY(bool droppedPinCard MEMBER droppedPinCard CONSTANT)
    Q_PROPERTY(bool resultsOnMap MEMBER resultsOnMap CONSTANT)
    // At most one of these two.
    Q_PROPERTY(bool favouriteEditor MEMBER favouriteEditor CONSTANT)
    Q_PROPERTY(bool endOfTripFeedback MEMBER endOfTripFeedback CONSTANT)
    // The height above the cards left to the map, in points.
    Q_PROPERTY(double availableTopSpace MEMBER availableTopSpace CONSTANT)

public:
    bool mapLoadingError = false;
    bool filterBar = false;
    bool settingsButton = false;
    bool settingsPanel = false;
    bool parkingStayPicker = false;
    bool sortPicker = false;
    bool homeCard = false;
    bool stopCard = false;
    bool parkingCard = false;
    bool destinationSearch = false;
    bool chosenPlace = false;
    bool chosenPlaceCard = false;
    bool journeyPlanner = false;
    bool journeyDetails = false;
    bool guidance = false;
    bool findingOnMap = false;
    bool droppedPin = false;
    bool droppedPinCard = false;
    bool resultsOnMap = false;
    bool favouriteEditor = false;
    bool endOfTripFeedback = false;
    double availableTopSpace = 0;

    bool operator==(const MapPresentationLayers&) const = default;
};

} // namespace cards
