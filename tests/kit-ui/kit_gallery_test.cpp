/*
 * Draws many of the kit's views together on one page and saves a picture of it in the light and
 * then the dark appearance. The banner store is made and given a banner before the page loads, and
 * the page receives it along with the facilities as required properties. The pictures are taken
 * once the banner has finished sliding in. What the test itself asserts is small: that the page
 * loads, that the banner arrives, that both files have content, and that a corner pixel has the
 * background colour of the appearance. Judging the views themselves is left to whoever looks at
 * the pictures.
 */
#include "kit_view_fixture.h"

#include "kit/ui/device_facilities.h"
#include "kit/ui/lumra_banner_store.h"
#include "support/qml_singletons.h"

#include <QFileInfo>
#include <QQuickItem>

namespace {

// Every view of the kit on one phone-sized page, for review in both appearances.
const QByteArray galleryQml = R"(
import QtQuick
import Lumra.Kit
Rectangle {
    id: page
    width: 390; height: 760
    color: Theme.colors.appSystemBackground
    required property LumraBannerStore store
    required property DeviceFacilities facilities

    Item {
        width: parent.width
        height: 110
        Banner { anchors.fill: parent; store: page.store; topInset: 20 }
    }
    Column {
        y: 110
        x: 16
        width: parent.width - 32
        spacing: 14

        LargeRoundedButton {
            text: "SIGN IN WITH MOBILE"; icon: ""
            foregroundColor: "white"; foregroundColorDark: "#0b0f17"
            backgroundColor: Theme.colors.blue; backgroundColorDark: Theme.colors.blue
            boarderColor: "transparent"; boarderColorDark: "transparent"; hasBoarder: false
        }
        LargeRoundedButton {
            text: "CALL THE CAR PARK"; icon: Theme.image("icn-call")
            foregroundColor: Theme.colors.blue; foregroundColorDark: "white"
            backgroundColor: "transparent"; backgroundColorDark: "transparent"
            boarderColor: Theme.colors.blue; boarderColorDark: "white"; hasBoarder: true
        }
        SearchBar { width: parent.width; searchText: ""; placeholderText: "Where to?"; hasClearButton: true }
        SearchBar { width: parent.width; searchText: "Flinders Street"; placeholderText: "Where to?"; hasClearButton: true }
        Item {
            width: parent.width; height: 44
            RoundedCorner { anchors.fill: parent; radius: 10; corners: RoundedCorner.TopLeft | RoundedCorner.TopRight; color: Theme.colors.searchbarBackground }
            TextFieldRepresentable { x: 12; width: parent.width - 24; anchors.verticalCenter: parent.verticalCenter; text: ""; placeholder: "Mobile number" }
        }
        ErrorText { width: parent.width; text: "NO DEPARTURES AVAILABLE"; subtext: "Pull down to refresh the timetable." }
        Row {
            spacing: 24
            ActivityIndicator { isAnimating: false; hidesWhenStopped: false }
            ActivityIndicator { isAnimating: true; style: ActivityIndicator.Large; color: Theme.colors.blue }
            Item {
                width: 120; height: 44
                Rectangle { anchors.fill: parent; color: Theme.colors.blue }
                VisualEffectView { anchors.fill: parent; effect: VisualEffectView.Dark
                    ActivityIndicator { anchors.centerIn: parent; isAnimating: true; color: "white" } }
            }
        }
        ShimmerView {
            width: parent.width; height: 64
            contentCopyOpacity: 0.4
            content: Component {
                Item {
                    Rectangle { width: 48; height: 48; radius: 24; y: 8; color: Theme.colors.gray }
                    Rectangle { x: 60; y: 12; width: 200; height: 14; radius: 7; color: Theme.colors.gray }
                    Rectangle { x: 60; y: 36; width: 140; height: 12; radius: 6; color: Theme.colors.gray }
                }
            }
        }
        RefreshableScrollView {
            width: parent.width; height: 150
            facilities: page.facilities
            Column {
                width: parent.width
                Repeater {
                    model: 4
                    Rectangle {
                        required property int index
                        width: parent.width; height: 44
                        color: index % 2 ? Theme.colors.listViewBackground : Theme.colors.appSystemBackground
                        Text { x: 12; anchors.verticalCenter: parent.verticalCenter; text: "Departure " + (parent.index + 1)
                               font: Theme.font(15, "regular"); color: Theme.colors.appTextColor }
                    }
                }
            }
        }
    }
}
)";

// The harness, the virtual scheduler and the return to the light appearance at the end come from
// KitViewTest.
class KitGalleryTest : public KitViewTest {};

TEST_F(KitGalleryTest, ScreenshotsInBothAppearances)
{
    // Declared before the store that is built on it, so it is destroyed after the store.
    kit::NetworkAvailabilitySubject network;
    network.set(true);
    kit::LumraBannerStore store(false, std::nullopt, std::nullopt, {}, {}, std::nullopt, network);
    // The fixture's virtual scheduler stands in for the main loop and moves only when it is told
    // to, so work queued by the lines above runs here, before the banner is asked for.
    scheduler.runUntilIdle();
    // The callback does nothing, as the test never presses the banner.
    store.showGenericBanner(
        {}, [] {}, std::nullopt);

    // Both objects fill required properties of the page, which QML will not create without them,
    // so they go in with the load instead of being set afterwards.
    ASSERT_TRUE(harness.loadData(
        galleryQml, {{"store", QVariant::fromValue<QObject*>(&store)},
                     {"facilities", QVariant::fromValue<QObject*>(&testsupport::appFacilities())}}))
        << harness.errors().toStdString();
    // The slide-in runs on the animations' clock, which the virtual scheduler does not turn. A y
    // of 0 is the strip's resting place; a picture taken sooner could show it part of the way
    // down.
    ASSERT_TRUE(waitFor([&] { return harness.property("banner-strip", "y").toReal() == 0; }));
    // The same page serves both rounds, so the dark picture also shows that the views follow a
    // change of appearance after they were made.
    for (const bool dark : {false, true}) {
        setDark(dark);
        // Each appearance has a file name of its own, so the second picture does not replace the
        // first.
        const QString path = harness.saveScreenshot(dark ? "kit_gallery_dark" : "kit_gallery_light");
        ASSERT_FALSE(path.isEmpty());
        // The pixel checked next, (2, 759), lies in the last row of the 760 high page and left of
        // the column, which starts at x 16. The banner ends at y 110, so nothing but the page's
        // own colour is drawn there.
        EXPECT_GT(QFileInfo(path).size(), 0);
        // The page is drawn in the appearance's background.
        EXPECT_EQ(harness.window()->grabWindow().pixelColor(2, 759), themeColor("appSystemBackground"));
    }
}

} // namespace
