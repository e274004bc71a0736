/*
 * Checks how parking is drawn on the map: street stretches share one source shown by a line layer,
 * a layer for areas and an icon layer, while car parks have a source of their own. The fixture
 * opens a style, builds the layers under test and attaches their subscribers. Tests then either
 * call a drawing method directly or change the store and run the virtual scheduler. The outcome is
 * read back from the sources' features, the evaluated style expressions, the camera and the fits
 * the host recorded.
 */
#include "map/parking_layers.h"
#include "map_drawing_fixture.h"

using namespace map;
using namespace maptest;
using model::OffStreetParking;
using model::ParkingAvailabilityType;

namespace {

// These ids are matched literally against the style, so they have to equal the ones the layers
// register.
const QString onStreet = "MyOnStreetSourceIdentifier";
const QString lineLayer = "ONStreetLineIdentifier";
const QString multilineLayer = "ONStreetMultilineIdentifier";
const QString inlineLayer = "inlineIconLayer";
const QString carParks = "POIShapeSourceParkingIdentifier";

class ParkingLayersTest : public MapDrawingFixture {
protected:
    // The style is opened before the layers are built over its host, and the subscribers are
    // attached before the scheduler is drained, so a test begins with no start-up work pending.
    void start(const QStringList& styleLayers = {"road-minor", "road-label-major", "road-label-minor"})
    {
        open(styleLayers);
        m_layers = std::make_unique<ParkingLayers>(*m_host, m_location);
        m_layers->setupSelectedParkingSubscribers(m_cancellables);
        m_layers->setupPOIParkingAnnotationsSubscribers(m_cancellables);
        m_layers->setUpMakeNearestParkingVisiblePublisher(m_cancellables);
        m_scheduler.runUntilIdle();
    }
    QStringList featureIds(const QString& source)
    {
        QStringList ids;
        // A source that does not exist counts as an empty one, so an empty result does not tell
        // the two apart.
        for (const mapkit::Feature& f : features(source).value_or(mapkit::FeatureList()))
            ids.append(f.identifier.toString());
        return ids;
    }
    // Parking drawn from the store's list after a turn of the loop.
    void publish(const QList<POIParkingAnnotationPtr>& list)
    {
        store().setPOIParkingAnnotations(list);
        m_scheduler.runUntilIdle();
    }
    // Empties both sources behind the layers' back, so that a redraw shows.
    void tamper()
    {
        style().setSourceData(onStreet, {});
        style().setSourceData(carParks, {});
    }

