/*
 * Checks how taps on the transport filter change the selection, first in the plain rules and then
 * in the QML row of chips. The rules take the current selection and the tapped type and return the
 * next selection, with no state between calls. The view tests load the row in a wrapper that
 * records each selection it sends, then compare order, colours and the sequence of sent values.
 * Both levels expect the same behaviour, so a change to the rules usually means changing both.
 */
#include "journeys/transport_filter_rules.h"
#include "kit/ui/kit_theme.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QColor>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using journeys::TransportFilterRules;
using T = model::JourneyTransportType;

TEST(TransportFilterRulesTest, TapsKeepAnOrderedNonEmptySelection)
{
    struct Case {
        QList<T> before;
        T tapped;
        QList<T> after;
    };
    // "All" excludes the other types: tapping another replaces it, and tapping it clears the rest.
    // Otherwise a tap appends a new type at the end or removes one already there, keeping the
    // order of the others, so drive, walk, cycle minus walk is drive, cycle. Removing the last
    // type falls back to "all", so the result is not empty.
    const Case cases[] = {
        {{T::all}, T::walk, {T::walk}},
        {{T::walk}, T::cycle, {T::walk, T::cycle}},
        {{T::walk, T::cycle}, T::publicTransport, {T::walk, T::cycle, T::publicTransport}},
        {{T::walk, T::cycle}, T::walk, {T::cycle}},
        {{T::cycle}, T::cycle, {T::all}},
        {{T::publicTransport, T::walk}, T::all, {T::all}},
        {{T::all}, T::all, {T::all}},
        {{T::drive, T::walk, T::cycle}, T::walk, {T::drive, T::cycle}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransportFilterRules::tapped(c.before, c.tapped), c.after);
    EXPECT_EQ(TransportFilterRules::offered(),
              (QList<T>{T::all, T::publicTransport, T::cycle, T::drive, T::walk}));
}

// The selection is pasted in as a QML expression, so it must be an array literal such as ["all"].
// Each sent selection is joined into one string, which keeps `sent` a flat list that
// toStringList() can read.
QByteArray chipsView(const char* selection)
{
    return QByteArray(R"(
import QtQuick
import Lumra.Journeys
Item {
    width: 390; height: 80
    property alias chips: row
    property var sent: []
    FilterTransportView {
        id: row
        objectName: "row"
        activeFilters: )") +
           selection + R"(
        onActiveFilterChanged: (filters) => parent.sent = parent.sent.concat([filters.join(",")])
    }
}
)";
}

TEST(FilterTransportViewTest, FiveChipsInOrderColouredBySelection)
{
    // Set before loading, so the chips and the colour read below come from the same appearance.
    testsupport::appTheme().setAppearance(kit::Appearance::light);
    testsupport::QmlHarness harness;
    ASSERT_TRUE(harness.loadData(chipsView(R"(["bicycle", "road"])"))) << harness.errors().toStdString();
    const QStringList order{"all", "public_transport", "bicycle", "road", "walk"};
    // Starts below zero so that a first chip at x = 0 still passes the strict comparison.
    qreal lastX = -1;
    const QColor text = testsupport::appTheme().colors()->value("appTextColor").value<QColor>();
    for (const QString& mode : order) {
        QQuickItem* chip = harness.find("filter-transport-" + mode);
        ASSERT_NE(chip, nullptr) << mode.toStdString();
        EXPECT_GT(chip->x(), lastX) << mode.toStdString();
        lastX = chip->x();
        const bool selected = mode == "bicycle" || mode == "road";
        const QColor fill = harness.property("filter-transport-" + mode + "-fill", "color").value<QColor>();
        // Compares two booleans, so it fails both when a selected chip lacks the text colour as
        // its fill and when an unselected chip has it.
        EXPECT_EQ(fill == text, selected) << mode.toStdString();
        EXPECT_EQ(chip->height(), 36);
    }
    // Only the All chip shows a title; the others show their icon.
    EXPECT_TRUE(harness.find("filter-transport-all-title")->isVisible());
    EXPECT_EQ(harness.text("filter-transport-all-title"), QStringLiteral("All"));
    EXPECT_FALSE(harness.find("filter-transport-walk-title")->isVisible());
    EXPECT_TRUE(harness.find("filter-transport-walk-image")->isVisible());
    harness.saveScreenshot("journeys_filter_chips");
}

TEST(FilterTransportViewTest, EveryTapWritesTheSelectionThenSendsItOnce)
{
    testsupport::QmlHarness harness;
    ASSERT_TRUE(harness.loadData(chipsView(R"(["all"])"))) << harness.errors().toStdString();
    // From "all", walk replaces it, bicycle joins, and the second walk leaves bicycle alone. The
    // second tap on "all" changes nothing but is still sent, and the second tap on bicycle empties
    // the selection back to "all": seven taps, seven entries.
    for (const char* chip : {"walk", "bicycle", "walk", "all", "all", "bicycle", "bicycle"})
        ASSERT_TRUE(harness.click(QStringLiteral("filter-transport-") + chip)) << chip;
    EXPECT_EQ(harness.root()->property("sent").toStringList(),
              (QStringList{"walk", "walk,bicycle", "bicycle", "all", "all", "bicycle", "all"}));
    // The handler merely records, so this value was written by the row itself.
    EXPECT_EQ(harness.property("row", "activeFilters").toStringList(), QStringList{"all"});
}

} // namespace
