/*
 * Checks how a style is loaded, changed at runtime and replaced, and which changes it refuses.
 * Refusals come back as a failed status, while loading errors arrive as events. Loading through
 * the engine ends on a later turn, so the tests run the scheduler before looking at the outcome.
 * Small styles made from the helpers below serve the layer and source checks; the bundled ones
 * serve the loading and reloading checks.
 */
#include "map_fixture.h"

#include <QFile>

using namespace mapkit;

namespace {

using StyleLoading = MapFixture;

// The default source is the one kLinesSource defines, so a layer made with an id alone fits a
// style loaded with it.
QJsonObject lineLayer(const QString& id, const QString& source = "lines")
{
    return QJsonObject{{"id", id}, {"type", "line"}, {"source", source}};
}

// Holds no features: the tests that use it look at ids, properties and references, not at drawn
// lines.
const QJsonObject kLinesSource{
    {"lines", QJsonObject{{"type", "geojson"},
                          {"data", QJsonObject{{"type", "FeatureCollection"}, {"features", QJsonArray{}}}}}}};

TEST_F(StyleLoading, LayersGoOnTopAboveBelowOrAtAndMoveToTop)
{
    loadStyle({lineLayer("a"), lineLayer("b")}, kLinesSource);
    Style& style = engine->style();
    // The order grows from background, a, b: "top" goes last, "over-a" directly after a, "under-a"
    // directly before it, and index 0 puts "first" even under the background.
    ASSERT_TRUE(style.addLayer(StyleLayer("top", LayerType::Line, "lines")).ok());
    ASSERT_TRUE(
        style.addLayer(StyleLayer("over-a", LayerType::Line, "lines"), LayerPosition::above("a")).ok());
    ASSERT_TRUE(
        style.addLayer(StyleLayer("under-a", LayerType::Line, "lines"), LayerPosition::below("a")).ok());
    ASSERT_TRUE(style.addLayer(StyleLayer("first", LayerType::Line, "lines"), LayerPosition::at(0)).ok());
    EXPECT_EQ(style.layerIds(), (QStringList{"first", "background", "under-a", "a", "over-a", "b", "top"}));
    ASSERT_TRUE(style.moveLayerToTop("a").ok());
    EXPECT_EQ(style.layerIds().last(), "a");
    ASSERT_TRUE(style.removeLayer("over-a").ok());
    EXPECT_FALSE(style.layerExists("over-a"));

    // An unknown or empty id, an unknown neighbour, a duplicate id and a missing source are each
    // answered with a failed status, so callers have to check ok().
    EXPECT_FALSE(style.moveLayerToTop("nope").ok());
    EXPECT_FALSE(style.removeLayer("nope").ok());
    EXPECT_FALSE(
        style.addLayer(StyleLayer("x", LayerType::Line, "lines"), LayerPosition::below("nope")).ok());
    EXPECT_FALSE(style.addLayer(StyleLayer("a", LayerType::Line, "lines")).ok()) << "ids are unique";
    EXPECT_FALSE(style.addLayer(StyleLayer("y", LayerType::Line, "no-source")).ok());
    EXPECT_FALSE(style.moveLayerToTop("").ok());
}

TEST_F(StyleLoading, PropertiesAndVisibilityAreReadAndSetAllOrNothing)
{
    loadStyle({lineLayer("a")}, kLinesSource);
    Style& style = engine->style();
    // The layer's JSON sets no visibility, yet the default is reported. An unset paint property
    // reads as nullopt instead, as the line-color check below relies on.
    EXPECT_EQ(style.layerProperty("a", "visibility"), QJsonValue("visible"));
    ASSERT_TRUE(style.setLayerProperty("a", "visibility", "none").ok());
    EXPECT_EQ(style.layerProperty("a", "visibility"), QJsonValue("none"));
    EXPECT_FALSE(style.layer("a")->isVisible());
    EXPECT_FALSE(style.setLayerProperty("a", "visibility", "hidden").ok());

    // A good value next to a bad one. QJsonObject keeps its keys sorted, so line-color is met
    // before line-width, and an update applied one by one would leave the colour behind.
    const Status bad = style.setLayerProperties(
        "a", QJsonObject{{"line-color", "#ff0000"}, {"line-width", QJsonArray{"bogus-op", 1}}});
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().contains("bogus-op"));
    EXPECT_EQ(style.layerProperty("a", "line-color"), std::nullopt)
        << "nothing of a failed update is applied";
    EXPECT_FALSE(style.setLayerProperty("a", "circle-radius", 3).ok()) << "not a line property";
    EXPECT_FALSE(style.setLayerProperty("nope", "line-color", "#fff").ok());
}

