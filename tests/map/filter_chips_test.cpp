/*
 * Loads the map's row of filter chips in a test window and checks it against the store that holds
 * the active filter. Launch answers supply the configuration that may add a parking chip. Taps and
 * keys go in through the window and are read back from the store, while filters set in the store
 * are read back from the chips. Chips are found by object name, "filter-chip-" followed by the
 * kind, with suffixes for their title, icon and background. Tests that load the row repeatedly
 * unload it at the end of each pass, and network answers, taps and choosing keys are settled
 * before their effect is read.
 */
#include "kit/ui/kit_theme.h"
#include "map/filter_poi_view_state.h"
#include "overlay_view_fixture.h"
#include "support/qml_singletons.h"
#include "support/wcag_contrast.h"

#include <QAccessible>
#include <QTest>

#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>

#include <algorithm>

namespace mapviewtest {
namespace {

using map::FilterPOIType;

class FilterChipsTest : public OverlayViewTest {
protected:
    // Adds the store to whatever properties the test passes. A failed load is reported here with
    // the harness's errors, and the result is returned as well so that the caller can stop with
    // ASSERT_TRUE.
    bool loadChips(QVariantMap properties = {}, QSize window = {390, 844})
    {
        properties.insert(storeProperty());
        const bool loaded = load("FilterPOIView", properties, window, QStringLiteral("MapAreaBackground"));
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        return loaded;
    }
    // May be called before or after the row is loaded. The ASSERT leaves only this helper when it
    // fails, so the calling test carries on.
    void answerConfiguration(std::optional<bool> parking)
    {
        ASSERT_TRUE(launchAnswers.succeed(configuration(parking)));
        settle();
    }
    // The chips on screen, left to right.
    QStringList chips() const
    {
        QList<QQuickItem*> items;
        // Kinds that no test expects, "none" and "petrol", are looked up too, so that such a chip
        // would show in the list and fail the comparison. The order here does not matter, since
        // the items are sorted by their x afterwards.
        for (const char* name : {"public_transport", "cycling", "parking", "none", "petrol"}) {
            if (QQuickItem* item = harness.find(QStringLiteral("filter-chip-") + QString::fromUtf8(name)))
                items.append(item);
        }
        std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) { return a->x() < b->x(); });
        QStringList names;
        for (QQuickItem* item : items)
            names.append(item->objectName().mid(QStringLiteral("filter-chip-").size()));
        return names;
    }
    QColor color(const QString& objectName, const char* property) const
    {
        QQuickItem* item = harness.find(objectName);
        // QQmlProperty resolves grouped names such as "border.color", which a plain property
        // lookup by name does not. A missing item gives an invalid colour, which differs from
        // every valid one.
        return item ? QQmlProperty(item, QString::fromUtf8(property), qmlContext(item)).read().value<QColor>()
                    : QColor();
    }
    static QColor themeColor(const char* name)
    {
        return testsupport::appTheme().colors()->value(QString::fromUtf8(name)).value<QColor>();
    }
};

struct ChipsCase {
    const char* name;
    const char* edition;
    // None: no configuration arrives; else whether its features turn parking on (a configuration
    // without features block when absent inside).
    std::optional<std::optional<bool>> parking;
    QStringList chips;
};

class ChipOrderTest : public FilterChipsTest, public ::testing::WithParamInterface<ChipsCase> {};

TEST_P(ChipOrderTest, TheEditionOrdersTheChipsAndTheLaunchConfigurationAddsParking)
{
    setEdition(QString::fromUtf8(GetParam().edition));
    // The outer optional decides whether to answer at all. The case "withoutFeatures" holds an
    // empty inner optional, so a configuration is sent without a features block;
    // "mainWithoutConfiguration" is std::nullopt, so nothing is sent.
    if (GetParam().parking)
        answerConfiguration(*GetParam().parking);
    ASSERT_TRUE(loadChips());
    EXPECT_EQ(chips(), GetParam().chips);
    for (const QString& chip : GetParam().chips) {
        const QString title = map::FilterPOIViewState::title(chip);
        // Checked first, because an empty title would also match a blank label and a blank
        // accessible name.
        EXPECT_FALSE(title.isEmpty());
        EXPECT_EQ(harness.text("filter-chip-" + chip + "-title"), title);
        EXPECT_EQ(accessibleName("filter-chip-" + chip), title);
        EXPECT_TRUE(harness.property("filter-chip-" + chip + "-icon", "visible").toBool());
    }
}

