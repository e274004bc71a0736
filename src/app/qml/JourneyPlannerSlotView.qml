// Not bound: a bound delegate keeps its bindings after the repeater lets it go, and would read the
// card state the slot has just retired.
import QtQuick
import Lumra.Journeys

// One view per planner store: the screen's view state is made with it.
Item {
    id: slotView
    required property MapPresentationScreen screenView

    Repeater {
        model: slotView.screenView.journeyCardSlot.plannerView ? [slotView.screenView.journeyCardSlot.plannerView] : []
        delegate: JourneySearchView {
            required property JourneySearchViewState modelData
            width: slotView.screenView.width
            height: slotView.screenView.height
            viewState: modelData
            facilities: slotView.screenView.deviceFacilities
            topInset: slotView.screenView.safeAreaTop
            bottomInset: slotView.screenView.safeAreaBottom
            keyboardObserver: slotView.screenView.mapScreen.keyboardObserver
        }
    }
}
