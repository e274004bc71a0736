// Not bound: the slots' components are made by the map screen's loaders, in the screen's context.
import QtQuick
import Lumra.Kit
import Lumra.Map
import Lumra.Cards
import Lumra.Stops
import Lumra.Dashboard
import Lumra.Search
import Lumra.Journeys
import Lumra.App
import Lumra.Guidance
import Lumra.Favourites
import Lumra.Parking

// The main screen: the map screen with each of its card slots filled by its card.
MapPresentationView {
    id: root

    animatesCards: true
    readonly property MapPresentationController screen: MapScreen.controller
    readonly property StopCardSlot stopCardSlot: MapScreen.stopCardSlot
    readonly property MapSearchCards searchCards: MapScreen.searchCards
    readonly property FavouriteEditorSlot favouriteEditorSlot: MapScreen.favouriteEditorSlot
    readonly property MapJourneyCards journeyCards: MapScreen.journeyCards
    readonly property GuidanceSlot guidanceSlot: MapScreen.guidanceSlot
    readonly property MapParkingCards parkingCards: MapScreen.parkingCards
    readonly property real cardHeight: height - screen.layers.availableTopSpace

    objectName: "map-presentation-screen"
    controller: MapScreen.controller

    mapLoadingErrorCard: Component {
        MapLoadingErrorView {
            retryClosure: () => root.screen.retryMapLoading()
        }
    }
    homeCard: Component {
        DashboardCardView {
            id: dashboardCard
            host: MapScreen.dashboard
            safeAreaTop: root.safeAreaTop
            safeAreaBottom: root.safeAreaBottom
            // The side menu edits a copy of the map's filter; Apply hands it back through the card.
            parkingFilterMenu: Component {
                SideMenuView {
                    presenter: root.parkingCards.filterPresenter
                    parkingFilterStore: dashboardCard.viewState.sideMenuFilter
                    isOpen: dashboardCard.viewState.isOpenSideMenu
                    menuWidth: dashboardCard.sideMenuWidth
                    menuClose: () => dashboardCard.viewState.closeSideMenu()
                    applyAction: filter => dashboardCard.viewState.applyParkingFilter(filter)
                }
            }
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
        // One card view per open card: the card's state is made when the car park's store is.
        Item {
            Repeater {
                model: root.parkingCards.cardState ? [root.parkingCards.cardState] : []
                delegate: POIParkingDetailsCardView {
                    required property POIParkingDetailsCardState modelData
                    cardState: modelData
                    topPadding: root.screen.layers.availableTopSpace
                }
            }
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
        // One view per planner store: the screen's view state is made with it.
        Item {
            Repeater {
                model: root.journeyCards.plannerView ? [root.journeyCards.plannerView] : []
                delegate: JourneySearchView {
                    required property JourneySearchViewState modelData
                    width: root.width
                    height: root.height
                    viewState: modelData
                    topInset: root.safeAreaTop
                    bottomInset: root.safeAreaBottom
                }
            }
        }
    }
    journeyDetails: Component {
        // One card per chosen journey.
        Item {
            Repeater {
                model: root.journeyCards.detailsCard ? [root.journeyCards.detailsCard] : []
                delegate: JourneyDetailsCardView {
                    id: details
                    required property JourneyDetailsCardState modelData
                    width: root.width
                    height: root.height
                    cardState: modelData
                    mapStore: root.screen.mapStore
                    safeAreaTop: root.safeAreaTop
                    safeAreaBottom: root.safeAreaBottom

                    // The map keeps the journey clear of the card at rest.
                    Binding {
                        target: root.screen
                        property: "journeyDetailsCardTop"
                        value: details.cardState.topPaddingForMinimized
                    }
                }
            }
        }
    }
    guidance: Component {
        // One screen per guidance run: a new guidance brings a new store and screen state.
        Item {
            Repeater {
                model: root.guidanceSlot.store && root.guidanceSlot.viewState ? [root.guidanceSlot.store] : []
                delegate: TurnByTurnNavigationView {
                    width: root.width
                    height: root.height
                    store: root.guidanceSlot.store
                    viewState: root.guidanceSlot.viewState
                    safeAreaTop: root.safeAreaTop
                    safeAreaBottom: root.safeAreaBottom
                    endAction: finished => root.screen.resetToHomeScreenFromTBT(finished)
                }
            }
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
        Item {
            Repeater {
                model: root.guidanceSlot.feedbackStore ? [root.guidanceSlot.feedbackStore] : []
                delegate: EndOfTripFeedbackView {
                    width: root.width
                    height: root.height
                    feedbackStore: root.guidanceSlot.feedbackStore
                    bottomInset: root.safeAreaBottom
                    closeAction: () => root.screen.closeEndOfTripFeedback()
                    skipAction: () => root.screen.closeEndOfTripFeedback()
                }
            }
        }
    }
    parkingStayPicker: Component {
        // One sheet per opening, on a scratch copy of the stay made when it opened.
        Item {
            Repeater {
                model: root.parkingCards.stayPicker ? [root.parkingCards.stayPicker] : []
                delegate: ParkingSearchTimePicker {
                    required property ParkingSearchTimePickerState modelData
                    pickerState: modelData
                    stay: root.parkingCards.stay
                    bottomSafeAreaInset: root.safeAreaBottom
                    doneAction: () => root.parkingCards.finishStayPicker()
                }
            }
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
