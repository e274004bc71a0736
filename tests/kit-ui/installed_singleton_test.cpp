#include "kit/fatal_error.h"
#include "kit/ui/list_appearance.h"
#include "support/qml_harness.h"

#include <QPointer>
#include <QQmlEngine>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Puts the process's list look back, whatever the test installed.
class InstalledSingletonTest : public ::testing::Test {
protected:
    ~InstalledSingletonTest() override
    {
        kit::ListAppearance::setSharedInstance(m_previous);
        kit::FatalErrorUtil::restoreFatalError();
    }

    kit::ListAppearance* const m_previous = kit::ListAppearance::installed();
};

TEST_F(InstalledSingletonTest, QmlReadsTheInstalledObjectWhichOutlivesTheEngineButNotItsOwner)
{
    auto owned = std::make_unique<kit::ListAppearance>(nullptr);
    owned->applyAppListAppearance();
    kit::ListAppearance::setSharedInstance(owned.get());
    const QPointer<kit::ListAppearance> watched(owned.get());
    {
        testsupport::QmlHarness harness;
        harness.engine().addImportPath(QStringLiteral("qrc:/"));
        ASSERT_TRUE(harness.loadData("import QtQuick\nimport Lumra.Kit\n"
                                     "Item { property bool separators: ListAppearance.showsSeparators }"))
            << harness.errors().toStdString();
        EXPECT_FALSE(harness.root()->property("separators").toBool());
    }
    EXPECT_TRUE(watched) << "the engine deleted the root's object";
    EXPECT_EQ(kit::ListAppearance::installed(), owned.get());

    owned.reset();
    EXPECT_EQ(kit::ListAppearance::installed(), nullptr);
}

TEST_F(InstalledSingletonTest, NoneInstalledIsAFatalErrorNamingTheType)
{
    kit::FatalErrorUtil::replaceFatalError(
        [](const QString& message, const char*, int) { throw std::runtime_error(message.toStdString()); });
    kit::ListAppearance::setSharedInstance(nullptr);
    try {
        kit::ListAppearance::create(nullptr, nullptr);
        FAIL() << "made one of its own";
    } catch (const std::runtime_error& stop) {
        EXPECT_STREQ(stop.what(), "No kit::ListAppearance installed");
    }
}

} // namespace
