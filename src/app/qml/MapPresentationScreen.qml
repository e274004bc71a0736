// Not bound: the slots' components are made by the map screen's loaders, in the screen's context.
import QtQuick
import Lumra.Kit
import Lumra.Cards
import Lumra.Stops
import Lumra.Dashboard
import Lumra.Search
import Lumra.App

import Lumra.Favourites

// The main screen: the map screen with its card slots filled by the built cards, and placeholders for
// the cards whose subsystems are not built yet, each wired to the screen action its card will run.
MapPresentationView {
    id: root

    animatesCards: true
    readonly property MapPresentationController screen: MapScreen.controller
    readonly property StopCardSlot stopCardSlot: MapScreen.stopCardSlot
    readonly property MapSearchCards searchCards: MapScreen.searchCards
    readonly property FavouriteEditorSlot favouriteEditorSlot: MapScreen.favouriteEditorSlot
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
        DashboardCardView {
            host: MapScreen.dashboard
            safeAreaTop: root.safeAreaTop
            safeAreaBottom: root.safeAreaBottom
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
        // One view per search store: the screen's view state is made with it.
        Item {
            Repeater {
                model: root.searchCards.searchView ? [root.searchCards.searchView] : []
                delegate: SearchDestinationView {
                    required property SearchDestinationViewState modelData
                    width: root.width
                    height: root.height
                    viewState: modelData
                    topInset: root.safeAreaTop
                }
            }
        }
    }
    chosenPlace: Component {
        SearchResultDestinationDetailView {
            cardState: root.searchCards.chosenPlace
            mapStore: root.screen.mapStore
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
        FindingOnMapView {
            mapStore: root.screen.mapStore
            backAction: () => root.screen.backToDestinationOrJourneySearch()
            backButtonTop: root.backButtonTop
        }
    }
    droppedPin: Component {
        PinOnMapDestinationDetailView {
            cardState: root.searchCards.droppedPin
            mapStore: root.screen.mapStore
        }
    }
    favouriteEditor: Component {
        // One editor view per opening: the slot's view state is made when the editor opens.
        Item {
            Repeater {
                model: root.favouriteEditorSlot.viewState ? [root.favouriteEditorSlot.viewState] : []
                delegate: EditFavouriteView {
                    required property EditFavouriteViewState modelData
                    width: parent?.width ?? 0
                    height: parent?.height ?? 0
                    viewState: modelData
                    mapStore: root.screen.mapStore
                    safeAreaBottom: root.safeAreaBottom
                }
            }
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
        SettingsPage {
            panel: MapScreen.settingsPanel
            topInset: root.safeAreaTop
            onBackRequested: root.screen.closeSettings()
        }
    }
}
