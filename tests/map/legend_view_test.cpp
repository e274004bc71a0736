/*
 * Loads the public transport, cycling and parking legends and checks their rows, sizes, closing
 * and colours. Items are found by object name through the harness, while the base fixture supplies
 * the edition, appearance, stored defaults, recorded modals and a scheduler moved by hand. That
 * lets a test click OK, advance the time and read what was dismissed or stored. Parameterised
 * tests repeat the closing for several editions and for several stored values. The last test needs
 * no window: it collects colour names from the QML sources and looks them up in the table built
 * for each edition.
 */
#include "kit/lumra_ui_color.h"
#include "kit/lumra_user_defaults.h"
#include "kit/ui/kit_theme.h"
#include "map/cyling_info_button_action.h"
#include "map/legend_services.h"
#include "map/parking_info_button_action.h"
#include "map/public_transport_info_button_action.h"
#include "overlay_view_fixture.h"
#include "support/qml_name_reads.h"
#include "support/qml_singletons.h"
#include "support/scoped_edition.h"

#include <QColor>
#include <QQmlPropertyMap>
#include <QQuickItem>

#include <functional>
#include <memory>

namespace mapviewtest {
namespace {

using kit::LumraUserDefaults;

class LegendViewTest : public OverlayViewTest {
protected:
    // The expectation reports the QML errors without stopping, and the returned value lets the
    // caller stop with ASSERT_TRUE. The default height of 844 is the number from which the panel
    // tests subtract their margins.
    bool loadLegend(const QString& name, QSize window = {390, 844})
    {
        const bool loaded = load(name, {}, window);
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        return loaded;
    }
    qreal height(const QString& objectName) const { return harness.size(objectName).height(); }
    // False for an item that does not exist as well as for a hidden one, so a view is free either
    // to hide a badge or to leave it out. An item inside a hidden parent counts as hidden too.
    bool visible(const QString& objectName) const
    {
        QQuickItem* item = harness.find(objectName);
        return item && item->isVisible();
    }
    // The panel's rule: at least its limit, more when the content is taller, never more than the room
    // the legend leaves it. Rows scroll only when the room runs out.
    void expectPanelHeight(const QString& legend, qreal limit, qreal room)
    {
        // A fatal assertion needs a function returning void and leaves only this helper, so the
        // calling test goes on after it.
        QQuickItem* panel = harness.find(legend + "-panel");
        ASSERT_TRUE(panel);
        const qreal measured = panel->property("headerHeight").toReal() +
                               panel->property("rowsHeight").toReal() +
                               panel->property("closeButtonHeight").toReal();
        const qreal fitting = panel->property("fittingHeight").toReal();
        EXPECT_GT(fitting, measured) << "the panel's own insets count too";
        // With a limit of 380 and a room of 828, content that needs 350 gives a panel of 380,
        // content of 500 gives 500, and content of 900 is cut to 828.
        EXPECT_DOUBLE_EQ(panel->height(), std::min(std::max(limit, fitting), room));
        // When everything fits, the rows may not be taller than their list. In the other case the
        // list is expected to scroll, so nothing is checked here.
        if (fitting <= room) {
            EXPECT_LE(harness.property("legend-rows", "contentHeight").toReal(), height("legend-rows"))
                << "nothing is hidden under the divider";
        }
    }
};

// Holds a factory rather than an action, so each round presents through a newly made object. The
// view is the name of the QML component that should be presented.
struct ActionCase {
    const char* name;
    std::function<std::unique_ptr<map::InfoButtonProtocol>()> make;
    const char* view;
};

TEST_F(LegendViewTest, EachLegendActionPresentsItsLegendOverTheCurrentScreenWithACrossDissolve)
{
    const ActionCase cases[] = {
        {"cycling", [] { return std::make_unique<map::CylingInfoButtonAction>(); }, "BikingLegendView"},
        {"parking", [] { return std::make_unique<map::ParkingInfoButtonAction>(); }, "ParkingLegendView"},
        {"public transport", [] { return std::make_unique<map::PublicTransportInfoButtonAction>(); },
         "PublicTransportLegendView"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied in each round so that exactly one entry can be expected and the first one
        // belongs to this action.
        modals.presented.clear();
        c.make()->presentModal(testsupport::appModals());
        ASSERT_EQ(modals.presented.size(), 1);
        const kit::Modal& modal = modals.presented.first();
        EXPECT_EQ(modal.view, component(QString::fromUtf8(c.view)));
        EXPECT_TRUE(modal.viewProperties.isEmpty());
        EXPECT_EQ(modal.presentationStyle, kit::Modal::PresentationStyle::overCurrentContext);
        EXPECT_EQ(modal.transitionStyle, kit::Modal::TransitionStyle::crossDissolve);
        // What is presented must load as it is, without properties.
        ASSERT_TRUE(loadLegend(QString::fromUtf8(c.view)));
        // Takes the legend down again before the next action's view is loaded.
        unload();
    }
    EXPECT_EQ(modals.dismissals, 0);
    EXPECT_FALSE(storesAHint()) << "presenting a legend stores nothing";
}

struct LookCase {
    const char* legend;
    const char* edition;
    bool dark;
};

// Combines the legend helpers with a test parameter, so each LookCase below runs as a test with a
// fixture of its own.
class LegendLookTest : public LegendViewTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LegendLookTest, ClosesItselfWithOneDismissRequestAndStoresNothingOnAFreshInstall)
{
    // Edition and appearance are set before loading, so the view is built under them from the
    // start.
    setEdition(QString::fromUtf8(GetParam().edition));
    setDark(GetParam().dark);
    const QString legend = QString::fromUtf8(GetParam().legend);
    ASSERT_TRUE(loadLegend(legend));
    // The name carries all three parameters, for example "BikingLegendView-vesk-dark", so that the
    // cases do not overwrite one another's picture.
    harness.saveScreenshot(QStringLiteral("%1-%2-%3")
                               .arg(legend, QString::fromUtf8(GetParam().edition),
                                    GetParam().dark ? QStringLiteral("dark") : QStringLiteral("light")));