// The qorin edition puts cycling first and the other two public transport; parking comes last
// wherever it appears. The lambda turns each case's name into part of the test name, so names must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Editions, ChipOrderTest,
    ::testing::Values(
        ChipsCase{"qorinWithParking",
                  "qorin",
                  std::optional<bool>(true),
                  {"cycling", "public_transport", "parking"}},
        ChipsCase{"mainWithoutConfiguration", "lumra", std::nullopt, {"public_transport", "cycling"}},
        ChipsCase{"withoutFeatures", "vesk", std::optional<bool>(), {"public_transport", "cycling"}},
        ChipsCase{
            "featuresWithoutParking", "lumra", std::optional<bool>(false), {"public_transport", "cycling"}},
        ChipsCase{"mainWithParking",
                  "lumra",
                  std::optional<bool>(true),
                  {"public_transport", "cycling", "parking"}}),
    [](const ::testing::TestParamInfo<ChipsCase>& info) { return std::string(info.param.name); });

TEST_F(FilterChipsTest, AConfigurationArrivingLaterAddsTheParkingChip)
{
    ASSERT_TRUE(loadChips());
    EXPECT_EQ(chips(), (QStringList{"public_transport", "cycling"}));
    // The row is already on screen, so the third chip has to come from the change itself and not
    // from a fresh load.
    answerConfiguration(true);
    EXPECT_EQ(chips(), (QStringList{"public_transport", "cycling", "parking"}));
}

TEST_F(FilterChipsTest, ATapMakesTheChipsKindTheUsersFilterBeforeTheActiveOne)
{
    answerConfiguration(true);
    ASSERT_TRUE(loadChips());
    QList<std::pair<FilterPOIType, FilterPOIType>> seen; // (filterActive sent, lastFilterActive then)
    int lastFilterWrites = 0;
    rx::CancellableSet subscriptions;
    store()
        .filterActivePublisher()
        .sink([&](FilterPOIType filter) {
            // Reading the last filter inside the delivery is what checks the order of the two
            // writes. Were the active filter sent first, the pair would hold parking and the
            // previous filter instead of parking twice.
            seen.append({filter, store().lastFilterActive()});
        })
        .storeIn(subscriptions);
    store()
        .lastFilterActivePublisher()
        .sink([&](FilterPOIType) { ++lastFilterWrites; })
        .storeIn(subscriptions);
    // Drops anything delivered on subscribing, so that the counts start at the tap.
    seen.clear();
    lastFilterWrites = 0;

    ASSERT_TRUE(harness.click("filter-chip-parking"));
    settle();
    EXPECT_EQ(seen, (QList<std::pair<FilterPOIType, FilterPOIType>>{
                        {FilterPOIType::parking, FilterPOIType::parking}}));
    EXPECT_EQ(store().filterActive(), FilterPOIType::parking);

    // The active chip again sets both again.
    ASSERT_TRUE(harness.click("filter-chip-parking"));
    settle();
    // One delivery for each tap, 1 + 1 = 2, although the second tap sets the value already held:
    // equal values must not be filtered out on the way.
    EXPECT_EQ(seen.size(), 2);
    EXPECT_EQ(lastFilterWrites, 2);
    EXPECT_TRUE(measurement.events().isEmpty()) << "a chip sends no analytics";
}

TEST_F(FilterChipsTest, AFilterSetElsewhereShowsOnTheChipsAtOnce)
{
    ASSERT_TRUE(loadChips());
    EXPECT_TRUE(harness.property("filter-chip-public_transport", "selected").toBool());
    // There is no settle here on purpose of the check: the chips have to follow within the store
    // call itself.
    store().setFilterActive(FilterPOIType::cycling);
    EXPECT_TRUE(harness.property("filter-chip-cycling", "selected").toBool());
    EXPECT_FALSE(harness.property("filter-chip-public_transport", "selected").toBool());
    store().setFilterActive(FilterPOIType::none);
    EXPECT_FALSE(harness.property("filter-chip-cycling", "selected").toBool());
}

