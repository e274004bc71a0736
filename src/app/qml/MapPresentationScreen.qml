// Not bound: the slots' components are made by the map screen's loaders, in the screen's context.
import QtQuick
import Lumra.Cards
import Lumra.Stops
import Lumra.Search
import Lumra.Journeys
import Lumra.App
import Lumra.Guidance
import Lumra.Favourites
import Lumra.Parking
import Lumra.Kit
import Lumra.Shell

// The main screen: the map screen with each of its card slots filled by its card.
MapPresentationView {
    id: root

    // The C++ screen this view draws.
    required property MapScreen mapScreen
    animatesCards: true
    readonly property MapPresentationController screen: root.mapScreen.controller
    readonly property StopCardSlot stopCardSlot: root.mapScreen.stopCardSlot
    readonly property PlaceCardSlot placeCardSlot: root.mapScreen.placeCardSlot
    readonly property FavouriteEditorCardSlot favouriteEditorCardSlot: root.mapScreen.favouriteEditorCardSlot
    readonly property JourneyCardSlot journeyCardSlot: root.mapScreen.journeyCardSlot
    readonly property GuidanceCardSlot guidanceCardSlot: root.mapScreen.guidanceCardSlot
    readonly property ParkingCardSlot parkingCardSlot: root.mapScreen.parkingCardSlot
    // Handed down to the kit's views in the slots.
    readonly property DeviceFacilities deviceFacilities: root.mapScreen.deviceFacilities
    // Handed down to the rows and web-page sheets in the slots.
    readonly property DepartureRowPresenter departureRows: root.mapScreen.departureRows
    readonly property TimetableStepActions timetableSteps: root.mapScreen.timetableSteps
    readonly property WebPages webPages: root.mapScreen.webPages
    readonly property real cardHeight: height - screen.layers.availableTopSpace
    // The home card's sheet (a web page opened from settings) is up, over the whole window.
    property bool homeSheetShown: false

    objectName: "map-presentation-screen"
    controller: root.mapScreen.controller

    // Each slot's view comes from its own document, read when the slot is first filled.
    mapLoadingErrorCard: Component {
        SlotViewLoader { view: Qt.resolvedUrl("MapLoadingErrorSlotView.qml"); screenView: root }
    }
    homeCard: Component {
        SlotViewLoader { view: Qt.resolvedUrl("HomeCardSlotView.qml"); screenView: root }
    }
    droppedPin: Component {
        SlotViewLoader { view: Qt.resolvedUrl("DroppedPinSlotView.qml"); screenView: root }
    }
    // The families' cards, each from its slot view.
    cardPlaces: root.mapScreen.cardPlaces
    settingsPanel: Component {
        SlotViewLoader { view: Qt.resolvedUrl("SettingsPanelSlotView.qml"); screenView: root }
    }
}
