#pragma once

#include "backend/launch_configuration_data_source.h"
#include "backend/launch_configuration_store.h"
#include "backend/map_data_source.h"
#include "backend/user_location_data_source.h"
#include "kit/ui/modal.h"
#include "map/favourites_source.h"
#include "map/legend_services.h"
#include "map/map_store.h"
#include "platform/manual_clock.h"
#include "platform/memory_user_defaults.h"
#include "platform/recording_analytics.h"
#include "rx/cancellable.h"
#include "rx/passthrough_subject.h"
#include "rx/virtual_scheduler.h"
#include "support/outside_analytics.h"
#include "support/qml_harness.h"

#include <QAnimationDriver>
#include <QList>
#include <QSize>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>

namespace mapviewtest {

// Collects the app-wide modal requests while it lives.
class ModalRecorder {
public:
    ModalRecorder();
    QList<kit::Modal> presented;
    int dismissals = 0;

private:
    rx::CancellableSet m_subscriptions;
};

// Answers each launch-configuration fetch when the test says so.
class LaunchConfigurationAnswers final : public backend::LaunchConfigurationDataSource {
public:
    rx::Publisher<model::LaunchConfiguration, backend::BackendError> fetchLaunchConfiguration() override;
    // Answers the oldest waiting fetch; false when none waits.
    bool succeed(const model::LaunchConfiguration& configuration);

private:
    QList<std::shared_ptr<rx::PassthroughSubject<model::LaunchConfiguration, backend::BackendError>>>
        m_waiting;
};

// A backend that never answers: the chips and controls make no query.
class SilentMapData final : public backend::MapDataSource {
public:
    rx::Publisher<model::StopsAnswer, backend::BackendError>
    fetchPointsOfInterest(const std::optional<QString>&, double, double, qint64, double) override;
    rx::Publisher<model::ParkingAnswer, backend::BackendError>
    fetchPOIParking(const std::optional<QString>&, const std::optional<QString>&, double, double, qint64,
                    const backend::LumraApi::Bounds&, double, double) override;
};

// The device position as the test sets it.
class TestLocation final : public backend::UserLocationDataSource {
public:
    const rx::CurrentValueSubject<OptionalCoordinate>& usersLocation() const override { return location; }
    bool hasLocationPermissions() const override { return true; }
    rx::CurrentValueSubject<OptionalCoordinate> location;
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
    // A launch configuration with or without the parking feature; none: without a features block.
    static model::LaunchConfiguration configuration(std::optional<bool> parking);
    // The map screen's store over the test's sources (made by the first call).
    map::MapStore& store();
    // The store as a view's initial property.
    QVariantMap storeProperty()
    {
        return {{QStringLiteral("store"), QVariant::fromValue<QObject*>(&store())}};
    }

    // Loads the component in a window of that size over a backdrop: the modal background unless
    // another named colour is given.
    bool load(const QString& name, const QVariantMap& properties = {}, QSize window = {390, 844},
              const QString& backdrop = QStringLiteral("modalBackground"));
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
    platform::ManualClock clock;
    platform::RecordingAppMeasurement measurement;
    platform::RecordingMarketingAnalytics marketing;
    platform::RecordingSocialNetworkAnalytics social;
    ModalRecorder modals;
    LaunchConfigurationAnswers launchAnswers;
    std::unique_ptr<backend::LaunchConfigurationStore> launchStore;
    SilentMapData mapData;
    TestLocation location;
    map::FavouritesSource favourites;
    testsupport::OutsideAnalytics analytics{{&measurement, &marketing, &social}};
    std::unique_ptr<map::MapStore> mapStore;
    // The Legends singleton over this test's defaults, installed in the harness's engine.
    std::unique_ptr<map::LegendServices> legends;
    testsupport::QmlHarness harness;
};

} // namespace mapviewtest