// The selected chip is filled in both appearances: the Part's colours in the light one, and in the
// dark one the Part's rim and title over a fill that stands 3:1 from the unselected chips, with the
// title at 4.5:1 on it.
TEST_F(FilterChipsTest, TheSelectedChipIsFilledSoThatItStandsOutInBothAppearances)
{
    answerConfiguration(true);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        setDark(dark);
        ASSERT_TRUE(loadChips());
        const QString selected = "filter-chip-public_transport";
        const QString other = "filter-chip-cycling";
        const QColor text = themeColor("appTextColor");
        const QColor background = themeColor("appSystemBackground");
        EXPECT_EQ(color(other + "-background", "color"), background);
        // The rim of an unselected chip has the colour of its fill and so does not show; only the
        // selected chip has a visible one.
        EXPECT_EQ(color(other + "-background", "border.color"), background);
        EXPECT_EQ(color(other + "-title", "color"), text);
        EXPECT_EQ(color(selected + "-background", "border.color"), text);
        const QColor fill = color(selected + "-background", "color");
        // The light fill is compared exactly. The dark one is held only by the two contrast limits
        // below, so its shade may change as long as it meets both.
        if (!dark) {
            EXPECT_EQ(fill, text);
        }
        EXPECT_GE(testsupport::contrast(fill, background), 3.0) << fill.name().toStdString();
        EXPECT_GE(testsupport::contrast(color(selected + "-title", "color"), fill), 4.5);
        // In the light appearance the fill is the text colour itself, so the title has to turn
        // white to be read. In the dark one the title keeps the text colour and the fill gives way
        // instead.
        EXPECT_EQ(color(selected + "-title", "color"), dark ? text : QColor(Qt::white));
        EXPECT_EQ(color(selected + "-icon", "color"), color(selected + "-title", "color"));
        unload();
    }
}

// A chip is read once, as one choice of the row with its checked state: its title is not read again.
TEST_F(FilterChipsTest, EachChipIsReadOnceAsAChoiceOfTheRow)
{
    answerConfiguration(true);
    ASSERT_TRUE(loadChips());
    for (const char* chip : {"public_transport", "cycling", "parking"}) {
        SCOPED_TRACE(chip);
        QAccessibleInterface* node =
            QAccessible::queryAccessibleInterface(harness.find(QStringLiteral("filter-chip-") + chip));
        ASSERT_TRUE(node);
        EXPECT_EQ(node->role(), QAccessible::RadioButton);
        EXPECT_EQ(node->text(QAccessible::Name), map::FilterPOIViewState::title(QString::fromUtf8(chip)));
        EXPECT_TRUE(node->text(QAccessible::Description).isEmpty());
        EXPECT_TRUE(node->state().checkable);
        // The state flags are bit-fields, hence the cast before comparing with a bool. No filter
        // has been chosen, so public transport, the initial one, is the only chip checked.
        EXPECT_EQ(bool(node->state().checked), std::string(chip) == "public_transport");
        EXPECT_EQ(node->childCount(), 0) << "no label read again under it";
    }
}

