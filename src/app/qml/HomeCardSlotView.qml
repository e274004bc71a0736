// Not bound: the side menu's component is made by the card's loader.
import QtQuick
import Lumra.App
import Lumra.Dashboard

Item {
    id: slotView
    required property MapPresentationScreen screenView

    Binding {
        target: slotView.screenView
        property: "homeSheetShown"
        value: dashboardCard.viewState.sheet !== ""
    }

    Binding {
        target: slotView.screenView
        property: "dimmedByHomeCard"
        value: dashboardCard.viewState.isOpenSideMenu
    }

    DashboardCardView {
        id: dashboardCard
        anchors.fill: parent
        host: slotView.screenView.mapScreen.homeCardSlot
        facilities: slotView.screenView.deviceFacilities
        departureRows: slotView.screenView.departureRows
        webPages: slotView.screenView.webPages
        safeAreaTop: slotView.screenView.safeAreaTop
        safeAreaBottom: slotView.screenView.safeAreaBottom
        // The side menu edits a copy of the map's filter; Apply hands it back through the card.
        parkingFilterMenu: Component {
            Loader {
                Component.onCompleted: setSource(Qt.resolvedUrl("SideMenuSlotView.qml"),
                                                 { screenView: slotView.screenView, card: dashboardCard })
            }
        }
    }
}
