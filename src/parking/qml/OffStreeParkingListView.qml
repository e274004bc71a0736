import QtQuick
import Lumra.Kit
import Lumra.Parking
import Lumra.Cards

// The off-street car parks of the map area under two headers: the planned stay (opens the stay
// picker) and the sort order (opens the sort picker), then a note that on-street parking shows on the
// map only. A tap anywhere in a row opens that car park's card.
Item {
    id: root

    required property OffStreetParkingList list
    // One row; it gets the list's roles (index, pointID, name, address, cost, freeBays, numOfBays,
    // etaInfo, poi), fromLoc, startParkingAt, endParkingAt and hasUserLocation, and the list itself.
    property Component cell: defaultCell

    readonly property color linkColor: Theme.colors.HighlightLinkColor
    readonly property color iconTint: Theme.isDark ? "white" : linkColor

    objectName: "off-street-list"
    // How much taller than one line the stay's summary is: it wraps rather than being cut.
    readonly property real stayOverflow: Math.max(0, stayText.height - stayText.lineHeight)
    implicitHeight: header.implicitHeight + rows.contentHeight

    Column {
        id: header
        width: root.width
        spacing: 0

        Row {
            width: parent.width

            // The stay.
            Item {
                objectName: "off-street-stay-header"
                // What the sort order leaves.
                width: parent.width - sortHeader.width
                height: stayLabel.height + 32

                TintedImage {
                    id: clock
                    objectName: "off-street-stay-icon"
                    x: 16
                    y: 16
                    width: 14
                    height: 14
                    source: Theme.image("clock")
                    color: root.iconTint
                    Accessible.ignored: true
                }
                Row {
                    id: stayLabel
                    x: clock.x + clock.width
                    y: 16
                    spacing: 0

                    ParkingText {
                        id: stayText
                        objectName: "off-street-stay-text"
                        width: Math.min(implicitWidth, root.width - sortHeader.width - clock.x - clock.width - 10)
                        leftPadding: 6
                        rightPadding: 6
                        text: root.list.parkingTimeRange
                        color: root.linkColor
                        font: Theme.font(13, "medium")
                        lineSpacing: 9
                        wrapMode: Text.Wrap
                        Accessible.ignored: true
                    }
                    TintedImage {
                        y: (stayText.lineHeight - height) / 2
                        width: 10
                        height: 10
                        source: Theme.image("arrow_down")
                        color: root.linkColor
                    }
                }
                // The clock is part of the button: the focus ring goes round it, not through it.
                Item {
                    objectName: "off-street-stay-button"
                    x: clock.x
                    y: stayLabel.y
                    width: stayLabel.x + stayLabel.width - clock.x
                    height: stayLabel.height
                    Accessible.name: stayText.text
                    Pressable { radius: 4; onActivated: root.list.openTimePicker() }
                }
            }
            // The sort order.
            Item {
                id: sortHeader
                objectName: "off-street-sort-header"
                width: sortLabel.width + 13 + 8
                height: sortLabel.height + 32

                TintedImage {
                    id: sortIcon
                    objectName: "off-street-sort-icon"
                    anchors.right: sortLabel.left
                    y: 16 + (sortText.lineHeight - height) / 2
                    width: 13
                    height: 12
                    rotation: 180
                    source: Theme.image("Journey_Swap_Icon")
                    color: root.iconTint
                    Accessible.ignored: true
                }
                Row {
                    id: sortLabel
                    anchors.right: parent.right
                    y: 16
                    spacing: 0
                    rightPadding: 16

                    ParkingText {
                        id: sortText
                        objectName: "off-street-sort-text"
                        leftPadding: 6
                        rightPadding: 6
                        text: root.list.sortHeaderText
                        color: root.linkColor
                        font: Theme.font(13, "medium")
                        lineSpacing: 9
                        Accessible.ignored: true
                    }
                    TintedImage {
                        y: (sortText.lineHeight - height) / 2
                        width: 10
                        height: 10
                        source: Theme.image("arrow_down")
                        color: root.linkColor
                    }
                }
                Item {
                    objectName: "off-street-sort-button"
                    x: sortIcon.x
                    y: sortLabel.y
                    width: sortLabel.x + sortLabel.width - sortIcon.x
                    height: sortLabel.height
                    Accessible.name: sortText.text
                    Pressable { radius: 4; onActivated: root.list.openSortPicker() }
                }
            }
        }
        Rectangle {
            objectName: "off-street-divider"
            width: parent.width
            height: 1
            color: "#D2D5DF"
        }
        Item {
            width: 1
            height: 7
        }
        ParkingText {
            objectName: "off-street-note"
            x: 17
            width: parent.width - 34
            text: Theme.text("on_street_viewed_map_only")
            color: Theme.colors.secondaryAppTextColor
            font: Theme.font(10)
            lineSpacing: 5
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item {
            width: 1
            height: 15
        }
    }

    ListView {
        id: rows
        objectName: "off-street-rows"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: root.width
        clip: true
        model: root.list
        boundsBehavior: Flickable.StopAtBounds
        // Every row is a stop of the keyboard's Tab, as in every list of the app; Up and Down move along
        // the rows too. The list makes only the rows in sight and near it, in no fixed order, so Tab
        // and Shift+Tab step from row to row themselves and leave the list at its ends.
        function focusRow(index) {
            if (index < 0 || index >= count)
                return
            currentIndex = index
            positionViewAtIndex(index, ListView.Contain)
            const row = itemAtIndex(index)
            if (row)
                row.tapArea.forceActiveFocus(Qt.TabFocusReason)
        }
        // Moves the focus to the first control past the list's end (forward) or before its start.
        function leave(forward) {
            let item = rows
            for (let step = 0; step < 10000; ++step) {
                item = item.nextItemInFocusChain(forward)
                if (!item || item === rows)
                    return
                let inside = false
                for (let up = item.parent; up && !inside; up = up.parent)
                    inside = up === rows
                if (!inside) {
                    item.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                    return
                }
            }
        }
        delegate: Item {
            id: row
            required property int index
            required property string pointID
            required property string name
            required property string address
            required property real cost
            required property int freeBays
            required property int numOfBays
            required property var etaInfo
            required property var poi

            objectName: "off-street-row-" + pointID
            width: rows.width
            height: loader.height
            readonly property alias tapArea: tap

            Rectangle {
                anchors.fill: parent
                color: Theme.colors.appSystemBackground
            }
            Loader {
                id: loader
                width: parent.width
                sourceComponent: root.cell
                function bind(key, source) {
                    if (key in item)
                        item[key] = Qt.binding(() => source[key])
                }
                onLoaded: {
                    item.width = Qt.binding(() => loader.width)
                    for (const key of ["index", "pointID", "name", "address", "cost", "freeBays", "numOfBays",
                                       "etaInfo", "poi"])
                        bind(key, row)
                    for (const key of ["fromLoc", "startParkingAt", "endParkingAt", "hasUserLocation"])
                        bind(key, root.list)
                    if ("list" in item)
                        item.list = root.list
                }
            }
            // The whole row, blank space too.
            Item {
                id: tap
                objectName: row.objectName + "-tap"
                anchors.fill: parent
                Accessible.name: loader.item?.spokenText ?? row.name
                Keys.onUpPressed: rows.focusRow(row.index - 1)
                Keys.onDownPressed: rows.focusRow(row.index + 1)
                Keys.onTabPressed: row.index + 1 < rows.count ? rows.focusRow(row.index + 1) : rows.leave(true)
                Keys.onBacktabPressed: row.index > 0 ? rows.focusRow(row.index - 1) : rows.leave(false)
                Pressable {
                    radius: 4
                    ring.anchors.margins: 2
                    onActivated: root.list.select(row.index)
                }
            }
        }
    }

    Component {
        id: defaultCell
        OffstreetParkingCell {}
    }
}
