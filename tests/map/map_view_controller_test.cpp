#include "map/map_gesture_handler.h"
#include "map/map_view_extensions.h"
#include "map/stop_layers.h"
#include "map_view_fixture.h"
#include "platform/geodesic.h"
#include "platform/notification_center.h"
#include "shell/application_notifications.h"

#include <gmock/gmock.h>

using namespace maptest;
using Step = map::MapLayerComponent::SetUpStep;
using LoadedStep = map::MapLayerComponent::MapLoadedStep;
using ::testing::ElementsAre;

namespace {

QString name(Step step)
{
    switch (step) {
    case Step::appEnterForeground:
        return QStringLiteral("appEnterForeground");
    case Step::stopMarkers:
        return QStringLiteral("stopMarkers");
    case Step::parkingSelection:
        return QStringLiteral("parkingSelection");
    case Step::parkingMarkers:
        return QStringLiteral("parkingMarkers");
    case Step::selectedStop:
        return QStringLiteral("selectedStop");
    case Step::journeysAndPins:
        return QStringLiteral("journeysAndPins");
    case Step::reposition:
        return QStringLiteral("reposition");
    case Step::nearestParking:
        return QStringLiteral("nearestParking");
    }
    return {};
}

QString name(LoadedStep step)
{
    switch (step) {
    case LoadedStep::markerImages:
        return QStringLiteral("markerImages");
    case LoadedStep::journeyLines:
        return QStringLiteral("journeyLines");
    case LoadedStep::parking:
        return QStringLiteral("parking");
    }
    return {};
}

// Writes each step it is called at into a shared log, with the number of subscriptions the
// controller holds at that moment, and keeps one subscription of its own per set-up step.
class RecordingComponent final : public map::MapLayerComponent {
public:
    RecordingComponent(QString tag, QStringList& log)
        : m_tag(std::move(tag))
        , m_log(log)
    {
    }
    void setUp(map::MapViewController&, Step step, rx::CancellableSet& cancellables) override
    {
        m_log.append(m_tag + QLatin1Char(' ') + name(step) + QLatin1Char(' ') +
                     QString::number(cancellables.size()));
        cancellables.insert(rx::Cancellable([alive = m_alive] { --*alive; }));
        ++*m_alive;
    }
    void mapDidLoad(map::MapViewController& controller, LoadedStep step) override
    {
        m_log.append(
            m_tag + QLatin1Char(' ') + name(step) +
            (controller.isRegionChanging() ? QStringLiteral(" loading") : QStringLiteral(" loaded")));
    }
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

private:
    QString m_tag;
    QStringList& m_log;
};

class MapViewControllerTest : public MapViewFixture {};

TEST_F(MapViewControllerTest, SetsUpEveryComponentInTheControllersOrderBetweenItsOwnSubscriptions)
{
    QStringList log;
    auto& c = makeController();
    auto parking = std::make_unique<RecordingComponent>(QStringLiteral("parking"), log);
    auto journeys = std::make_unique<RecordingComponent>(QStringLiteral("journeys"), log);
    const auto alive = parking->m_alive;
    c.addComponent(std::move(parking));
    c.addComponent(std::move(journeys));
    c.viewDidLoad();

    // The count is how many subscriptions the controller holds when the step reaches the component:
    // its own foreground one, then the stop list, then the selected stop, then its two reposition ones
    // (each component adds one per step on top).
    EXPECT_THAT(log,
                ElementsAre("parking appEnterForeground 1", "journeys appEnterForeground 2",
                            "parking stopMarkers 4", "journeys stopMarkers 5", "parking parkingSelection 6",
                            "journeys parkingSelection 7", "parking parkingMarkers 8",
                            "journeys parkingMarkers 9", "parking selectedStop 11",
                            "journeys selectedStop 12", "parking journeysAndPins 13",
                            "journeys journeysAndPins 14", "parking reposition 17", "journeys reposition 18",
                            "parking nearestParking 19", "journeys nearestParking 20"));
    EXPECT_EQ(*alive, 8);
    m_controller.reset();
    EXPECT_EQ(*alive, 0) << "the subscriptions end with the controller";
}

TEST_F(MapViewControllerTest,
       EachMapLoadRegistersTheImagesThenDrawsJourneyLinesThenParkingUnderTheParkingFilter)
{
    QStringList log;
    auto& c = makeController();
    c.addComponent(std::make_unique<RecordingComponent>(QStringLiteral("layers"), log));
    c.stopLayers().setImageRegistrar([&](const QString& image, const QImage&) {
        log.append(QStringLiteral("image ") + image);
        return mapkit::Status::success();
    });
    auto errors = m_mapLoadingError.publisher().sink(
        [&](const auto& e) { log.append(e ? QStringLiteral("error") : QStringLiteral("error none")); });
    auto regions = store().mapRegionPublisher().dropFirst().sink([&](const auto&) { log.append("region"); });
    c.viewDidLoad();
    log.clear();
    m_console.clear();
    regions.cancel();
    regions = store().mapRegionPublisher().dropFirst().sink([&](const auto&) { log.append("region"); });

    m_scheduler.runOneTurn(); // the style
    m_scheduler.runOneTurn(); // its first frame: map loaded
    ASSERT_FALSE(c.isRegionChanging());
    ASSERT_GE(log.size(), 2 + 38 + 1);
    EXPECT_EQ(log.mid(0, 4),
              QStringList({"error none", "region", "image train_station", "image train_station_selected"}));
    EXPECT_EQ(log.at(2 + 25), "image closed_selected");
    EXPECT_EQ(log.at(2 + 26), "image train_station_favourited");
    EXPECT_EQ(log.at(2 + 37), "image vline_station_selected_favourited");
    EXPECT_EQ(log.mid(2 + 38), QStringList({"layers markerImages loading", "layers journeyLines loading"}));
    EXPECT_TRUE(m_console.lines().contains("Map style data loaded Finished"));
    EXPECT_TRUE(m_console.lines().contains("Map loaded Finished"));

    // A style reload under the parking filter redraws the parking too, after the journey lines.
    store().setActiveMap(map::FilterPOIType::parking);
    log.clear();
    c.setAppearance(kit::Appearance::dark);
    EXPECT_EQ(log, QStringList({"error none"})) << "a style reload clears the map error at once";
    m_scheduler.runUntilIdle();
    EXPECT_EQ(log.mid(log.size() - 3), QStringList({"layers markerImages loaded",
                                                    "layers journeyLines loaded", "layers parking loaded"}));
}

} // namespace
