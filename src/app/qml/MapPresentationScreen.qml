// Not bound: the slots' components are made by the map screen's loaders, in the screen's context.
import QtQuick
import Lumra.Kit
import Lumra.Cards
import Lumra.Stops
import Lumra.Parking
import Lumra.App

// The main screen: the map screen with its card slots filled: the stop card, and placeholders for the
// cards whose subsystems are not built yet, each wired to the screen action its card will run.
MapPresentationView {
    id: root

    animatesCards: true
    readonly property MapPresentationController screen: MapScreen.controller
    readonly property StopCardSlot stopCardSlot: MapScreen.stopCardSlot
    readonly property real cardHeight: height - screen.layers.availableTopSpace

    objectName: "map-presentation-screen"
    controller: MapScreen.controller

    mapLoadingErrorCard: Component {
        CardPlaceholder {
            name: "map-error-card"
            title: "Map error"
            onCloseRequested: root.screen.retryMapLoading()
        }
    }
    homeCard: Component {
        CardPlaceholder {
            name: "dashboard-card"
            title: "Dashboard"
            closable: false
            cardHeight: Math.max(200, root.safeAreaBottom + 160)
        }
    }
    stopCard: Component {
        // One card view per open card: the slot's view state is made when the stop's store is, and
        // goes with it.
        Item {
            Repeater {
                model: root.stopCardSlot.viewState ? [root.stopCardSlot.viewState] : []
                delegate: PointOfInterestDetailsCardView {
                    required property StopCardViewState modelData
                    viewState: modelData
                    topPadding: root.screen.layers.availableTopSpace
                }
            }
        }
    }
    parkingCard: Component {
        CardPlaceholder {
            name: "parking-card"
            title: "Car park"
            cardHeight: root.cardHeight
            onCloseRequested: root.screen.closeParkingCard()
        }
    }
    destinationSearch: Component {
        CardPlaceholder {
            name: "destination-search"
            title: "Destination search"
            fullScreen: true
            onCloseRequested: root.screen.viewState.searchDestinationViewPresented = false
        }
    }
    chosenPlace: Component {
        CardPlaceholder {
            name: "chosen-place"
            title: "Chosen place"
            detail: root.screen.selectedPlaceName
            onCloseRequested: root.screen.closeChosenPlace()
        }
    }
    journeyPlanner: Component {
        CardPlaceholder {
            name: "journey-planner"
            title: "Journey planner"
            fullScreen: true
            onCloseRequested: root.screen.viewState.journeySearchViewPresented = false
        }
    }
    journeyDetails: Component {
        CardPlaceholder {
            name: "journey-details"
            title: "Journey details"
            cardHeight: root.cardHeight
            onCloseRequested: root.screen.viewState.journeyDetailsCardPresented = false
        }
    }
    guidance: Component {
        CardPlaceholder {
            name: "guidance"
            title: "Guidance"
            fullScreen: true
            onCloseRequested: root.screen.resetToHomeScreenFromTBT(false)
        }
    }
    findingOnMap: Component {
        CardPlaceholder {
            name: "finding-on-map"
            title: "Finding on the map"
            cardHeight: 120
            closable: false
            backable: true
            onBackRequested: root.screen.backToDestinationOrJourneySearch()
        }
    }
    droppedPin: Component {
        CardPlaceholder {
            name: "dropped-pin-card"
            title: "Dropped pin"
            detail: root.screen.selectedPlaceName
            onCloseRequested: root.screen.closeDroppedPinCard()
        }
    }
    favouriteEditor: Component {
        CardPlaceholder {
            name: "favourite-editor"
            title: "Favourite editor"
            fullScreen: true
            onCloseRequested: root.screen.viewState.editFavoutiteItemCardPresented = false
        }
    }
    endOfTripFeedback: Component {
        CardPlaceholder {
            name: "end-of-trip-feedback"
            title: "End-of-trip feedback"
            fullScreen: true
            onCloseRequested: root.screen.closeEndOfTripFeedback()
        }
    }
    parkingStayPicker: Component {
        CardPlaceholder {
            name: "parking-stay-picker"
            title: "Parking stay"
            fullScreen: true
            onCloseRequested: root.screen.finishParkingStayPicker()
        }
    }
    sortPicker: Component {
        // Distance first; a tap on a row applies its order, outside the panel cancels.
        ParkingSortByPickerView {
            sorbyItems: [0, 1]
            currentSelectedItem: root.screen.sortPickerSelection
            cancelBtnClick: () => root.screen.cancelSortPicker()
            applyBtnClick: order => root.screen.applySortOrder(order)
        }
    }
    settingsPanel: Component {
        CardPlaceholder {
            name: "settings-panel"
            title: "Settings"
            fullScreen: true
            onCloseRequested: root.screen.closeSettings()
        }
    }
}