TEST_F(StyleLoading, SourcesAreReplacedInPlaceAndNotRemovedWhileInUse)
{
    loadStyle({lineLayer("a")}, kLinesSource);
    Style& style = engine->style();
    EXPECT_TRUE(style.sourceExists("lines"));
    const GeoJsonSource* before = style.source("lines");
    ASSERT_TRUE(style.setSourceData("lines", {point(kCity, "p1")}).ok());
    // The same object takes the new data, so a pointer to the source stays valid across
    // setSourceData.
    EXPECT_EQ(style.source("lines"), before);
    EXPECT_EQ(style.source("lines")->features().size(), 1u);
    // Layer "a" still draws from the source; removal works only once that layer is gone.
    EXPECT_FALSE(style.removeSource("lines").ok());
    ASSERT_TRUE(style.removeLayer("a").ok());
    EXPECT_TRUE(style.removeSource("lines").ok());
    EXPECT_FALSE(style.setSourceData("lines", {}).ok());
    EXPECT_FALSE(style.addSource("", {}).ok());
}

TEST_F(StyleLoading, LoadingFiresStyleThenMapLoadedAndMapLoadedMayBeOnceOrEvery)
{
    std::vector<QString> events;
    auto a =
        engine->on(MapEvent::StyleDataLoaded, [&](const MapEventInfo&) { events.push_back("style-data"); });
    auto b = engine->on(MapEvent::MapLoaded, [&](const MapEventInfo&) { events.push_back("loaded"); });
    auto c = engine->once(MapEvent::MapLoaded, [&](const MapEventInfo&) { events.push_back("loaded-once"); });
    engine->loadStyle(StyleUri::standardLight());
    // loadStyle sets the address at once, but no handler runs inside the call, so code after it
    // can't count on the style yet.
    EXPECT_TRUE(events.empty()) << "loading finishes on a later turn";
    EXPECT_EQ(engine->styleUri()->toString(), "lumra://styles/standard-light");
    scheduler.runUntilIdle();
    // The style event comes before the map event, and the two map handlers run in the order they
    // subscribed. After the second load "loaded-once" is absent, since its subscription ended with
    // the first.
    EXPECT_EQ(events, (std::vector<QString>{"style-data", "loaded", "loaded-once"}));
    engine->loadStyle(StyleUri::standardDark());
    scheduler.runUntilIdle();
    EXPECT_EQ(events, (std::vector<QString>{"style-data", "loaded", "loaded-once", "style-data", "loaded"}));
}

TEST_F(StyleLoading, InvalidAddressesMakeNoUriAndMissingStylesReportAnError)
{
    // Rejected in turn: nothing at all, no scheme, another scheme, no name, and a name with a
    // capital and a space.
    for (const char* bad :
         {"", "standard-light", "https://styles/standard-light", "lumra://styles/", "lumra://styles/A b"})
        EXPECT_FALSE(StyleUri::fromString(bad).has_value()) << bad;
    // Only the form of the address is checked here. That no such style exists comes out when it is
    // loaded, as an error event.
    ASSERT_TRUE(StyleUri::fromString("lumra://styles/no-such-style"));
    std::vector<QString> errors;
    auto sub =
        engine->on(MapEvent::MapLoadingError, [&](const MapEventInfo& e) { errors.push_back(e.message); });
    engine->loadStyle(*StyleUri::fromString("lumra://styles/no-such-style"));
    scheduler.runUntilIdle();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(engine->isStyleLoaded());

    // Well-formed JSON with an unknown operator. It fails through the same event as a missing
    // style, and the message names the operator so that the faulty expression can be found.
    engine->loadStyleJson(
        R"({"layers": [{"id": "x", "type": "background", "paint": {"background-color": ["rgb-ish", 1]}}]})");
    scheduler.runUntilIdle();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[1].contains("rgb-ish")) << errors[1].toStdString();
}

