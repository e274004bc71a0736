/*
 * Drives the engine's location handling through a fake provider that records what it is told. A
 * test installs the provider, switches the puck or a consumer on, then plays the positioning
 * system by calling the delegate the engine handed over. Results are read back from the provider's
 * fields, the consumer's list, the style's layers and the hit test at the city. The last two tests
 * need no provider: they set the puck's picture and a location-indicator layer directly.
 */
#include "map_fixture.h"

using namespace mapkit;

namespace {

// Keeps the last value of each setting and whether it was last started or stopped. It produces no
// positions itself, so an update happens just where a test calls the delegate.
class FakeProvider : public LocationProvider {
public:
    void setDelegate(LocationProviderDelegate* d) override { delegate = d; }
    LocationOptions options() const override { return stored; }
    void setOptions(const LocationOptions& o) override { stored = o; }
    void startUpdatingLocation() override { ++starts, running = true; }
    void stopUpdatingLocation() override { ++stops, running = false; }

    // Borrowed pointer, null until the provider is installed and expected to be null again once
    // another takes its place.
    LocationProviderDelegate* delegate = nullptr;
    LocationOptions stored;
    int starts = 0, stops = 0;
    bool running = false;
};

using Locations = MapFixture;

Location at(LatLng coordinate)
{
    Location l;
    l.coordinate = coordinate;
    return l;
}

TEST_F(Locations, TheProviderRunsWhileThePuckShowsOrAConsumerListens)
{
    loadStyle();
    // The test holds its own share, so the provider can still be examined after the engine has let
    // it go.
    auto provider = std::make_shared<FakeProvider>();
    engine->location().overrideLocationProvider(provider);
    EXPECT_EQ(provider->delegate, &engine->location());
    EXPECT_FALSE(provider->running);
    engine->location().setPuck(PuckOptions{true, {}, 1});
    EXPECT_TRUE(provider->running);
    {
        // The subscription lives as long as the returned object. The puck is hidden inside this
        // block, so the consumer alone keeps the provider running until the closing brace ends it.
        auto consumer = engine->location().addLocationConsumer([](const Location&) {});
        engine->location().setPuck(PuckOptions{false, {}, 1});
        EXPECT_TRUE(provider->running);
    }
    EXPECT_FALSE(provider->running);
    // Options must reach the provider even while it is stopped, as it is here.
    engine->location().setOptions(LocationOptions{0, 0, "automotiveNavigation"});
    EXPECT_EQ(provider->stored.activityType, "automotiveNavigation");

    // A replaced provider is stopped and let go.
    engine->location().setPuck(PuckOptions{true, {}, 1});
    // The puck was switched on first, so the new provider has a reason to start as soon as it is
    // installed.
    auto next = std::make_shared<FakeProvider>();
    engine->location().overrideLocationProvider(next);
    EXPECT_FALSE(provider->running);
    EXPECT_EQ(provider->delegate, nullptr);
    EXPECT_TRUE(next->running);
}

TEST_F(Locations, PositionsMoveThePuckAndReachConsumers)
{
    loadStyle();
    auto provider = std::make_shared<FakeProvider>();
    engine->location().overrideLocationProvider(provider);
    engine->location().setPuck(PuckOptions{true, {}, 1});
    ASSERT_TRUE(engine->style().layerExists("puck"));
    // Declared before the consumer, whose callback refers to it, so it is destroyed after the
    // consumer.
    std::vector<LatLng> seen;
    auto consumer =
        engine->location().addLocationConsumer([&](const Location& l) { seen.push_back(l.coordinate); });

    // One update may carry several positions. The last counts: the consumer hears once, with the
    // city, and the first coordinate is passed over.
    provider->delegate->locationProviderDidUpdate({at({-37.0, 144.0}), at(kCity)});
    EXPECT_EQ(engine->location().latestLocation()->coordinate, kCity);
    EXPECT_EQ(seen, std::vector<LatLng>{kCity});
    const auto hits = engine->renderedFeaturesAt(engine->pointFor(kCity), 0).features;
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].layerId, "puck");

    // An empty update and a failure both leave the latest location as it was and call no consumer,
    // so the list stays at one entry.
    provider->delegate->locationProviderDidUpdate({});
    provider->delegate->locationProviderDidFail("denied");
    EXPECT_EQ(engine->location().lastError(), "denied");
    EXPECT_EQ(engine->location().latestLocation()->coordinate, kCity);
    EXPECT_EQ(seen.size(), 1u);

    // The puck is drawn again on a new style.
    engine->loadStyle(StyleUri::standardDark());
    scheduler.runUntilIdle();
    EXPECT_TRUE(engine->style().layerExists("puck"));
    EXPECT_EQ(engine->style().layerIds().last(), "puck");
}

TEST_F(Locations, APuckPictureIsReplacedEvenBySameSizedOne)
{
    loadStyle();
    // Samples near the middle of a 16 by 16 picture. With no image it returns an invalid colour,
    // so the comparison fails instead of following a null pointer.
    auto puckColour = [&] {
        const StyleImage* image = engine->style().image(MapEngine::kPuckImageId);
        return image ? image->image.pixelColor(8, 8) : QColor();
    };
    engine->location().setPuck(PuckOptions{true, icon(16, 16, Qt::red), 1});
    EXPECT_EQ(puckColour(), QColor(Qt::red));
    // Only the pixels differ from the red picture, so a check of the size alone would miss the
    // change.
    engine->location().setPuck(PuckOptions{true, icon(16, 16, Qt::blue), 1});
    EXPECT_EQ(puckColour(), QColor(Qt::blue));
    // The scale is worked into the stored picture: 16 pixels times 2 gives 32 a side.
    engine->location().setPuck(PuckOptions{true, icon(16, 16, Qt::blue), 2});
    EXPECT_EQ(engine->style().image(MapEngine::kPuckImageId)->image.size(), QSize(32, 32));
}

TEST_F(Locations, IndicatorLayerIsUpdatedInPlace)
{
    loadStyle();
    ASSERT_TRUE(engine->style().addImage("tbt_user_location", icon(16, 16)).ok());
    ASSERT_TRUE(engine->style()
                    .addLayerJson(QJsonObject{{"id", "current-location-custom"},
                                              {"type", "location-indicator"},
                                              {"layout", QJsonObject{{"visibility", "visible"}}},
                                              {"paint", QJsonObject{{"bearing-image", "tbt_user_location"}}}})
                    .ok());
    EXPECT_TRUE(engine->renderedFeaturesAt(engine->pointFor(kCity), 0).features.empty()) << "no location yet";
    // Latitude comes first here, the reverse of the longitude-first order in GeoJSON coordinates.
    ASSERT_TRUE(
        engine->style()
            .setLayerProperties(
                "current-location-custom",
                QJsonObject{{"location", QJsonArray{kCity.latitude, kCity.longitude, 0}}, {"bearing", 90}})
            .ok());
    // The indicator layer was added last, so it is the last layer of the frame.
    const FramePrimitive& drawn = engine->frame().layers.back().items.at(0);
    EXPECT_NEAR(drawn.rotation, 90, 1e-9);
    EXPECT_EQ(engine->renderedFeaturesAt(engine->pointFor(kCity), 0).features.size(), 1u);
    ASSERT_TRUE(engine->style().setLayerProperty("current-location-custom", "visibility", "none").ok());
    EXPECT_TRUE(engine->renderedFeaturesAt(engine->pointFor(kCity), 0).features.empty());
}

} // namespace