// Tab reaches each chip, the arrows move along the row, Return and Space choose; the row scrolls so
// that the chip with the focus, and the selected one, shows whole.
TEST_F(FilterChipsTest, TheKeyboardMovesAlongTheRowAndChoosesAndTheRowShowsTheChipWhole)
{
    answerConfiguration(true);
    // Three chips of 140 points need 420 without their gaps, more than the 320 of this window, so
    // the last chip cannot show whole until the row scrolls.
    ASSERT_TRUE(loadChips({{"screenWidth", 320.0}}, {320, 120}));
    harness.window()->requestActivate();
    auto focused = [&] {
        QQuickItem* item = harness.window()->activeFocusItem();
        return item ? item->objectName() : QString();
    };
    auto wholeInView = [&](const QString& chip) {
        QQuickItem* item = harness.find(chip);
        QQuickItem* row = harness.find("filter-poi-view");
        // Maps the chip's box into the visible row, which takes the scroll offset into account.
        // The chip's own x would stay the same however far the row had scrolled.
        const QRectF box = item->mapRectToItem(row, QRectF(0, 0, item->width(), item->height()));
        return box.left() >= 0 && box.right() <= row->width();
    };
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    EXPECT_EQ(focused(), "filter-chip-public_transport");
    QTest::keyClick(harness.window(), Qt::Key_Right);
    EXPECT_EQ(focused(), "filter-chip-cycling");
    QTest::keyClick(harness.window(), Qt::Key_Right);
    EXPECT_EQ(focused(), "filter-chip-parking");
    EXPECT_TRUE(wholeInView("filter-chip-parking")) << "scrolled to the focused chip";
    QTest::keyClick(harness.window(), Qt::Key_Right);
    EXPECT_EQ(focused(), "filter-chip-parking") << "the row ends there";
    QTest::keyClick(harness.window(), Qt::Key_Return);
    settle();
    EXPECT_EQ(store().filterActive(), FilterPOIType::parking);
    harness.saveScreenshot("filter-chip-focus-ring");

    // Two steps back, over cycling to the first chip, which the row has to scroll into view again.
    QTest::keyClick(harness.window(), Qt::Key_Left);
    QTest::keyClick(harness.window(), Qt::Key_Left);
    EXPECT_EQ(focused(), "filter-chip-public_transport");
    EXPECT_TRUE(wholeInView("filter-chip-public_transport"));
    // The filter is still parking from the Return key, so the change to public transport can only
    // come from this key.
    QTest::keyClick(harness.window(), Qt::Key_Space);
    settle();
    EXPECT_EQ(store().filterActive(), FilterPOIType::public_transport);
}

// A filter chosen elsewhere (the parking card, a journey) scrolls its chip whole into view, at the
// widths of a small phone, a large one and a tablet.
TEST_F(FilterChipsTest, TheRowScrollsToTheSelectedChipAtEveryWidth)
{
    answerConfiguration(true);
    for (const int width : {320, 390, 700}) {
        SCOPED_TRACE(width);
        // With 60 taken off, the rows are 260, 330 and 640 points wide. The window and the
        // screenWidth property get the same value, so the chip widths are worked out for the space
        // there really is.
        ASSERT_TRUE(loadChips({{"screenWidth", qreal(width) - 60}}, {width - 60, 120}));
        QQuickItem* row = harness.find("filter-poi-view");
        ASSERT_GT(row->property("contentWidth").toReal(), row->width()) << "the row scrolls";
        // Set in the store without a tap or a key, so the scrolling has to follow from the
        // selection and not from the focus.
        store().setActiveMap(FilterPOIType::parking);
        settle();
        QQuickItem* chip = harness.find("filter-chip-parking");
        const QRectF box = chip->mapRectToItem(row, QRectF(0, 0, chip->width(), chip->height()));
        EXPECT_GE(box.left(), 0);
        EXPECT_LE(box.right(), row->width());
        harness.saveScreenshot(QStringLiteral("filter-chips-parking-selected-%1").arg(width));
        // Besides testing the way back, this gives the next pass the same starting selection as
        // the first. An offset of 0 is stricter than a chip shown whole: the margin before it has
        // to be visible too.
        store().setActiveMap(FilterPOIType::public_transport);
        settle();
        EXPECT_EQ(row->property("contentX").toReal(), 0) << "back to the first chip";
        unload();
    }
}

struct WidthCase {
    qreal screenWidth;
    bool parking;
    qreal chipWidth;
};