TEST_F(StyleLoading, ReloadDropsRuntimeWorkButKeepsAnnotationManagers)
{
    engine->loadStyle(StyleUri::cyclingLight());
    scheduler.runUntilIdle();
    auto manager = engine->makePointAnnotationManager("pins");
    PointAnnotation pin(kCity, "pin-1");
    pin.setImage(icon(), "pin-image");
    manager->setAnnotations({pin});
    Style& before = engine->style();
    // Added straight to the style, so these belong to it and go with it; the pin above belongs to
    // its manager.
    ASSERT_TRUE(before.addSource("runtime", {}).ok());
    ASSERT_TRUE(before.addLayer(StyleLayer("runtime-line", LayerType::Line, "runtime")).ok());
    ASSERT_TRUE(before.addImage("runtime-image", icon()).ok());

    engine->loadStyle(StyleUri::cyclingDark());
    scheduler.runUntilIdle();
    const Style& after = engine->style();
    EXPECT_FALSE(after.sourceExists("runtime"));
    EXPECT_FALSE(after.layerExists("runtime-line"));
    EXPECT_FALSE(after.hasImage("runtime-image"));
    // The manager's layer and source carry its id, "pins", and are put into the new style along
    // with the picture the annotation brought.
    EXPECT_TRUE(after.layerExists("pins"));
    EXPECT_TRUE(after.sourceExists("pins"));
    EXPECT_TRUE(after.hasImage("pin-image"));
    EXPECT_EQ(manager->annotations().size(), 1);
    EXPECT_EQ(after.source("pins")->features().size(), 1u);
}

TEST_F(StyleLoading, BundledStylesHaveTheReferenceLayersTheAppPlacesItsLinesBy)
{
    for (const StyleUri& uri : {StyleUri::standardLight(), StyleUri::standardDark(), StyleUri::cyclingLight(),
                                StyleUri::cyclingDark()}) {
        // Read straight from the resource, without the engine, so a parse error shows its own
        // text.
        QFile file(uri.resourcePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << uri.toString().toStdString();
        QString error;
        auto style = Style::fromJson(file.readAll(), &error);
        ASSERT_TRUE(style) << error.toStdString();
        const QStringList ids = style->layerIds();
        const bool cycling = uri.name().startsWith("cycling");
        EXPECT_TRUE(ids.first() == "background");
        // buildScene in the screenshot tests looks for the same prefix to put its lines under the
        // labels; without a match they would cover them.
        EXPECT_TRUE(
            std::any_of(ids.begin(), ids.end(), [](const QString& i) { return i.startsWith("road-label"); }));
        // Comparing with the flag checks both directions: cycling styles must have such a layer
        // and the standard ones must not.
        EXPECT_EQ(
            std::any_of(ids.begin(), ids.end(), [](const QString& i) { return i.startsWith("bike-safety"); }),
            cycling);
        EXPECT_GT(style->source("reference")->features().size(), 10u);
    }
}

TEST_F(StyleLoading, StyleImagesAreAddedReplacedAndMayBeEmpty)
{
    loadStyle();
    Style& style = engine->style();
    ASSERT_TRUE(style.addImage("bus_stop", icon(10, 10)).ok());
    // The same name again replaces the picture and isn't refused, unlike a duplicate layer id. The
    // differing sizes show which one is kept.
    ASSERT_TRUE(style.addImage("bus_stop", icon(30, 12)).ok());
    EXPECT_EQ(style.image("bus_stop")->image.size(), QSize(30, 12));
    // A null image is accepted and its name counts as present, so hasImage doesn't tell whether
    // there is anything to draw.
    ASSERT_TRUE(style.addImage("missing-asset", QImage()).ok());
    EXPECT_TRUE(style.hasImage("missing-asset"));
}

} // namespace
