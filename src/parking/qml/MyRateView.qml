pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Parking
import Lumra.Cards

// The your-rate panel of a car-park card: the length of the planned stay and its price as the backend
// gave it (only while the car park is open for the stay), for an off-street car park also the stay's
// start and end, a booking link and a note on extra charges; under the box the travel line.
Item {
    id: root

    // Its texts follow the stay and the car park's price for it.
    required property POIParkingDetailsCardState cardState
    property var openParkingTimePicker: null

    readonly property POIParkingDetailsStore detailsStore: cardState.store
    readonly property parkingETAInfo etaInfo: cardState.etaInfo
    readonly property var content: cardState.content.myRate
    readonly property color secondaryColor: Theme.colors.ParkingSecondaryTextColor
    readonly property color activeLinkColor: Theme.colors.VESKAHighlightLinkColor
    // The box stays light in the dark appearance, so its texts stay dark.
    readonly property color boxTextColor: Theme.isDark ? "#14161C" : Theme.colors.appTextColor
    readonly property bool showsTravelLine: etaInfo.nearbyDestination || detailsStore.isUserLocationVisible

    objectName: "my-rate"
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: 0

        // Title, the car park's id, and the edit-time button.
        Item {
            width: parent.width
            height: Math.max(title.height, editTime.height) + 23

            Row {
                y: 18
                spacing: 6
                ParkingText {
                    id: title
                    objectName: "my-rate-title"
                    text: root.content.title
                    color: root.secondaryColor
                    font: Theme.font(12)
                    lineSpacing: 4
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                ParkingText {
                    objectName: "my-rate-debug-info"
                    height: title.height
                    text: root.content.debugInfo
                    color: Theme.colors.secondaryAppTextColor
                    font.family: Theme.font(10, "light").family
                    font.pixelSize: 10
                    font.weight: Font.Light
                    font.italic: true
                    // The car park's number is drawn for support, not read.
                    Accessible.ignored: true
                }
            }
            ParkingText {
                id: editTime
                objectName: "my-rate-edit-time"
                anchors.right: parent.right
                y: 18
                text: Theme.text("edit_time")
                color: root.activeLinkColor
                font: Theme.font(12)
                lineSpacing: 4
                // Keeps its place on-street, where it is hidden and off.
                opacity: root.content.isOnStreet ? 0 : 1
                enabled: !root.content.isOnStreet
                Accessible.name: text
                Accessible.ignored: root.content.isOnStreet
                Pressable { radius: 4; focusable: !root.content.isOnStreet; onActivated: editTime.openPicker() }

                function openPicker() {
                    if (typeof root.openParkingTimePicker === "function")
                        root.openParkingTimePicker()
                }
            }
        }

        // The rate box.
        Rectangle {
            objectName: "my-rate-box"
            width: parent.width
            height: box.implicitHeight
            radius: 5
            color: "#C4DDFF"

            Column {
                id: box
                x: 18
                width: parent.width - 36
                spacing: 0

                Item {
                    width: 1
                    height: 18
                }
                Item {
                    width: parent.width
                    height: firstAmount.height
                    // The stay's length and its price are read together.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: secondAmount.visible && secondAmount.text !== ""
                                     ? firstAmount.text + ", " + secondAmount.text : firstAmount.text
                    ParkingText {
                        id: firstAmount
                        objectName: "my-rate-first-amount"
                        Accessible.ignored: true
                        color: root.boxTextColor
                        width: Math.min(implicitWidth, parent.width - secondAmount.implicitWidth - 8)
                        text: root.content.firstAmount
                        font: Theme.font(14, "medium")
                        lineSpacing: 3
                        elide: Text.ElideRight
                    }
                    ParkingText {
                        id: secondAmount
                        objectName: "my-rate-second-amount"
                        Accessible.ignored: true
                        color: root.boxTextColor
                        anchors.right: parent.right
                        visible: !root.content.isOnStreet
                        text: root.content.secondAmount
                        font: Theme.font(14, "semibold")
                        lineSpacing: 3
                    }
                }
                Item {
                    width: 1
                    height: root.content.isOnStreet ? 18 : 0
                }
                // Off-street: the stay's ends and the booking link.
                Item {
                    objectName: "my-rate-stay"
                    readonly property bool shown: !root.content.isOnStreet
                    visible: shown
                    width: parent.width
                    height: shown ? Math.max(stayText.height, booking.shown ? booking.height : 0) + 9 : 0

                    ParkingText {
                        id: stayText
                        objectName: "my-rate-stay-text"
                        color: root.boxTextColor
                        y: 9 + (parent.height - 9 - height) / 2
                        width: parent.width - (booking.shown ? booking.width + 8 : 0)
                        text: root.content.startDateStr + " " + Theme.text("shared_to").toLowerCase() + " "
                              + root.content.endDateStr
                        font: Theme.font(13)
                        lineSpacing: 3
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Rectangle {
                        id: booking
                        objectName: "my-rate-book-now"
                        readonly property color tint: Theme.isDark ? Theme.colors.CardHeaderViewBg
                                                                   : root.activeLinkColor
                        readonly property bool shown: root.content.hasBookingButton
                        visible: shown
                        anchors.right: parent.right
                        y: 9 + (parent.height - 9 - height) / 2
                        width: bookingRow.implicitWidth + 16
                        height: 26
                        radius: 13
                        color: "transparent"
                        border.width: 1
                        border.color: tint
                        Accessible.name: bookingText.text
                        Pressable { radius: 13; onActivated: MyRatePresenter.bookParkingNow(root.detailsStore) }

                        Row {
                            id: bookingRow
                            anchors.centerIn: parent
                            spacing: 4
                            TintedImage {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 14
                                height: 16
                                source: Theme.image("externalBookLink")
                                color: booking.tint
                            }
                            ParkingText {
                                id: bookingText
                                Accessible.ignored: true
                                anchors.verticalCenter: parent.verticalCenter
                                text: Theme.text("book_now")
                                color: booking.tint
                                font: Theme.font(13, "medium")
                            }
                        }
                    }
                }
                // Off-street: the note, or a blank of the same rhythm when there is no price.
                Item {
                    readonly property bool shown: !root.content.isOnStreet
                    visible: shown
                    width: parent.width
                    height: shown ? (root.content.showsNote ? note.height + 18 : 18) : 0
                    ParkingText {
                        id: note
                        objectName: "my-rate-note"
                        color: root.boxTextColor
                        visible: root.content.showsNote
                        y: 9
                        width: parent.width
                        horizontalAlignment: Text.AlignRight
                        text: Theme.text("extra_changes_may_apply")
                        font.family: Theme.font(10).family
                        font.pixelSize: 10
                        font.italic: true
                        lineSpacing: 2
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
        }

        // The travel line.
        Row {
            objectName: "my-rate-travel"
            readonly property bool shown: root.showsTravelLine
            visible: shown
            topPadding: 11
            spacing: 6
            height: shown ? implicitHeight : 0

            Item {
                width: 12
                height: travelText.height
                TintedImage {
                    anchors.centerIn: parent
                    width: root.etaInfo.nearbyDestination ? 7 : 12
                    height: root.etaInfo.nearbyDestination ? 13 : 10
                    source: Theme.image(MyRatePresenter.isWalking(root.etaInfo) ? "Walk_Icon" : "Car_Icon")
                    color: root.secondaryColor
                    Accessible.ignored: true
                }
            }
            ParkingText {
                id: travelText
                objectName: "my-rate-travel-text"
                width: column.width - 18
                text: root.etaInfo.text
                color: root.secondaryColor
                font: Theme.font(13)
                lineSpacing: 4
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