    EXPECT_EQ(harness.text("legend-close-button-title"), "OK");
    EXPECT_EQ(accessibleName("legend-close-button"), "OK");
    QQuickItem* close = harness.find("legend-close-button");
    ASSERT_TRUE(close);
    // The button has to span the full width of its panel. The panel's object name differs for each
    // legend, hence the choice by view name.
    EXPECT_DOUBLE_EQ(close->width(),
                     harness
                         .size(legend == "ParkingLegendView"  ? "parking-legend-panel"
                               : legend == "BikingLegendView" ? "biking-legend-panel"
                                                              : "public-transport-legend-panel")
                         .width());

    ASSERT_TRUE(harness.click("legend-close-button"));
    settle();
    EXPECT_EQ(modals.dismissals, 1);
    EXPECT_TRUE(modals.presented.isEmpty());
    // Goes well past the one second after which the parking legend can write a second value, so a
    // late write would be caught as well.
    scheduler.advance(2000);
    EXPECT_FALSE(storesAHint());
}

// A selection rather than every combination: each legend is seen both light and dark, and the
// public transport legend leaves out one edition.
INSTANTIATE_TEST_SUITE_P(EditionsAndAppearances, LegendLookTest,
                         ::testing::Values(LookCase{"PublicTransportLegendView", "lumra", false},
                                           LookCase{"PublicTransportLegendView", "vesk", true},
                                           LookCase{"BikingLegendView", "lumra", false},
                                           LookCase{"BikingLegendView", "lumra", true},
                                           LookCase{"BikingLegendView", "qorin", false},
                                           LookCase{"BikingLegendView", "vesk", true},
                                           LookCase{"ParkingLegendView", "lumra", false},
                                           LookCase{"ParkingLegendView", "qorin", true},
                                           LookCase{"ParkingLegendView", "vesk", false}));

TEST_F(LegendViewTest, PublicTransportShowsSixStopKindsWithTheBadgeOnTheNightBusRowOnly)
{
    ASSERT_TRUE(loadLegend("PublicTransportLegendView"));
    EXPECT_EQ(harness.text("public-transport-legend-title"), "Public transport");
    const char* rows[] = {"train_stations",         "tram_stops",           "bus_stops",
                          "night_network_services", "regional_train_coach", "ferry_wharves"};
    // Starts below zero so that a first row at y 0 still passes the strict comparison.
    qreal previousY = -1;
    for (const char* id : rows) {
        SCOPED_TRACE(id);
        const QString row = QStringLiteral("public-transport-legend-row-") + QString::fromUtf8(id);
        EXPECT_EQ(harness.text(row + "-title"), testsupport::appTheme().text(QString::fromUtf8(id)));
        // Status 1 is Image.Ready in Qt Quick; a wrong path would end in the error status instead.
        EXPECT_EQ(harness.property(row + "-icon", "status").toInt(), 1) << "the icon loads";
        EXPECT_EQ(visible(row + "-night-badge"), QString::fromUtf8(id) == "night_network_services");
        QQuickItem* item = harness.find(row);
        ASSERT_TRUE(item);
        EXPECT_GT(item->y(), previousY) << "rows keep their order";
        previousY = item->y();
    }
    // The night row shares the bus icon, so the badge checked above is what sets the two rows
    // apart.
    EXPECT_EQ(harness.property("public-transport-legend-row-night_network_services-icon", "source"),
              harness.property("public-transport-legend-row-bus_stops-icon", "source"));

    // The limit is 380, and the room is the window's height less 16, which is 828.
    expectPanelHeight("public-transport-legend", 380, 844 - 16);
}

TEST_F(LegendViewTest, PublicTransportGrowsBeyondItsLimitWhenItsContentIsTaller)
{
    // A narrow screen wraps the titles onto several lines.
    ASSERT_TRUE(loadLegend("PublicTransportLegendView", {200, 844}));
    harness.saveScreenshot("PublicTransportLegendView-narrow");
    // A height above 380 shows that the content decided it. Without this the helper below could
    // pass on the limit alone and leave the growing untested.
    EXPECT_GT(height("public-transport-legend-panel"), 380);
    expectPanelHeight("public-transport-legend", 380, 844 - 16);
}

TEST_F(LegendViewTest, TheMainEditionsCyclingLegendDrawsFourSolidLinesInItsOwnPaletteWithoutDescriptions)
{
    ASSERT_TRUE(loadLegend("BikingLegendView"));
    EXPECT_EQ(harness.text("biking-legend-title"), "Cycling routes");
    const QColor lumraColors[] = {kit::LumraUIColor::Map::Cycle::LumraLegend::lts1().light,
                                  kit::LumraUIColor::Map::Cycle::LumraLegend::lts2().light,
                                  kit::LumraUIColor::Map::Cycle::LumraLegend::lts3().light,
                                  kit::LumraUIColor::Map::Cycle::LumraLegend::lts4().light};
    // Levels are numbered from 1 while the array starts at 0, so index 0 goes with "lts1" and
    // "map_bikeLegend_title1".
    for (int i = 0; i < 4; ++i) {
        const QString level = QStringLiteral("lts%1").arg(i + 1);
        SCOPED_TRACE(level.toStdString());
        QQuickItem* line = harness.find("biking-legend-line-" + level);
        ASSERT_TRUE(line);
        ASSERT_EQ(line->childItems().size(), 2) << "one capsule (and its repeater)";
        QQuickItem* capsule = line->childItems().first();
        EXPECT_EQ(capsule->size(), QSizeF(61, 5));
        EXPECT_EQ(capsule->property("color").value<QColor>(), lumraColors[i]);
        EXPECT_EQ(harness.text("biking-legend-title-" + level),
                  testsupport::appTheme().text(QStringLiteral("map_bikeLegend_title%1").arg(i + 1)));
        // The text for this edition stops at the title; the other editions show a description
        // here, as the next test checks.
        EXPECT_FALSE(visible("biking-legend-description-" + level));
        // 16 points under each title before the next level's line.
        QQuickItem* title = harness.find("biking-legend-title-" + level);
        EXPECT_DOUBLE_EQ(title->parentItem()->height(), title->height() + 16);
    }
    // The limit in this edition is 320, against 480 where descriptions are shown. The room is 844
    // less 96, which is 748.
    expectPanelHeight("biking-legend", 320, 844 - 96);
}

TEST_F(LegendViewTest, OtherEditionsDrawSolidLinesDashesAndDotsAndDescribeEachLevel)
{
    for (const char* edition : {"qorin", "vesk"}) {
        SCOPED_TRACE(edition);
        setEdition(QString::fromUtf8(edition));
        ASSERT_TRUE(loadLegend("BikingLegendView"));
        struct Expected {
            int pieces;
            QSizeF size;
            qreal spacing;
        };
        // Levels one and two are a single bar. Level three is five dashes 8 wide with gaps of 8,
        // so they start 16 apart and span 72. Level four is eight dots 5 wide with gaps of 4, so
        // they start 9 apart and span 68.
        const Expected expected[] = {{1, {61, 5}, 4}, {1, {61, 5}, 4}, {5, {8, 5}, 8}, {8, {5, 5}, 4}};
        const QColor colors[] = {kit::LumraUIColor::Map::Cycle::Legend::lts1().light,
                                 kit::LumraUIColor::Map::Cycle::Legend::lts2().light,
                                 kit::LumraUIColor::Map::Cycle::Legend::lts3().light,
                                 kit::LumraUIColor::Map::Cycle::Legend::lts4().light};
        for (int i = 0; i < 4; ++i) {
            const QString level = QStringLiteral("lts%1").arg(i + 1);
            SCOPED_TRACE(level.toStdString());
            QQuickItem* line = harness.find("biking-legend-line-" + level);
            ASSERT_TRUE(line);
            QList<QQuickItem*> pieces = line->childItems();
            // The repeater that creates the pieces is a child item as well. It has no size, so
            // dropping empty items leaves only what is drawn.
            pieces.removeIf([](QQuickItem* item) { return item->size().isEmpty(); });
            ASSERT_EQ(pieces.size(), expected[i].pieces);
            for (QQuickItem* piece : pieces) {
                EXPECT_EQ(piece->size(), expected[i].size);
                EXPECT_EQ(piece->property("color").value<QColor>(), colors[i]);
            }
            // Two pieces are needed to measure a gap, so the spacing given for the single bars is
            // not used.
            if (pieces.size() > 1) {
                EXPECT_DOUBLE_EQ(pieces.at(1)->x() - pieces.at(0)->x(),
                                 expected[i].size.width() + expected[i].spacing);
            }
            EXPECT_TRUE(visible("biking-legend-description-" + level));
            EXPECT_EQ(harness.text("biking-legend-description-" + level),
                      testsupport::appTheme().text(QStringLiteral("map_bikeLegend_desc%1").arg(i + 1)));
            // The description follows its title directly.
            QQuickItem* title = harness.find("biking-legend-title-" + level);
            // No 16 points are added under the title here, unlike in the edition without
            // descriptions, where that gap separates the levels.
            EXPECT_DOUBLE_EQ(title->parentItem()->height(), title->height());
        }
        expectPanelHeight("biking-legend", 480, 844 - 96);
        // The loop changes the edition, so the view is taken down here and built anew for the next
        // one.
        unload();
    }
}

TEST_F(LegendViewTest, ALowScreenCapsTheCyclingPanelAndItsRowsScroll)
{
    setEdition("vesk");
    ASSERT_TRUE(loadLegend("BikingLegendView", {390, 400}));
    // The room of 304 is less than this edition's limit of 480, so the room decides the height.
    // The rows then need more than their list offers, which is what makes them scroll.
    EXPECT_DOUBLE_EQ(height("biking-legend-panel"), 400 - 96);
    EXPECT_GT(harness.property("legend-rows", "contentHeight").toReal(), height("legend-rows"));
}

TEST_F(LegendViewTest, ParkingShowsThePinsWithTheRateLabelOnTheRatePinOnlyAndTheOnStreetColours)
{
    ASSERT_TRUE(loadLegend("ParkingLegendView"));
    EXPECT_EQ(harness.text("parking-legend-title"), "Parking");
    EXPECT_EQ(harness.text("parking-legend-subtitle"), "What the parking pins mean");

    struct OffStreet {
        const char* id;
        const char* text;
        bool label;
    };
    // Only the rate pin carries a price label; the other two have to load their picture and show
    // none.
    for (const OffStreet& row : {OffStreet{"plOffStreetRate", "Rate for your stay", true},
                                 OffStreet{"plOffStreetNotProvided", "Rate not provided", false},
                                 OffStreet{"plOffStreetClosed", "Closed", false}}) {
        SCOPED_TRACE(row.id);
        const QString name = QStringLiteral("parking-legend-") + QString::fromUtf8(row.id);
        EXPECT_EQ(harness.text(name + "-text"), QString::fromUtf8(row.text));
        EXPECT_EQ(harness.property(name + "-pin", "status").toInt(), 1) << "the pin loads";
        EXPECT_EQ(visible(name + "-rate-label"), row.label);
    }
    // No string-table entry: the label is its key.
    EXPECT_EQ(harness.text("parking-legend-plOffStreetRate-rate-label"), "$12");
    // The price reads on the pin: the label's colour differs clearly from the pin under it.
    {
        QQuickItem* label = harness.find("parking-legend-plOffStreetRate-rate-label");
        ASSERT_NE(label, nullptr);
        const QImage shot = harness.window()->grabWindow();
        // The label's centre in scene coordinates. The sample is taken at the same height, 2
        // points left of the label's left edge: a label 20 wide centred at x 100 is sampled at x
        // 88, on the pin and clear of the digits. Scene coordinates are used as image pixels,
        // which holds at a device pixel ratio of 1.
        const QPointF centre = label->mapToScene({label->width() / 2, label->height() / 2});
        const QColor under =
            shot.pixelColor(QPoint(int(centre.x() - label->width() / 2 - 2), int(centre.y())));
        const QColor text =
            harness.property("parking-legend-plOffStreetRate-rate-label", "color").value<QColor>();
        // Lightness runs from 0 to 255, so white text at 255 on a pin of 120 differs by 135 and
        // passes, while on one of 170 it would differ by 85 and fail.
        const auto distance = std::abs(text.lightness() - under.lightness());
        EXPECT_GT(distance, 100) << text.name().toStdString() << " on " << under.name().toStdString();
    }

    using model::OnStreetParking;
    struct OnStreet {
        const char* id;
        OnStreetParking state;
        const char* text;
    };
    for (const OnStreet& row :
         {OnStreet{"plAvailabilityLikely", OnStreetParking::availabilityLikely, "Spaces likely"},
          OnStreet{"plBusy", OnStreetParking::busy, "Busy"},
          OnStreet{"plOnStreetNotProvided", OnStreetParking::notprovidedOnStreet, "No availability info"}}) {
        SCOPED_TRACE(row.id);
        const QString name = QStringLiteral("parking-legend-") + QString::fromUtf8(row.id);
        EXPECT_EQ(harness.text(name + "-text"), QString::fromUtf8(row.text));
        EXPECT_EQ(harness.size(name + "-line"), QSizeF(23, 4));
        // The expected colour is looked up by parking state instead of being written out, so the
        // legend has to stay in step with routeColor() when that changes.
        EXPECT_EQ(harness.property(name + "-line", "color").value<QColor>(),
                  kit::LumraUIColor::Transport::routeColor(row.state).light);
    }
}

TEST_F(LegendViewTest, TheParkingPanelIsAsTallAsTheScreenAllowsUpTo474Points)
{
    // The expected height is the smaller of 474 and the window's height. No margin is taken off
    // here, unlike the 16 and 96 in the other two legends, so a window 400 high is filled from top
    // to bottom.
    for (const auto& [window, expected] :
         {std::pair{QSize(390, 844), 474.0}, std::pair{QSize(390, 400), 400.0}}) {
        SCOPED_TRACE(window.height());
        ASSERT_TRUE(loadLegend("ParkingLegendView", window));
        EXPECT_DOUBLE_EQ(height("parking-legend-panel"), expected);
        unload();
    }
}

// The parking legend's OK, focused from the keyboard: its ring lies within the panel, whose whole
// width and lower edge the button takes.
TEST_F(LegendViewTest, TheFocusedOksRingStaysWithinThePanel)
{
    ASSERT_TRUE(loadLegend("ParkingLegendView"));
    QQuickItem* panel = harness.find("parking-legend-panel");
    QQuickItem* close = harness.find("legend-close-button");
    ASSERT_TRUE(panel && close);
    // The tab reason makes this count as focus from the keyboard, the situation in which the ring
    // is to be shown.
    close->forceActiveFocus(Qt::TabFocusReason);
    settle();
    ASSERT_TRUE(close->hasActiveFocus());
    QQuickItem* ring = nullptr;
    for (QQuickItem* child : close->childItems()) {
        // Qt gives a type defined in QML a class name made of its own name and a generated suffix,
        // so only the beginning can be compared.
        if (QString::fromLatin1(child->metaObject()->className()).startsWith("FocusRing"))
            ring = child;
    }
    ASSERT_TRUE(ring && ring->isVisible());
    harness.saveScreenshot("ParkingLegendView-ok-focused");
    // Both boxes are mapped to the scene, because the ring's own coordinates are relative to the
    // button. QRectF::contains accepts shared edges, so a ring flush with the panel's border
    // passes.
    const QRectF panelBox = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
    const QRectF ringBox = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
    EXPECT_TRUE(panelBox.contains(ringBox))
        << "ring " << ringBox.left() << ".." << ringBox.right() << " x " << ringBox.top() << ".."
        << ringBox.bottom() << ", panel " << panelBox.left() << ".." << panelBox.right() << " x "
        << panelBox.top() << ".." << panelBox.bottom();
}

// An input without a value leaves its key unwritten, which is a different starting point from a
// stored 0.
struct PulseCase {
    const char* name;
    std::optional<qint64> showPulse;
    std::optional<qint64> isShownParkingLegend;
    // The stored pulse value at once and a second later; none: never written.
    std::optional<qint64> pulseAtOnce;
    std::optional<qint64> pulseLater;
};

class ParkingLegendCloseTest : public LegendViewTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(ParkingLegendCloseTest, DismissesThenStartsThePulseOnlyAfterTheFirstAutomaticShowing)
{
    // Closing starts the pulse only if isShownParkingLegend is 1 and the pulse is 0 or absent: it
    // then stores 1 at once and 2 a second later. With isShownParkingLegend at 0, 2 or absent
    // nothing changes, and a pulse already at 1 or 2 keeps its value.
    const PulseCase& c = GetParam();
    // The values are stored before the legend loads, so the view finds them whether it reads them
    // while loading or on closing.
    if (c.showPulse)
        defaults.setInteger(LumraUserDefaults::showPulseKey, *c.showPulse);
    if (c.isShownParkingLegend)
        defaults.setInteger(LumraUserDefaults::isShownParkingLegendKey, *c.isShownParkingLegend);
    ASSERT_TRUE(loadLegend("ParkingLegendView"));

