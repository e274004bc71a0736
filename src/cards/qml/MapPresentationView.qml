// Not bound: the slots' components come from the file that fills them and are made by this one.
import QtQuick
import Lumra.Kit
import Lumra.Map
import Lumra.Cards

// The map screen: the map slot (the map with the filter bar and the settings button over it, or the
// map-error card), and over it the cards and overlays its controller's rules call for, each in its
// slot at its fixed stacking order. Each slot is a component that the composition root fills with the
// card of the subsystem that owns it; an empty slot draws nothing.
Item {
    id: root

    required property MapPresentationController controller
    // The lowest layer of the map slot; without one the cards lie over the plain background.
    property Component mapLayer: journeyPlannerMap
    property real safeAreaTop: 0
    property real safeAreaBottom: 0
    // The cards move in from and out to the bottom edge with the card animation.
    property bool animatesCards: false

    property Component mapLoadingErrorCard
    property Component homeCard
    property Component droppedPin
    property Component settingsPanel
    // The families' card places over the home card, from the lowest up, as the map screen declares
    // them: name (the slot is "slot-<name>"), z, shownBy (the layer that shows the card; none: the
    // slot's own shown), view (made with this screen as screenView, and slot where the place has one)
    // or card (a component in its place), slides, covers ("cards", "screen", "screenDimmed",
    // "cardsOverBackButtons") and an optional back button over the map (backButton,
    // backButtonShownBy, backAction).
    property var cardPlaces: []

    // Where the journey details card's drawn part begins, set by the card; below the screen without one.
    property real journeyDetailsTop: Infinity

    readonly property var layers: controller.layers
    // The places' items, as the repeater makes them.
    property var placeItems: []
    // The stacking order of the highest full-screen view that is fully in: what lies below it cannot be
    // seen, and is hidden so that a screen reader does not read it either.
    readonly property real coveredBelow: {
        let below = settingsPanelSlot.isIn ? settingsPanelSlot.z : -Infinity
        for (const place of root.placeItems)
            if (place.covers === "screen" && place.isIn)
                below = Math.max(below, place.z)
        return below
    }
    // A view behind a dimmed backdrop over the whole screen, set by the screen that puts one in a card
    // (the home card's side menu): the map and what lies beside it are covered, the card keeps its view.
    property bool dimmedByHomeCard: false
    // The stacking order of the highest view behind a dimmed backdrop over the whole screen that is in:
    // what lies below it is seen only through the backdrop, and is off the accessibility bus and the
    // keyboard's way; the map is drawn as a still in its place.
    readonly property real dimmedBelow: {
        let below = root.dimmedByHomeCard ? homeCardSlot.z : -Infinity
        for (const place of root.placeItems)
            if (place.covers === "screenDimmed" && place.isIn)
                below = Math.max(below, place.z)
        return below
    }
    // Likewise for a sheet over the map, which hides the cards (stacked from the home card up) but not
    // the map.
    readonly property real cardsCoveredBelow: {
        let below = coveredBelow
        for (const place of root.placeItems) {
            if (!place.isIn)
                continue
            if (place.covers === "cards" || place.covers === "screenDimmed")
                below = Math.max(below, place.z)
            // The journey's details pulled up over the back buttons hide the cards under them, and
            // those buttons with them.
            if (place.covers === "cardsOverBackButtons" && root.journeyDetailsTop < root.backButtonTop + 40)
                below = Math.max(below, place.z)
        }
        return below
    }
    // Where the back buttons over the map sit, below the top safe area.
    readonly property real backButtonTop: safeAreaTop + 12

    objectName: "map-presentation-view"

    // Escape on the map itself leaves the results shown on it, as their back button does.
    Keys.onEscapePressed: event => {
        if (resultsOnMapBack.visible && resultsOnMapBack.enabled)
            resultsOnMapBack.run()
        else
            event.accepted = false
    }

    Binding {
        target: root.controller
        property: "screenHeight"
        value: root.height
    }
    Binding {
        target: root.controller
        property: "safeAreaBottom"
        value: root.safeAreaBottom
    }

    Component {
        id: journeyPlannerMap

        LumraMapView {
            id: plannerMap
            store: root.controller.mapStore
            subjects: root.controller.mapViewSubjects
            services: root.controller.mapViewServices
            bannerViewStore: root.controller.alertStore
            availableTopSpace: root.layers.availableTopSpace

            // Every redraw of the screen updates the map, also when the top space is unchanged.
            Connections {
                target: root.controller
                function onMapViewRedrawn() { plannerMap.redraw() }
            }
        }
    }

    // The map under a dimmed backdrop, as it was drawn last.
    ShaderEffectSource {
        objectName: "map-slot-still"
        anchors.fill: parent
        visible: mapSlot.z >= root.coveredBelow && mapSlot.z < root.dimmedBelow
        sourceItem: visible ? mapSlot : null
        Accessible.ignored: true
    }
    // The map slot.
    Rectangle {
        id: mapSlot
        anchors.fill: parent
        visible: z >= root.coveredBelow && z >= root.dimmedBelow
        color: Theme.colors.appSystemBackground

        Item {
            objectName: "map-filter-bar"
            // Drawn over the map, but reached before the markers the map draws: reading order runs
            // from the top.
            z: 1
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: filters.height
            visible: root.layers.filterBar

            // Declared first so it is read before the chips; the chips still draw over it.
            Item {
                id: settingsButton
                objectName: "map-settings-button"
                x: 16
                width: 36
                height: 36
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: root.safeAreaTop / 2
                visible: root.layers.settingsButton
                Accessible.name: Theme.text("tabbar_settings")
                Pressable { radius: 18; onActivated: root.controller.actions.openSettings() }

                SoftShadow {
                    anchors.fill: parent
                    color: Qt.rgba(Theme.colors.appTextColor.r, Theme.colors.appTextColor.g,
                                   Theme.colors.appTextColor.b, 0.32)
                    radius: 18
                    blur: 2
                    offsetY: 1
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 18
                    antialiasing: true
                    color: Theme.colors.appSystemBackground
                }
                TintedImage {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    source: Theme.image("setting_ic")
                    color: Theme.colors.appTextColor
                }
            }
            // The chips lie above the settings button, clear of it on the leading side, and fade out
            // towards that side. The software scene graph runs no shader effects: there they do not fade.
            Item {
                id: filterFade
                objectName: "map-filter-fade"
                z: 0.1
                anchors.fill: parent
                // The fade runs from the centre on a phone; on a wider window it would reach the first
                // chip at rest, so it stays within the chips' leading padding there.
                readonly property real fadeCentre: Math.min(width / 2,
                                                            (root.controller.filterMapBarHeight + 10) * 7 / 3)
                // Left of this the chips are faded; right of it they are drawn whole.
                readonly property real opaqueFrom: fadeCentre * 3 / 7
                // Left of this they have faded out whole, at the latest where they are cut.
                readonly property real transparentUntil: Math.max(fadeCentre * 2 / 7,
                                                                  root.controller.filterMapBarHeight)
                layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
                layer.effect: HorizontalFade {
                    transparentUntilX: filterFade.transparentUntil
                    opaqueFromX: filterFade.opaqueFrom
                }

                // The chips are cut at the bar's leading inset, as the row's own edge, with or without
                // the fade: a row scrolled along never lies over the settings button, and a chip at
                // rest keeps its focus ring.
                Item {
                    x: root.controller.filterMapBarHeight
                    width: parent.width - x
                    height: parent.height
                    clip: x > 0

                    FilterPOIView {
                        id: filters
                        x: root.controller.filterMapBarHeight - parent.x
                        width: parent.width + parent.x - root.controller.filterMapBarHeight
                        store: root.controller.mapStore
                        screenWidth: root.width - root.controller.filterMapBarHeight
                        topSafeAreaInset: root.safeAreaTop
                    }
                }
            }
        }
        Loader {
            objectName: "map-slot-map"
            anchors.fill: parent
            active: !root.layers.mapLoadingError && root.mapLayer !== null
            sourceComponent: root.mapLayer
        }
        Loader {
            objectName: "map-slot-error"
            anchors.fill: parent
            active: root.layers.mapLoadingError
            sourceComponent: root.mapLoadingErrorCard
        }
    }

    // The dropped pin and results on the map lie under the home card, which gives way to them. Each
    // has a back button over the map; over the parking map the dropped pin keeps only its button. A
    // layer's card leaves on its own, so the layer itself stays visible.
    Item {
        objectName: "layer-dropped-pin"
        anchors.fill: parent
        visible: z >= root.coveredBelow && z >= root.dimmedBelow

        MapCardBackButton {
            id: droppedPinBack
            objectName: "dropped-pin-back-button"
            // Read first, drawn over the card.
            z: 6
            y: root.backButtonTop
            visible: root.layers.droppedPin
            action: () => root.controller.actions.backFromDroppedPin()
        }
        CardSlot {
            objectName: "slot-dropped-pin"
            z: 5
            shown: root.layers.droppedPinCard
            escapeControl: droppedPinBack
            card: root.droppedPin
            slides: root.animatesCards
            duration: root.controller.cardAnimationDuration
            easing: root.controller.cardAnimationEasing
        }
    }
    Item {
        objectName: "layer-results-on-map"
        anchors.fill: parent
        visible: root.layers.resultsOnMap && z >= root.coveredBelow && z >= root.dimmedBelow

        MapCardBackButton {
            id: resultsOnMapBack
            objectName: "results-on-map-back-button"
            y: root.backButtonTop
            action: () => root.controller.actions.backFromResultsOnMap()
        }
        // The floating map controls at the bottom, higher while the user's position is known.
        Loader {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: root.controller.mapStore.hasUserLocation ? 120 : 60
            active: root.layers.resultsOnMap

            sourceComponent: MapOverlayControlsView {
                store: root.controller.mapStore
            }
        }
    }
    CardSlot {
        id: homeCardSlot
        objectName: "slot-home-card"
        z: 1
        visible: z >= root.cardsCoveredBelow
        // Part of the map screen: Tab goes on from it to the chips and the map.
        keepsTab: false
        shown: root.layers.homeCard
        card: root.homeCard
        slides: root.animatesCards
        duration: root.controller.cardAnimationDuration
        easing: root.controller.cardAnimationEasing
    }
    // The families' places, each the whole screen at its stacking order.
    Repeater {
        id: places
        model: root.cardPlaces
        onItemAdded: (index, item) => root.placeItems = root.placeItems.concat([item])
        onItemRemoved: (index, item) => root.placeItems = root.placeItems.filter(each => each !== item)

        delegate: Item {
            id: place
            required property var modelData
            readonly property string covers: place.modelData.covers ?? ""
            readonly property bool isIn: slot.isIn

            objectName: place.modelData.backButton ? "layer-" + place.modelData.backButton : ""
            anchors.fill: parent
            z: place.modelData.z
            visible: z >= root.cardsCoveredBelow

            Loader {
                id: backButton
                // Read first, drawn over the card.
                z: 1
                active: !!place.modelData.backButton
                sourceComponent: MapCardBackButton {
                    objectName: place.modelData.backButton + "-back-button"
                    y: root.backButtonTop
                    visible: root.layers[place.modelData.backButtonShownBy]
                    action: () => root.controller.actions[place.modelData.backAction]()
                }
            }
            CardSlot {
                id: slot
                objectName: "slot-" + place.modelData.name
                // A place of no layer shows while its family's slot says so.
                shown: place.modelData.shownBy ? root.layers[place.modelData.shownBy]
                                               : !!place.modelData.slot && place.modelData.slot.shown
                escapeControl: backButton.item
                card: place.modelData.card ?? placeView
                slides: (place.modelData.slides ?? true) && root.animatesCards
                duration: root.controller.cardAnimationDuration
                easing: root.controller.cardAnimationEasing
            }
            // Each place's view comes from its own document, read when the slot is first filled.
            Component {
                id: placeView
                Loader {
                    Component.onCompleted: setSource(place.modelData.view, place.modelData.slot
                                                     ? { screenView: root, slot: place.modelData.slot }
                                                     : { screenView: root })
                }
            }
        }
    }
    CardSlot {
        id: settingsPanelSlot
        objectName: "slot-settings-panel"
        z: 13
        visible: z >= root.cardsCoveredBelow
        shown: root.layers.settingsPanel
        card: root.settingsPanel
        // The settings button opens it in the default animation, with no transition of its own.
        fades: root.animatesCards
        duration: 350
        easing: Easing.InOutQuad
    }
}
