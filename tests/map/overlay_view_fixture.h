#pragma once

#include "backend/outside_services.h"
#include "kit/ui/modal.h"
#include "platform/memory_user_defaults.h"
#include "platform/recording_analytics.h"
#include "rx/cancellable.h"
#include "rx/virtual_scheduler.h"
#include "support/qml_harness.h"

#include <QList>
#include <QSize>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>

namespace maptest {

// Collects the app-wide modal requests while it lives.
class ModalRecorder {
public:
    ModalRecorder();
    QList<kit::Modal> presented;
    int dismissals = 0;

private:
    rx::CancellableSet m_subscriptions;
};

// The test bed of the map's chips, controls and legends: the main scheduler on virtual time, user
// defaults in memory, the edition's information list, recording analytics, a record of modal
// requests, and a QML harness whose engine finds Lumra.Map and Lumra.Kit.
class OverlayViewTest : public ::testing::Test {
protected:
    explicit OverlayViewTest(const QString& edition = QStringLiteral("lumra"));
    ~OverlayViewTest() override;

    // Installs the information list of another edition and forgets what the kit read of the old one.
    void setEdition(const QString& edition);
    void setDark(bool dark);

    static QUrl component(const QString& name)
    {
        return QUrl(QStringLiteral("qrc:/Lumra/Map/%1.qml").arg(name));
    }
    // Loads the component in a window of that size.
    bool load(const QString& name, const QVariantMap& properties = {}, QSize window = {390, 844});
    void unload();
    // The item's Accessible.name.
    QString accessibleName(const QString& objectName) const;
    // Whether either one-time parking hint has been written.
    bool storesAHint() const;
    // Processes Qt's posted events and the main loop's work (timers do not fire).
    void settle();

    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler mainScope{scheduler};
    platform::MemoryUserDefaults defaults;
    platform::UserDefaults* previousDefaults = nullptr;
    platform::RecordingAppMeasurement measurement;
    platform::RecordingMarketingAnalytics marketing;
    platform::RecordingSocialNetworkAnalytics social;
    std::unique_ptr<backend::ScopedOutsideServices> outsideServices;
    ModalRecorder modals;
    testsupport::QmlHarness harness;
};

} // namespace maptest