    ASSERT_TRUE(harness.click("legend-close-button"));
    EXPECT_EQ(modals.dismissals, 1);
    // Asks for the key first, because a number alone could not tell a value that was never written
    // from a stored one.
    const auto stored = [this]() -> std::optional<qint64> {
        if (!defaults.contains(LumraUserDefaults::showPulseKey))
            return std::nullopt;
        return defaults.integer(LumraUserDefaults::showPulseKey);
    };
    EXPECT_EQ(stored(), c.pulseAtOnce);
    // The end of the pulse is written even when the legend has gone meanwhile.
    unload();
    // The two steps pin the delay down: the value is still the first one at 999 and has changed at
    // 1000.
    scheduler.advance(999);
    EXPECT_EQ(stored(), c.pulseAtOnce);
    scheduler.advance(1);
    EXPECT_EQ(stored(), c.pulseLater);
    // Closing may read isShownParkingLegend but must not change it, nor create it where it was
    // absent.
    EXPECT_EQ(defaults.contains(LumraUserDefaults::isShownParkingLegendKey),
              c.isShownParkingLegend.has_value());
    if (c.isShownParkingLegend) {
        EXPECT_EQ(defaults.integer(LumraUserDefaults::isShownParkingLegendKey), *c.isShownParkingLegend);
    }
    // Checked again at the end, since the delayed step must not send a second dismissal.
    EXPECT_EQ(modals.dismissals, 1);
}

// The last argument turns each case's name into part of the test's name. GoogleTest requires such
// names to be unique and made of letters and digits, so a new case needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(
    StoredHints, ParkingLegendCloseTest,
    ::testing::Values(PulseCase{"firstAutomaticShowing", 0, 1, 1, 2},
                      PulseCase{"absentPulseAfterAutomaticShowing", std::nullopt, 1, 1, 2},
                      PulseCase{"freshInstall", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                      PulseCase{"openedByHandBefore", 0, 0, 0, 0},
                      PulseCase{"parkingChosenAgain", 0, 2, 0, 0}, PulseCase{"pulseDone", 2, 1, 2, 2},
                      PulseCase{"pulseShowing", 1, 1, 1, 1}),
    [](const ::testing::TestParamInfo<PulseCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace mapviewtest

// The legends read their colours from their own table by name, which no compiler checks: every name of
// their views, in each edition and appearance.
TEST(LegendColourNames, EveryColourTheLegendsReadIsInTheirTable)
{
    const testsupport::QmlNameReads views(QStringLiteral(LUMRA_SOURCE_DIR "/src/map/qml"));
    QList<testsupport::QmlNameRead> reads = views.members(QStringLiteral("Legends.colors"));
    // Guards against a scan that finds little or nothing, for instance after the views move or the
    // table is renamed: the loops below would then pass without checking anything.
    ASSERT_GE(reads.size(), 5);
    // Reads that name their colour literally already have their names. The others are filled in
    // here, because the source shows only the expression.
    for (testsupport::QmlNameRead& read : reads) {
        if (!read.names.isEmpty())
            continue;
        // The names built at run time: the on-street rows of the parking legend, written in the view,
        // and the cycling legend's four levels in either palette.
        if (read.file == u"ParkingLegendView.qml"_qs && read.argument == u"onStreetRow.modelData.color"_qs) {
            // Captures the quoted colour that follows the id in each row object, as in { id: "a",
            // color: "b" }, which yields "b". The count of three fails if a row is added or
            // written in another form.
            read.names = views.literalsIn(read.file, uR"(\{\s*id:\s*"[^"]*",\s*color:\s*("[^"]*"))"_qs);
            EXPECT_EQ(read.names.size(), 3);
        } else if (read.file == u"BikingLegendView.qml"_qs) {
            // Adds eight names, lumraCycleLts1 and cycleLts1 up to lumraCycleLts4 and cycleLts4,
            // so both palettes are checked in every edition, whichever one that edition draws.
            for (int level = 1; level <= 4; ++level)
                read.names << u"lumraCycleLts%1"_qs.arg(level) << u"cycleLts%1"_qs.arg(level);
        } else {
            // An expression that is not known here fails the test instead of being skipped, so a
            // new view that builds names at run time has to be added above.
            ADD_FAILURE() << read.where().toStdString()
                          << " reads a name built at run time: " << read.argument.toStdString();
        }
    }
    for (const char* edition : {"lumra", "qorin", "vesk"}) {
        const testsupport::ScopedEdition scoped{QString::fromLatin1(edition)};
        platform::MemoryUserDefaults defaults;
        // Built anew for each edition, after the edition is set. Light and dark are then read from
        // the same object, so its table has to hold valid colours after the theme changes under
        // it.
        const map::LegendServices legends(testsupport::appTheme(), defaults, testsupport::appModals());
        for (const bool dark : {false, true}) {
            testsupport::appTheme().setIsDark(dark);
            for (const testsupport::QmlNameRead& read : reads) {
                // A read with a fallback is refused, because the fallback could hide a name that
                // is missing from the table.
                EXPECT_TRUE(read.fallback.isEmpty()) << read.where().toStdString();
                // A name the table lacks gives an empty value, which converts to an invalid
                // colour, so the validity check catches misspelt names too.
                for (const QString& name : read.names)
                    EXPECT_TRUE(legends.colors()->value(name).value<QColor>().isValid())
                        << edition << (dark ? " dark " : " light ") << read.where().toStdString() << ": "
                        << name.toStdString();
            }
        }
        // The theme object is shared with other tests, so it is put back to light before the next
        // edition and before the test ends.
        testsupport::appTheme().setIsDark(false);
    }
}