TEST_F(FilterChipsTest, TheChipWidthFollowsTheScreenAndTheNumberOfChips)
{
    // Two chips fill the screen with three gaps of 10: (390 - 30) / 2 = 180 and (320 - 30) / 2 =
    // 145. With three chips both screens give 140, and 3 * 140 = 420 is wider than either, so the
    // row has to scroll. At 600 the chips are 200 wide.
    for (const WidthCase& c :
         {WidthCase{390, false, 180}, WidthCase{320, false, 145}, WidthCase{390, true, 140},
          WidthCase{320, true, 140}, WidthCase{600, true, 200}}) {
        SCOPED_TRACE(testing::Message() << c.screenWidth << (c.parking ? " with parking" : ""));
        EXPECT_DOUBLE_EQ(map::FilterPOIViewState::chipWidth(c.parking ? 3 : 2, c.screenWidth), c.chipWidth);
    }
    answerConfiguration(true);
    ASSERT_TRUE(loadChips({{"screenWidth", 320.0}}, {320, 200}));
    harness.saveScreenshot("filter-chips-320-three");
    // The loaded row has to use the same width as the function checked above for three chips at
    // 320.
    EXPECT_DOUBLE_EQ(harness.size("filter-chip-parking").width(), 140);
    EXPECT_GT(harness.property("filter-poi-view", "contentWidth").toReal(), 320) << "the row scrolls";
}

TEST_F(FilterChipsTest, TheChipsSitBelowTheSafeAreaAtLeastTwentyPointsDownAndTheRowReportsItsSize)
{
    // The top edge is the larger of the inset and 20. An inset of 47 puts the chips at 47 and the
    // reported size is 390 by 93 (47 + 36 + 10); without an inset they start at 20 and the size is
    // 390 by 66.
    for (const auto& [inset, top] : {std::pair{47.0, 47.0}, std::pair{0.0, 20.0}}) {
        SCOPED_TRACE(inset);
        ASSERT_TRUE(loadChips({{"screenWidth", 390.0}, {"topSafeAreaInset", inset}}));
        QQuickItem* chip = harness.find("filter-chip-public_transport");
        ASSERT_TRUE(chip);
        EXPECT_DOUBLE_EQ(chip->y(), top);
        // Two 180-point chips, 10 points apart and from the edges; 10 points under them.
        EXPECT_EQ(store().overlayControlsViewSize(), QSizeF(10 + 180 + 10 + 180 + 10, top + 36 + 10));
        unload();
    }
}

struct LookCase {
    const char* edition;
    bool dark;
};

class ChipLookTest : public FilterChipsTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(ChipLookTest, Screenshot)
{
    setEdition(QString::fromUtf8(GetParam().edition));
    setDark(GetParam().dark);
    answerConfiguration(true);
    ASSERT_TRUE(loadChips({{"screenWidth", 390.0}}, {390, 120}));
    // Selects a chip other than the initial one, so the picture shows a selection made by a tap.
    ASSERT_TRUE(harness.click("filter-chip-cycling"));
    settle();
    // Edition and appearance are both in the name, so the six cases do not overwrite each other's
    // pictures.
    harness.saveScreenshot(QStringLiteral("filter-chips-%1-%2")
                               .arg(QString::fromUtf8(GetParam().edition),
                                    GetParam().dark ? QStringLiteral("dark") : QStringLiteral("light")));
    // Every title fits its chip.
    for (const char* chip : {"public_transport", "cycling", "parking"}) {
        // At a screen width of 390 three chips are 140 points wide each, the smallest width
        // expected in these tests, which makes this the tightest fit for the titles.
        const QString name = QStringLiteral("filter-chip-") + QString::fromUtf8(chip);
        QQuickItem* title = harness.find(name + "-title");
        ASSERT_TRUE(title);
        // The title's box in the chip's own coordinates, so 0 and the chip's width are the limits.
        // Only the horizontal fit is checked.
        const QRectF inChip =
            title->mapRectToItem(harness.find(name), QRectF(0, 0, title->width(), title->height()));
        EXPECT_GE(inChip.left(), 0);
        EXPECT_LE(inChip.right(), harness.size(name).width());
    }
}

INSTANTIATE_TEST_SUITE_P(EditionsAndAppearances, ChipLookTest,
                         ::testing::Values(LookCase{"lumra", false}, LookCase{"lumra", true},
                                           LookCase{"qorin", false}, LookCase{"qorin", true},
                                           LookCase{"vesk", false}, LookCase{"vesk", true}));

} // namespace
} // namespace mapviewtest
