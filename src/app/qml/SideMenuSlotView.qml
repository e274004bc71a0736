pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Dashboard
import Lumra.Parking

Item {
    id: slotView
    required property MapPresentationScreen screenView
    required property DashboardCardView card

    SideMenuView {
        anchors.fill: parent
        presenter: slotView.screenView.parkingCardSlot.filterPresenter
        parkingFilterStore: slotView.card.viewState.sideMenuFilter
        isOpen: slotView.card.viewState.isOpenSideMenu
        menuWidth: slotView.card.sideMenuWidth
        menuClose: () => slotView.card.viewState.closeSideMenu()
        applyAction: filter => slotView.card.viewState.applyParkingFilter(filter)
    }
}
