// Not bound: a bound delegate keeps its bindings after the repeater lets it go, and would read the
// card state the slot has just retired.
import QtQuick
import Lumra.Parking

// One card view per open card: the card's state is made when the car park's store is.
Item {
    id: slotView
    required property MapPresentationScreen screenView

    Repeater {
        model: slotView.screenView.parkingCardSlot.cardState ? [slotView.screenView.parkingCardSlot.cardState] : []
        delegate: POIParkingDetailsCardView {
            required property POIParkingDetailsCardState modelData
            cardState: modelData
            topPadding: slotView.screenView.screen.layers.availableTopSpace
            backButtonTop: slotView.screenView.backButtonTop
        }
    }
}
