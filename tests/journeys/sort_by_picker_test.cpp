#include "support/qml_harness.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>

namespace {

QByteArray sheet(const char* handlers)
{
    return QByteArray(R"(
import QtQuick
import Lumra.Journeys
Item {
    width: 390; height: 844
    property var applied: []
    property int cancelled: 0
    SortByPickerView {
        objectName: "sheet"
        sorbyItems: ["time", "safety"]
        currentSelectedItem: "safety"
        )") +
           handlers + R"(
    }
}
)";
}

const char* const recording =
    "onApplyBtnClick: (sortType) => parent.applied = parent.applied.concat([sortType]);"
    " onCancelBtnClick: parent.cancelled += 1";

TEST(SortByPickerViewTest, ApplyHandsBackTheWheelsChoiceAndCancelNothing)
{
    testsupport::QmlHarness harness;
    harness.engine().addImportPath(u"qrc:/"_qs);
    ASSERT_TRUE(harness.loadData(sheet(recording))) << harness.errors().toStdString();
    EXPECT_EQ(harness.property("sort-by-wheel", "count").toInt(), 2);
    EXPECT_EQ(harness.property("sort-by-wheel", "currentIndex").toInt(), 1);
    EXPECT_EQ(harness.size("sort-by-wheel").height(), 120);
    ASSERT_TRUE(harness.click("sort-by-apply"));
    EXPECT_EQ(harness.root()->property("applied").toStringList(), QStringList{"safety"});

    harness.find("sort-by-wheel")->setProperty("currentIndex", 0);
    ASSERT_TRUE(harness.click("sort-by-backdrop"));
    ASSERT_TRUE(harness.click("sort-by-cancel"));
    EXPECT_EQ(harness.root()->property("cancelled").toInt(), 2);
    EXPECT_EQ(harness.root()->property("applied").toStringList(), QStringList{"safety"});
    ASSERT_TRUE(harness.click("sort-by-apply"));
    EXPECT_EQ(harness.root()->property("applied").toStringList(), (QStringList{"safety", "time"}));
    harness.saveScreenshot("journeys_sort_picker");
}

TEST(SortByPickerViewTest, ReopeningStartsFromTheOrderInForce)
{
    testsupport::QmlHarness harness;
    harness.engine().addImportPath(u"qrc:/"_qs);
    ASSERT_TRUE(harness.loadData(sheet(recording))) << harness.errors().toStdString();
    harness.find("sort-by-wheel")->setProperty("currentIndex", 0);
    ASSERT_TRUE(harness.click("sort-by-backdrop"));
    testsupport::QmlHarness reopened;
    reopened.engine().addImportPath(u"qrc:/"_qs);
    ASSERT_TRUE(reopened.loadData(sheet(recording))) << reopened.errors().toStdString();
    EXPECT_EQ(reopened.property("sort-by-wheel", "currentIndex").toInt(), 1);

    // Without handlers the sheet closes nothing and sends nothing.
    testsupport::QmlHarness bare;
    bare.engine().addImportPath(u"qrc:/"_qs);
    ASSERT_TRUE(bare.loadData(sheet(""))) << bare.errors().toStdString();
    EXPECT_TRUE(bare.click("sort-by-apply"));
    EXPECT_TRUE(bare.click("sort-by-cancel"));
    EXPECT_TRUE(bare.find("sort-by-wheel")->isVisible());
}

} // namespace
