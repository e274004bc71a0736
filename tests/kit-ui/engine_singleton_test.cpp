#include "kit/fatal_error.h"
#include "kit/ui/device_facilities.h"
#include "kit/ui/engine_singleton.h"
#include "kit/ui/list_appearance.h"
#include "kit/ui/refresh_controller.h"
#include "kit/ui/web_view_coordinator.h"
#include "kit/ui/web_view_state.h"
#include "rx/virtual_scheduler.h"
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

// The app's QML reads the kit's singletons from its own engine: the list look installed there, which
// outlives the engine.
TEST(EngineSingletonTest, QmlReadsTheObjectInstalledInItsEngineWhichOutlivesIt)
{
    auto owned = std::make_unique<kit::ListAppearance>(nullptr);
    owned->applyAppListAppearance();
    const QPointer<kit::ListAppearance> watched(owned.get());
    {
        testsupport::QmlHarness harness;
        kit::ListAppearance::installIn(harness.engine(), *owned);
        ASSERT_TRUE(harness.loadData("import QtQuick\nimport Lumra.Kit\n"
                                     "Item { property bool separators: ListAppearance.showsSeparators }"))
            << harness.errors().toStdString();
        EXPECT_FALSE(harness.root()->property("separators").toBool());
    }
    EXPECT_TRUE(watched) << "the engine deleted its owner's object";
}

// A singleton's object installed per engine: each engine hands out its own, keeps no claim on it, and
// one with none installed stops rather than falling back on another engine's.
class EngineProbe : public QObject, public kit::EngineSingleton<EngineProbe> {
    Q_OBJECT
};

TEST(EngineSingletonTest, EachEngineHandsOutItsOwnObject)
{
    kit::FatalErrorUtil::replaceFatalError(
        [](const QString& message, const char*, int) { throw std::runtime_error(message.toStdString()); });
    EngineProbe first;
    EngineProbe second;
    const QPointer<EngineProbe> watched(&first);
    QQmlEngine other;
    {
        QQmlEngine one;
        EngineProbe::installIn(one, first);
        EngineProbe::installIn(other, second);
        EXPECT_EQ(EngineProbe::create(&one, &one), &first);
        EXPECT_EQ(EngineProbe::create(&other, &other), &second);

        QQmlEngine bare;
        try {
            EngineProbe::create(&bare, &bare);
            ADD_FAILURE() << "handed out another engine's object";
        } catch (const std::runtime_error& stop) {
            EXPECT_EQ(QString::fromStdString(stop.what()),
                      QStringLiteral("No %1 installed in this QML engine")
                          .arg(QLatin1String(EngineProbe::staticMetaObject.className())));
        }
    }
    EXPECT_TRUE(watched) << "the engine deleted its owner's object";
    kit::FatalErrorUtil::restoreFatalError();
}

// The kit's objects that QML makes are handed their facilities; one that was handed none says so when
// it first needs them, rather than reaching for some other object's.
TEST(DeviceFacilitiesTest, AnObjectHandedNoneStopsNamingItself)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler mainScheduler{scheduler};
    kit::FatalErrorUtil::replaceFatalError(
        [](const QString& message, const char*, int) { throw std::runtime_error(message.toStdString()); });
    kit::WebViewState state{QUrl("https://lumra.app/terms")};
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { kit::WebViewCoordinator().didAppear(); },
         "kit::WebViewCoordinator was handed no kit::DeviceFacilities"},
        {[&] {
             kit::WebViewCoordinator coordinator;
             coordinator.setViewState(&state);
             QObject request;
             request.setProperty("url", QUrl("https://lumra.app/privacy"));
             coordinator.decidePolicy(&request);
         },
         "kit::WebViewCoordinator was handed no kit::DeviceFacilities"},
        {[&] {
             kit::RefreshController controller;
             controller.positionsChanged(100, 0); // past the line: the arming haptic
             scheduler.runUntilIdle();
         },
         "kit::RefreshController was handed no kit::DeviceFacilities"},
    };
    for (const auto& [reach, expected] : cases) {
        try {
            reach();
            ADD_FAILURE() << "went on without them: " << expected;
        } catch (const std::runtime_error& stop) {
            EXPECT_STREQ(stop.what(), expected);
        }
    }
    kit::FatalErrorUtil::restoreFatalError();
}

} // namespace

#include "engine_singleton_test.moc"
