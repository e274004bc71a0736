// Not bound: a bound delegate keeps its bindings after the repeater lets it go, and would read the
// card state the slot has just retired.
import QtQuick
import Lumra.Journeys

// One card per chosen journey.
Item {
    id: slotView
    required property MapPresentationScreen screenView

    Repeater {
        model: slotView.screenView.journeyCardSlot.detailsCard ? [slotView.screenView.journeyCardSlot.detailsCard] : []
        delegate: JourneyDetailsCardView {
            id: details
            required property JourneyDetailsCardState modelData
            width: slotView.screenView.width
            height: slotView.screenView.height
            cardState: modelData
            mapStore: slotView.screenView.screen.mapStore
            timetableSteps: slotView.screenView.timetableSteps
            safeAreaTop: slotView.screenView.safeAreaTop
            safeAreaBottom: slotView.screenView.safeAreaBottom

            Binding {
                target: slotView.screenView
                property: "journeyDetailsTop"
                value: details.drawnTop
            }
            // The map keeps the journey clear of the card at rest.
            Binding {
                target: slotView.screenView.screen
                property: "journeyDetailsCardTop"
                value: details.cardState.topPaddingForMinimized
            }
        }
    }
}
