/*
 * Checks how an object installed for the whole process is handed out, and what happens when there
 * is none. A test installs its own object, reaches it through QML or a static accessor, and
 * compares the address or a value it set beforehand. The installed pointer does not own the
 * object, which lives and dies with its owner. As the pointer and the fatal error handler are
 * shared by the process, tests that change them by hand put them back at the end.
 */
#include "kit/fatal_error.h"
#include "kit/ui/device_facilities.h"
#include "kit/ui/list_appearance.h"
#include "kit/ui/screen_state_reporter.h"
#include "platform/recording_haptic_feedback.h"
#include "platform/recording_url_opener.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QPointer>
#include <QQmlEngine>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// Puts the process's list look back, whatever the test installed.
class InstalledSingletonTest : public ::testing::Test {
protected:
    // Runs after the test body and its locals are gone, also when an ASSERT left the body early,
    // so later tests find the earlier object and the usual fatal error handler.
    ~InstalledSingletonTest() override
    {
        kit::ListAppearance::setSharedInstance(m_previous);
        kit::FatalErrorUtil::restoreFatalError();
    }

    // Read while the fixture is constructed, before the body can install anything else.
    kit::ListAppearance* const m_previous = kit::ListAppearance::installed();
};

TEST_F(InstalledSingletonTest, QmlReadsTheInstalledObjectWhichOutlivesTheEngineButNotItsOwner)
{
    auto owned = std::make_unique<kit::ListAppearance>(nullptr);
    owned->applyAppListAppearance();
    kit::ListAppearance::setSharedInstance(owned.get());
    // A QPointer turns null when its object is destroyed, so it can tell after the inner block
    // whether the engine deleted the object.
    const QPointer<kit::ListAppearance> watched(owned.get());
    {
        // The harness lives in a block of its own, so its engine is torn down while owned still
        // holds the object.
        testsupport::QmlHarness harness;
        ASSERT_TRUE(harness.loadData("import QtQuick\nimport Lumra.Kit\n"
                                     "Item { property bool separators: ListAppearance.showsSeparators }"))
            << harness.errors().toStdString();
        EXPECT_FALSE(harness.root()->property("separators").toBool());
    }
    EXPECT_TRUE(watched) << "the engine deleted the root's object";
    EXPECT_EQ(kit::ListAppearance::installed(), owned.get());

    // With the owner's object gone, installed() has to give null rather than a dangling address.
    owned.reset();
    EXPECT_EQ(kit::ListAppearance::installed(), nullptr);
}

TEST_F(InstalledSingletonTest, NoneInstalledIsAFatalErrorNamingTheType)
{
    // Throwing turns the fatal stop into something the test can catch, with the message as its
    // text.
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

// A reporter that drops what it is told; the test needs only its address.
class NoScreenStates final : public kit::ScreenStateReporter {
public:
    void trackState(const QString&, const StateData&) override {}
};

TEST(DeviceFacilitiesTest, HandOutTheInstalledOnes)
{
    platform::RecordingUrlOpener opener;
    platform::RecordingHapticFeedback haptics;
    NoScreenStates screenStates;
    kit::DeviceFacilities facilities{opener, haptics, screenStates};
    testsupport::ScopedInstall<kit::DeviceFacilities> install{facilities};
    // Addresses are compared, so a facility that was copied on the way would fail.
    EXPECT_EQ(&kit::DeviceFacilities::urlOpener("test"), &opener);
    EXPECT_EQ(&kit::DeviceFacilities::haptics("test"), &haptics);
    EXPECT_EQ(&kit::DeviceFacilities::screenStates("test"), &screenStates);
}

TEST(DeviceFacilitiesTest, NoneInstalledIsAFatalErrorNamingTheUserAndTheFacility)
{
    // There is no fixture here to restore the installed object, so the test keeps it and puts it
    // back itself.
    kit::DeviceFacilities* const previous = kit::DeviceFacilities::installed();
    kit::DeviceFacilities::setSharedInstance(nullptr);
    kit::FatalErrorUtil::replaceFatalError(
        [](const QString& message, const char*, int) { throw std::runtime_error(message.toStdString()); });
    // The name passed in opens the message: "kit::MailClientView" gives "kit::MailClientView has
    // no URL opener: ...".
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { kit::DeviceFacilities::urlOpener("kit::MailClientView"); },
         "kit::MailClientView has no URL opener: no kit::DeviceFacilities installed"},
        {[] { kit::DeviceFacilities::haptics("kit::RefreshController"); },
         "kit::RefreshController has no haptic feedback: no kit::DeviceFacilities installed"},
        {[] { kit::DeviceFacilities::screenStates("kit::WebViewCoordinator"); },
         "kit::WebViewCoordinator has no screen-state reporter: no kit::DeviceFacilities installed"},
    };
    for (const auto& [reach, expected] : cases) {
        try {
            reach();
            // Unlike FAIL, this does not return, so the remaining rows and the restoring lines
            // below still run.
            ADD_FAILURE() << "went on without one: " << expected;
        } catch (const std::runtime_error& stop) {
            EXPECT_STREQ(stop.what(), expected);
        }
    }
    kit::FatalErrorUtil::restoreFatalError();
    kit::DeviceFacilities::setSharedInstance(previous);
}

} // namespace