    std::unique_ptr<ParkingLayers> m_layers;
};

TEST_F(ParkingLayersTest, StreetLinesGoBelowJourneyLinesElseBelowStreetNamesElseOnTopWithTheIconAboveThem)
{
    struct Case {
        QStringList style;
        QStringList expected;
    };
    // In the first style the streets go directly under polyline-1_x, even though road-label-major
    // lies lower: a journey line takes precedence over street names. Without a journey line they
    // go under the lowest street name, and with neither they end on top.
    const Case cases[] = {
        {{"road-minor", "road-label-major", "polyline-1_x", "road-label-minor"},
         {"road-minor", "road-label-major", lineLayer, multilineLayer, inlineLayer, "polyline-1_x",
          "road-label-minor"}},
        {{"road-minor", "road-label-major", "road-label-minor"},
         {"road-minor", lineLayer, multilineLayer, inlineLayer, "road-label-major", "road-label-minor"}},
        {{"road-minor"}, {"road-minor", lineLayer, multilineLayer, inlineLayer}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style.join(' ').toStdString());
        // start() replaces m_layers, so the subscriptions of the former layers are dropped before
        // those layers are destroyed.
        m_cancellables.clear();
        start(c.style);
        m_layers->addOnStreetLines({street("1", -37.81, 144.96, ParkingAvailabilityType::vacancies)});
        // The second drawing finds the layers already there. The order below then shows that they
        // are neither added twice nor moved.
        m_layers->addOnStreetLines({street("1", -37.81, 144.96, ParkingAvailabilityType::full)});
        QStringList ids = layerIds();
        // Layers that are neither roads, journey lines nor street parking are left out, so the
        // comparison is about relative order only.
        ids.removeIf([](const QString& id) {
            return !id.startsWith("road") && !id.startsWith("polyline") && !id.startsWith("ONStreet") &&
                   id != "inlineIconLayer";
        });
        EXPECT_EQ(ids, c.expected);
    }
    EXPECT_TRUE(m_console.lines().filter("error").isEmpty());
}

TEST_F(ParkingLayersTest, EachStretchIsALineOrAreaAndTheSelectedOneGetsItsIconPoint)
{
    start();
    const auto line = street("line", -37.81, 144.96, ParkingAvailabilityType::vacancies);
    // Like bare, this stretch is made without a line. It gets its shape from the ring below, whose
    // last corner repeats the first to close it.
    auto area = street("area", -37.82, 144.96, ParkingAvailabilityType::full, false);
    area->isMultiline = true;
    area->multiPolygonPoints3D = QList<QList<QList<mapkit::LatLng>>>{
        {{{-37.82, 144.96}, {-37.82, 144.961}, {-37.821, 144.961}, {-37.82, 144.96}}}};
    const auto bare = street("bare", -37.83, 144.96, ParkingAvailabilityType::not_provided, false);

    m_layers->addOnStreetLines({line, area, bare});
    // An id is "onstreet_" before the point id, so street "line" with point id "on_street_line"
    // becomes "onstreet_on_street_line". The stretch named bare has no geometry and gives no
    // feature.
    EXPECT_EQ(featureIds(onStreet), (QStringList{"onstreet_on_street_line", "onstreet_on_street_area"}));
    const mapkit::FeatureList drawn = *features(onStreet);
    EXPECT_EQ(drawn[0].geometry.type, mapkit::GeometryType::MultiLineString);
    EXPECT_EQ(drawn[0].properties,
              (QJsonObject{{"type", "vacancies"}, {"isMultiline", false}, {"isInlinePoint", false}}));
    EXPECT_EQ(drawn[1].geometry.type, mapkit::GeometryType::MultiPolygon);
    EXPECT_EQ(drawn[1].properties.value("isMultiline"), QJsonValue(true));
    // The two filters split the stretches by isMultiline, so that a stretch is drawn by one layer
    // and not by both.
    EXPECT_TRUE(passesFilter(lineLayer, drawn[0].properties) &&
                !passesFilter(multilineLayer, drawn[0].properties));
    EXPECT_TRUE(passesFilter(multilineLayer, drawn[1].properties) &&
                !passesFilter(lineLayer, drawn[1].properties));

    // The selected stretch gets its icon point, also without a line.
    for (const auto& [selected, icon] :
         {std::pair{line, "availabilityLikely_selected"}, std::pair{area, "busy_selected"},
          std::pair{bare, "notprovidedOnStreet_selected"}}) {
        // The drawing call reads the current selection, so the whole list is drawn again after
        // each change of it, without a turn of the scheduler.
        selectParking(selected);
        m_layers->addOnStreetLines({line, area, bare});
        const mapkit::FeatureList now = *features(onStreet);
        const auto point = std::find_if(now.cbegin(), now.cend(), [](const mapkit::Feature& f) {
            return f.identifier.toString().startsWith("subOnStreet_");
        });
        // Stops the test here when the point is missing, because the lines below dereference it.
        ASSERT_NE(point, now.cend());
        EXPECT_EQ(point->identifier, QJsonValue("subOnStreet_" + selected->pointID()));
        EXPECT_EQ(point->geometry.type, mapkit::GeometryType::Point);
        EXPECT_EQ(point->properties.value("isInlinePoint"), QJsonValue(true));
        EXPECT_EQ(evaluate(inlineLayer, "icon-image", point->properties), QJsonValue(icon));
        EXPECT_TRUE(passesFilter(inlineLayer, point->properties));
        EXPECT_FALSE(passesFilter(lineLayer, point->properties) ||
                     passesFilter(multilineLayer, point->properties));
        // One point in all: the icon of the stretch selected in the previous round is gone,
        // because each drawing replaces the source's data.
        EXPECT_EQ(std::count_if(now.cbegin(), now.cend(),
                                [](const mapkit::Feature& f) { return f.geometry.isPoint(); }),
                  1);
    }
}

TEST_F(ParkingLayersTest, StreetColoursAndIconsFollowTheAvailability)
{
    start();
    // Drawing an empty list still creates the layers, which the expressions below need in order to
    // be evaluated.
    m_layers->addOnStreetLines({});
    // A type the expression does not know, here "other", gets the same grey as "not_provided".
    const std::pair<const char*, const char*> colours[] = {{"vacancies", "rgba(17,112,64,1)"},
                                                           {"full", "rgba(179,38,30,1)"},
                                                           {"not_provided", "rgba(96,102,122,1)"},
                                                           {"other", "rgba(96,102,122,1)"}};
    for (const auto& [type, colour] : colours)
        EXPECT_EQ(evaluate(lineLayer, "line-color", {{"type", type}}), QJsonValue(colour)) << type;
    EXPECT_EQ(evaluate(lineLayer, "line-width", {}, 14), QJsonValue(4));
    EXPECT_EQ(evaluate(lineLayer, "line-width", {}, 18), QJsonValue(12));
    // Zoom 16 is halfway between 14 and 18, so the width is halfway too: 4 + (12 - 4) * 2 / 4 = 8.
    EXPECT_EQ(evaluate(lineLayer, "line-width", {}, 16), QJsonValue(8));
    // At the zoom where a street line is 12 wide, the line around an area is only 4.
    EXPECT_EQ(evaluate(multilineLayer, "line-width", {}, 18), QJsonValue(4));
    EXPECT_EQ(style().layerProperty(lineLayer, "line-cap"), QJsonValue("round"));
    EXPECT_EQ(style().layerProperty(multilineLayer, "line-join"), QJsonValue("round"));

    // An unknown type falls back to the selected form of the not-provided icon, not to the plain
    // one.
    const std::pair<const char*, const char*> icons[] = {
        {"vacancies", "availabilityLikely"},      {"full", "busy"},
        {"not_provided", "notprovidedOnStreet"},  {"vacancies_selected", "availabilityLikely_selected"},
        {"full_selected", "busy_selected"},       {"not_provided_selected", "notprovidedOnStreet_selected"},
        {"other", "notprovidedOnStreet_selected"}};
    for (const auto& [type, icon] : icons)
        EXPECT_EQ(evaluate(inlineLayer, "icon-image", {{"type", type}}), QJsonValue(icon)) << type;
    EXPECT_EQ(style().layerProperty(inlineLayer, "icon-allow-overlap"), QJsonValue(true));
    EXPECT_EQ(style().layerProperty(inlineLayer, "visibility"), QJsonValue("visible"));

    // The dark appearance's colours on the next drawing.
    m_host->look = kit::Appearance::dark;
    // The layers exist already, so this drawing has to recolour them: "full" goes from
    // rgba(179,38,30,1) to rgba(255,107,94,1).
    m_layers->addOnStreetLines({});
    EXPECT_EQ(evaluate(lineLayer, "line-color", {{"type", "full"}}), QJsonValue("rgba(255,107,94,1)"));
}

TEST_F(ParkingLayersTest, WhenBothStreetLayersFailTheIconLayerIsNotAdded)
{
    start({"road-label-major"});
    // No source is called "missing", so both street layers fail and log one error each. The icon
    // call comes last because it depends on a street layer being there, and it adds nothing to the
    // count of these errors.
    m_layers->configStreetLineLayer(style(), "missing", false);
    m_layers->configStreetLineLayer(style(), "missing", true);
    m_layers->configInLineIcon(style(), "missing");
    EXPECT_EQ(m_console.lines().filter("configStreetLineLayer error: ").size(), 2);
    EXPECT_FALSE(style().layerExists(lineLayer) || style().layerExists(multilineLayer) ||
                 style().layerExists(inlineLayer));
}

TEST_F(ParkingLayersTest, TheParkingFilterDrawsTheListAndAnotherFilterEmptiesBothSources)
{
    start();
    const QList<POIParkingAnnotationPtr> list{carPark("a", -37.81, 144.96),
                                              street("s", -37.812, 144.96, ParkingAvailabilityType::full),
                                              carPark("b", -37.815, 144.965)};
    // Published under the public transport filter, the list is kept but not drawn. Switching to
    // parking below draws it from the store without a new publish.
    publish(list);
    EXPECT_TRUE(featureIds(carParks).isEmpty()); // public transport

    store().setFilterActive(FilterPOIType::parking);
    m_scheduler.runUntilIdle();
    // Car park features are identified by their position, written as latitude, comma, longitude,
    // while street features carry their point id.
    EXPECT_EQ(featureIds(carParks), (QStringList{"-37.81,144.96", "-37.815,144.965"}));
    EXPECT_EQ(featureIds(onStreet), QStringList{"onstreet_on_street_s"});
    ASSERT_EQ(m_layers->onStreetLayers().size(), 1);
    // This compares pointers, so the layers hold the very object from the store's list and not a
    // copy.
    EXPECT_EQ(m_layers->onStreetLayers()[0], list[1]);

    store().setFilterActive(FilterPOIType::public_transport);
    m_scheduler.runUntilIdle();
    EXPECT_TRUE(featureIds(carParks).isEmpty());
    EXPECT_TRUE(featureIds(onStreet).isEmpty());

    // The list is the same as before the switch, yet it has to be drawn again, so the check for
    // repeated answers must not hold back a return to the parking filter.
    store().setFilterActive(FilterPOIType::parking);
    m_scheduler.runUntilIdle();
    EXPECT_EQ(featureIds(carParks).size(), 2);
    EXPECT_EQ(featureIds(onStreet).size(), 1);
}

TEST_F(ParkingLayersTest, AnAnswerIsRedrawnWhenAnythingItDrawsChangesAndOnlyThen)
{
    start();
    store().setFilterActive(FilterPOIType::parking);
    // Car park a keeps price 4 and the state rate in every answer, so a comparison that looked at
    // the first car park alone would miss all the changes below. Fresh markers on each call also
    // rule out a comparison by pointer.
    auto answer = [](float secondPrice, OffStreetParking secondState, ParkingAvailabilityType streetState,
                     double streetEnd) {
        auto s = street("s", -37.812, 144.96, streetState);
        s->multiPolygonPoints = QList<QList<mapkit::LatLng>>{{{-37.812, 144.96}, {-37.812, streetEnd}}};
        return QList<POIParkingAnnotationPtr>{carPark("a", -37.81, 144.96, OffStreetParking::rate, 4),
                                              carPark("b", -37.815, 144.965, secondState, secondPrice), s};
    };
    publish(answer(6, OffStreetParking::rate, ParkingAvailabilityType::vacancies, 144.962));
    ASSERT_EQ(featureIds(carParks).size(), 2);

    // The same answer again (new markers, same content) draws nothing.
    tamper();
    publish(answer(6, OffStreetParking::rate, ParkingAvailabilityType::vacancies, 144.962));
    EXPECT_TRUE(featureIds(carParks).isEmpty());

    // The first price unchanged, but another car park's price, opening state, or the street's
    // availability or shape changed: drawn.
    const QList<POIParkingAnnotationPtr> changed[] = {
        answer(9, OffStreetParking::rate, ParkingAvailabilityType::vacancies, 144.962),
        answer(9, OffStreetParking::closed, ParkingAvailabilityType::vacancies, 144.962),
        answer(9, OffStreetParking::closed, ParkingAvailabilityType::full, 144.962),
        answer(9, OffStreetParking::closed, ParkingAvailabilityType::full, 144.963),
    };
    // The order counts, because each answer is compared with the one before it and differs in one
    // value: price 6 to 9, rate to closed, vacancies to full, street end 144.962 to 144.963.
    for (const auto& next : changed) {
        tamper();
        publish(next);
        // Both sources are refilled whichever kind of parking changed: a new car park price also
        // brings back the street, and a new street shape the car parks.
        EXPECT_EQ(featureIds(carParks).size(), 2);
        EXPECT_EQ(featureIds(onStreet).size(), 1);
    }
    // Features keep the order of the list, so index 1 is car park b, and it shows the last
    // answer's state.
    const QJsonObject second = features(carParks)->at(1).properties;
    EXPECT_EQ(second.value("type").toString(), "closed");
    EXPECT_EQ(features(onStreet)->at(0).properties.value("type").toString(), "full");
}

TEST_F(ParkingLayersTest, SelectionRedrawsTheParkingAndClosingACardReturnsToTheChosenPlace)
{
    start();
    store().setFilterActive(FilterPOIType::parking);
    const auto a = carPark("a", -37.81, 144.96);
    const auto b = carPark("b", -37.815, 144.965);
    const auto s = street("s", -37.812, 144.96, ParkingAvailabilityType::full);
    publish({a, b, s});

    // The selection alone causes the redraw here; nothing new is published.
    selectParking(s);
    m_scheduler.runUntilIdle();
    EXPECT_TRUE(featureIds(onStreet).contains("subOnStreet_on_street_s"));

    // Zoom 13 and bearing 20 are set so that the checks at the end can tell a move of the centre
    // from a reset of the whole camera.
    m_engine.setCamera({mapkit::LatLng{-37.7, 144.8}, std::nullopt, 13, 20, 0});
    selectParking(a);
    m_scheduler.runUntilIdle();
    // Only one item is selected at a time: choosing the car park removes the street's icon point
    // and adds "_selected" to the car park's own type.
    EXPECT_FALSE(featureIds(onStreet).contains("subOnStreet_on_street_s"));
    EXPECT_EQ(features(carParks)->at(0).properties.value("type").toString(), "rate_selected");
    // From one car park to another, and closing the card without a chosen place: the camera stays.
    selectParking(nullptr);
    // 600 is longer than the wait measured below, so a camera move would have happened by now if
    // one had been started.
    m_scheduler.advance(600);
    EXPECT_EQ(m_engine.cameraState().center, (mapkit::LatLng{-37.7, 144.8}));
    EXPECT_EQ(features(carParks)->at(0).properties.value("type").toString(), "rate");

    choosePlace(place("p", -37.83, 144.97));
    selectParking(b);
    m_scheduler.runUntilIdle();
    selectParking(nullptr);
    // This turn delivers the closing of the card, from which the wait is counted. After 499 the
    // camera has not reached the place; after 50 more, 549 in all, it has.
    m_scheduler.runOneTurn();
    m_scheduler.advance(499);
    EXPECT_NE(m_engine.cameraState().center, (mapkit::LatLng{-37.83, 144.97}));
    m_scheduler.advance(50);
    EXPECT_NEAR(m_engine.cameraState().center.latitude, -37.83, 1e-9);
    EXPECT_NEAR(m_engine.cameraState().center.longitude, 144.97, 1e-9);
    // The return changes the centre and takes the host's insets as padding, while zoom and bearing
    // stay as they were.
    EXPECT_EQ(m_engine.cameraState().zoom, 13);
    EXPECT_EQ(m_engine.cameraState().bearing, 20);
    EXPECT_EQ(m_engine.cameraState().padding, m_host->insets);
}

TEST_F(ParkingLayersTest, AReloadDrawsUnderTheParkingFilterOnlyAndTheStreetsOnceMoreOnTheNextTurn)
{
    start();
    const auto s = street("s", -37.812, 144.96, ParkingAvailabilityType::full);
    store().setPOIParkingAnnotations(QList<POIParkingAnnotationPtr>{carPark("a", -37.81, 144.96), s});
    m_scheduler.runUntilIdle();
    m_layers->reloadPOIParking();
    EXPECT_TRUE(featureIds(carParks).isEmpty()); // not under the parking filter

    store().setFilterActive(FilterPOIType::parking);
    m_scheduler.runUntilIdle();
    tamper();
    // The list has not changed since it was last drawn, so a reload skips the check for repeats.
    // It also fills both sources at once, before the scheduler turns.
    m_layers->reloadPOIParking();
    EXPECT_EQ(featureIds(carParks).size(), 1);
    EXPECT_EQ(featureIds(onStreet), QStringList{"onstreet_on_street_s"});

    // The streets are drawn once more on the next turn, with the layers' own list.
    ASSERT_EQ(m_layers->onStreetLayers(), QList<POIParkingAnnotationPtr>{s});
    // This wipes only what is drawn. The drawing that the reload has queued brings s back on the
    // next turn.
    m_layers->addOnStreetLines({});
    EXPECT_TRUE(featureIds(onStreet).isEmpty());
    m_scheduler.runOneTurn();
    EXPECT_EQ(featureIds(onStreet), QStringList{"onstreet_on_street_s"});
}

TEST_F(ParkingLayersTest, ASearchAroundTheUserBringsTheNearestCarParksIntoViewUnlessOneIsShown)
{
    start();
    // Looking elsewhere: no car park on screen.
    m_engine.setCamera({mapkit::LatLng{-37.70, 144.96}, std::nullopt, 15, 0, 0});
    const auto near = carPark("near", -37.815, 144.96);
    const auto middle = carPark("middle", -37.82, 144.96);
    const auto far = carPark("far", -37.84, 144.96);
    const auto farther = carPark("farther", -37.90, 144.96);
    const auto onScreen = carPark("here", -37.8101, 144.9601);

    // No position: nothing. Only car parks count, not the street beside the user.
    const auto beside = street("beside", -37.8101, 144.9601, ParkingAvailabilityType::vacancies);
    // The list is not in order of distance, so the nearest-first result expected below must come
    // from sorting. Setting the flag acts at once, which is why no scheduler run comes before the
    // checks.
    store().setPOIParkingAnnotations(QList<POIParkingAnnotationPtr>{far, beside, near, middle});
    store().setMakeNearestParkingVisible(true);
    EXPECT_TRUE(m_host->fits.isEmpty());

    // The user and the nearest car parks, no further out than the list shows car parks at.
    m_location.location.send(model::Coordinate{-37.81, 144.96});
    // Neither the arrival of a position nor a false flag moves the camera; only setting the flag
    // to true does.
    store().setMakeNearestParkingVisible(false);
    EXPECT_TRUE(m_host->fits.isEmpty());
    store().setMakeNearestParkingVisible(true);
    ASSERT_EQ(m_host->fits.size(), 1);
    const FakeDrawingHost::Fit fit = m_host->fits[0];
    EXPECT_EQ(fit.coordinates,
              (QList<mapkit::LatLng>{{-37.81, 144.96}, {-37.815, 144.96}, {-37.82, 144.96}}));
    mapkit::EdgeInsets padding = m_host->insets;
    // The fit leaves 100 more at the top than the host's insets.
    padding.top += 100;
    EXPECT_EQ(fit.padding, padding);
    EXPECT_FALSE(fit.direction);
    EXPECT_EQ(fit.curve, mapkit::AnimationCurve::Linear);
    // Gives the zoom at which the engine would show these points with the fit's padding. It shows
    // where the choice stops: user, near and middle stay above the list's zoom level, and adding
    // far would bring the map down to it or below.
    const auto zoomFor = [&](QList<mapkit::LatLng> points) {
        return *m_engine.cameraFor(points, padding, 0.0).zoom;
    };
    EXPECT_GT(zoomFor(fit.coordinates), map::MapStore::parkingListZoomLevel);
    EXPECT_LE(zoomFor(fit.coordinates + QList<mapkit::LatLng>{{-37.84, 144.96}}),
              map::MapStore::parkingListZoomLevel);

    // None near enough to show with the user: the nearest alone.
    store().setPOIParkingAnnotations(QList<POIParkingAnnotationPtr>{farther, far});
    // The flag is already true, so each setting counts as a request, not only a change of value.
    store().setMakeNearestParkingVisible(true);
    ASSERT_EQ(m_host->fits.size(), 2);
    // The user and far span the same latitudes, -37.81 to -37.84, as the four points above, which
    // needed too low a zoom. The user is therefore left out, and far wins over farther.
    EXPECT_EQ(m_host->fits[1].coordinates, (QList<mapkit::LatLng>{{-37.84, 144.96}}));

    // A car park on screen: the camera stays, unless the map is too far out for the list.
    store().setPOIParkingAnnotations(QList<POIParkingAnnotationPtr>{far, onScreen});
    m_engine.setCamera({mapkit::LatLng{-37.81, 144.96}, std::nullopt, 15, 0, 0});
    store().setMakeNearestParkingVisible(true);
    EXPECT_EQ(m_host->fits.size(), 2);
    // At zoom 15 the visible car park kept the camera still. Zoom 14 is too far out for the list,
    // so the same car park no longer prevents a fit.
    m_engine.setCamera({mapkit::LatLng{-37.81, 144.96}, std::nullopt, 14, 0, 0});
    store().setMakeNearestParkingVisible(true);
    ASSERT_EQ(m_host->fits.size(), 3);
    EXPECT_EQ(m_host->fits[2].coordinates, (QList<mapkit::LatLng>{{-37.81, 144.96}, {-37.8101, 144.9601}}));

    // Without car parks, the user alone.
    store().setPOIParkingAnnotations(std::nullopt);
    store().setMakeNearestParkingVisible(true);
    ASSERT_EQ(m_host->fits.size(), 4);
    EXPECT_EQ(m_host->fits[3].coordinates, (QList<mapkit::LatLng>{{-37.81, 144.96}}));
}

} // namespace
