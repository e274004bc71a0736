/*
 * Checks how car parks become features of one clustered source and how three layers draw them as
 * icons with prices or as counted circles. addPOIs fills the source, making it and its layers when
 * the style lacks them; the tests then read features, layer properties and evaluated expressions
 * back from the style. Which car park is selected is set separately, before the fill, and takes
 * effect in the features that the fill builds. A last test covers the text block that supplies the
 * features' strings.
 */
#include "kit/lumra_string_formatters.h"
#include "map/clustered_parking_layers.h"
#include "map/json_text_block.h"
#include "map/point_of_interest_annotation.h"
#include "map_drawing_fixture.h"

#include <deque>

using namespace map;
using namespace maptest;
using model::OffStreetParking;

namespace {

// The tests look up the source and layers in the style by these names, so they must match the ones
// the layers are added under.
const QString source = "POIShapeSourceParkingIdentifier";
const QString single = "POIUnclusteredIconParkingIdentifier";
const QString circle = "POIClusteredCircleParkingIdentifier";
const QString number = "POIClusteredNumberParkingIdentifier";

class ClusteredParking : public MapDrawingFixture {
protected:
    void SetUp() override
    {
        open();
        m_layers = std::make_unique<ClusteredParkingLayers>(*m_host);
    }
    const mapkit::Feature& featureOf(const QString& pointID)
    {
        // The function returns a reference, so a failed search needs an object that outlives the
        // call. The failure is recorded and the test goes on with an empty feature. A found
        // feature belongs to the source, so the reference should not be kept across another fill.
        static const mapkit::Feature none;
        const mapkit::GeoJsonSource* s = style().source(source);
        if (s) {
            for (const mapkit::Feature& f : s->features())
                if (f.properties.value("id").toString() == pointID)
                    return f;
        }
        ADD_FAILURE() << "no feature " << pointID.toStdString();
        return none;
    }
    // What the clustered source draws at a zoom, over the whole world.
    std::vector<mapkit::Feature> drawnAt(double zoom)
    {
        std::vector<const mapkit::Feature*> out;
        // Features made for this call, such as clusters, are stored here while the result list
        // only points at them. Both are local, so the features are copied out before returning.
        // The source is used unchecked, so a fill has to come first.
        std::deque<mapkit::Feature> made;
        style().source(source)->featuresFor(QRectF(0, 0, 1, 1), zoom, out, made);
        std::vector<mapkit::Feature> copies;
        for (const mapkit::Feature* f : out)
            copies.push_back(*f);
        return copies;
    }

    std::unique_ptr<ClusteredParkingLayers> m_layers;
};

TEST_F(ClusteredParking, TheFirstFillMakesTheClusteredSourceAndThreeLayersOnTopThenOnlyReplacesItsData)
{
    // Even an empty list sets up the source and layers, so they exist before the first car park
    // arrives.
    m_layers->addPOIs(QList<POIParkingAnnotationPtr>());

    const mapkit::GeoJsonSource* s = style().source(source);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->features().empty());
    EXPECT_TRUE(s->options().cluster);
    EXPECT_EQ(s->options().clusterRadius, 28);
    EXPECT_EQ(s->options().clusterMaxZoom, 13);
    const QStringList before = layerIds();
    ASSERT_GE(before.size(), 3);
    // Later layers are drawn above earlier ones, so the last three places mean on top, with the
    // count above its circle.
    EXPECT_EQ(before.mid(before.size() - 3), (QStringList{single, circle, number}));

    m_layers->addPOIs(
        QList<POIParkingAnnotationPtr>{carPark("1", -37.81, 144.96), carPark("2", -37.82, 144.97)});
    // An unchanged list shows that the second fill neither added the layers twice nor moved them.
    EXPECT_EQ(layerIds(), before);
    ASSERT_EQ(style().source(source)->features().size(), 2u);
    // The identifier is built from latitude and longitude, not from the car park's id.
    EXPECT_EQ(style().source(source)->features()[0].identifier, QJsonValue("-37.81,144.96"));

    m_layers->addPOIs(QList<POIParkingAnnotationPtr>());
    EXPECT_TRUE(style().source(source)->features().empty());
    EXPECT_TRUE(m_console.lines().filter("error", Qt::CaseInsensitive).isEmpty());

    // A new style drops the source; the next fill makes it and its layers again.
    m_engine.loadStyleJson(styleWithLayers({"road-label-major"}));
    // The new style is in place only after the scheduled work has run. The source pointer taken
    // earlier belongs to the old style, so the source is looked up again from here on.
    m_scheduler.runUntilIdle();
    m_layers->addPOIs(QList<POIParkingAnnotationPtr>{carPark("1", -37.81, 144.96)});
    EXPECT_EQ(style().source(source)->features().size(), 1u);
    EXPECT_TRUE(style().layerExists(single) && style().layerExists(circle) && style().layerExists(number));
}

TEST_F(ClusteredParking, ACarParkShowsItsStateIconAndItsPriceOnlyWhenItHasOne)
{
    struct Case {
        OffStreetParking state;
        float cost;
        QString icon;
        bool priced;
    };
    // A price shows only for the two rate states and only from zero up: 0 is a real price, while
    // -1 means there is none and turns the icon into "notprovided". The last two rows have a cost
    // of 9 that their state keeps from showing.
    const Case cases[] = {
        {OffStreetParking::rate, 12.5f, "rate", true},
        {OffStreetParking::rate, 0.0f, "rate", true},
        {OffStreetParking::rate, -1.0f, "notprovided", false},
        {OffStreetParking::rateAndVacancies, 7.0f, "rate", true},
        {OffStreetParking::rateAndVacancies, -1.0f, "notprovided", false},
        {OffStreetParking::notprovided, 9.0f, "notprovided", false},
        {OffStreetParking::closed, 9.0f, "closed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon.toStdString() + " " + std::to_string(c.cost));
        const auto item = carPark("7", -37.8, 144.9, c.state, c.cost);
        const mapkit::Feature plain = m_layers->feature(*item, false);
        EXPECT_EQ(plain.properties.value("type").toString(), c.icon);
        // A missing note and an empty one both read as an empty string, so either passes for a car
        // park without a price.
        EXPECT_EQ(plain.properties.value("note").toString(),
                  c.priced ? kit::LumraStringFormatters::Output::getPriceString(c.cost) : QString());
        EXPECT_EQ(plain.properties.value("property-identifier").toString(),
                  "point_of_interest_parking_offstreet");
        EXPECT_EQ(plain.properties.value("id").toString(), "off_street_7");
        EXPECT_EQ(plain.properties.value("feature_type").toString(), "parking");
        EXPECT_FALSE(plain.properties.contains("offset"));
        EXPECT_EQ(plain.identifier, QJsonValue("-37.8,144.9"));

        const mapkit::Feature selected = m_layers->feature(*item, true);
        EXPECT_EQ(selected.properties.value("type").toString(), c.icon + "_selected");
        // Text offsets count in ems with y pointing down, so -0.3 lifts the price a little.
        EXPECT_EQ(selected.properties.value("offset").toArray(), (QJsonArray{0, -0.3}));
    }
}

TEST_F(ClusteredParking, CarParksOfOnePriceAreEachDrawnAsTheirOwn)
{
    // Three at one price, one of them selected, beside others: each feature is the car park's own.
    const QList<POIParkingAnnotationPtr> all{
        carPark("a", -37.81, 144.96, OffStreetParking::rate, 5),
        carPark("b", -37.82, 144.97, OffStreetParking::rate, 5),
        carPark("c", -37.83, 144.98, OffStreetParking::rate, 5),
        carPark("d", -37.84, 144.99, OffStreetParking::rate, 12.5f),
        carPark("e", -37.85, 145.00, OffStreetParking::closed, 5),
        carPark("f", -37.86, 145.01, OffStreetParking::closed, 5),
    };
    // The first round has nothing selected; the second selects the middle one of the three at the
    // same price, whose neighbours must stay plain.
    for (const POIParkingAnnotationPtr& selected : {POIParkingAnnotationPtr(), all[1]}) {
        selectParking(selected);
        m_layers->addPOIs(all);
        const mapkit::GeoJsonSource* drawn = style().source(source);
        ASSERT_TRUE(drawn);
        ASSERT_EQ(drawn->features().size(), std::size_t(all.size()));
        for (qsizetype i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(all[i]->pointID().toStdString());
            // A feature built on its own is the yardstick. Features sit in the source in list
            // order, so the same index finds the counterpart, and a mix-up between equal prices
            // would show in the identifier or geometry.
            const mapkit::Feature own = m_layers->feature(*all[i], all[i] == selected);
            const mapkit::Feature& feature = drawn->features()[std::size_t(i)];
            EXPECT_EQ(feature.identifier, own.identifier);
            EXPECT_EQ(feature.properties, own.properties);
            EXPECT_EQ(feature.geometry.parts, own.geometry.parts);
        }
    }
}

TEST_F(ClusteredParking, TheSelectedCarParkHasTheSelectedIconAndALargerRaisedPrice)
{
    const auto cheap = carPark("cheap", -37.81, 144.96, OffStreetParking::rate, 5);   // "$5"
    const auto dear = carPark("dear", -37.82, 144.97, OffStreetParking::rate, 12.5f); // "$12.50"
    const auto closed = carPark("shut", -37.83, 144.98, OffStreetParking::closed, -1);
    const QList<POIParkingAnnotationPtr> all{cheap, dear, closed};

    // Each car park is selected in turn, so the marks must also leave the one selected before. The
    // closed one gets the offset as well, although it has no price to raise.
    for (const auto& selected : all) {
        selectParking(selected);
        m_layers->addPOIs(all);
        for (const auto& item : all) {
            const QJsonObject p = featureOf(item->pointID()).properties;
            SCOPED_TRACE(item->pointID().toStdString());
            EXPECT_EQ(p.value("type").toString().endsWith("_selected"), item == selected);
            EXPECT_EQ(p.contains("offset"), item == selected);
        }
    }
    selectParking(cheap);
    m_layers->addPOIs(all);
    // The larger size needs both a selection and a text shorter than four characters: "$5" has two
    // and gets 16, "$12.50" has six and stays at 12.
    EXPECT_EQ(featureOf("off_street_cheap").properties.value("noteFontSize").toInt(), 16);
    selectParking(dear);
    m_layers->addPOIs(all);
    EXPECT_EQ(featureOf("off_street_dear").properties.value("noteFontSize").toInt(), 12);
    EXPECT_EQ(featureOf("off_street_cheap").properties.value("noteFontSize").toInt(), 12); // unselected, < 4

    // A fresh marker of the same car park (a new answer) is still the selected one.
    selectParking(carPark("dear", -37.82, 144.97));
    m_layers->addPOIs(all);
    EXPECT_EQ(featureOf("off_street_dear").properties.value("type").toString(), "rate_selected");
}

TEST_F(ClusteredParking, AListWithAnyOtherMarkerChangesNothing)
{
    m_layers->addPOIs(QList<POIParkingAnnotationPtr>{carPark("1", -37.81, 144.96)});
    const QStringList before = layerIds();
    auto stop = std::make_shared<PointOfInterestAnnotation>(model::PointOfInterestType::tram_stop, "tram-1");
    // One tram stop makes the whole list be ignored; car park 2 isn't taken over on its own.
    m_layers->addPOIs(QList<std::shared_ptr<BasePointAnnotation>>{carPark("2", -37.82, 144.97), stop});
    EXPECT_EQ(style().source(source)->features().size(), 1u);
    EXPECT_EQ(layerIds(), before);

    // The same list type with nothing but car parks is accepted. The count stays 1 either way, so
    // only the identifier shows that the data was replaced.
    m_layers->addPOIs(QList<std::shared_ptr<BasePointAnnotation>>{carPark("2", -37.82, 144.97)});
    EXPECT_EQ(style().source(source)->features().size(), 1u);
    EXPECT_EQ(featureOf("off_street_2").identifier, QJsonValue("-37.82,144.97"));
}

TEST_F(ClusteredParking, TheLayersDrawIconsForSingleCarParksAndCountedCirclesForClusters)
{
    m_layers->addPOIs(QList<POIParkingAnnotationPtr>());
    // These two objects stand for the kinds of feature the source hands out. The filters must
    // split them cleanly, or a car park would get a circle or a cluster an icon.
    const QJsonObject carParkProperties{{"type", "rate_selected"}, {"note", "$5"}};
    const QJsonObject clusterProperties{{"cluster", true}, {"point_count", 19}};
    EXPECT_TRUE(passesFilter(single, carParkProperties));
    EXPECT_FALSE(passesFilter(single, clusterProperties));
    EXPECT_TRUE(passesFilter(circle, clusterProperties) && passesFilter(number, clusterProperties));
    EXPECT_FALSE(passesFilter(circle, carParkProperties) || passesFilter(number, carParkProperties));

    for (const QString name :
         {"notprovided", "notprovided_selected", "rate", "rate_selected", "closed", "closed_selected"})
        EXPECT_EQ(evaluate(single, "icon-image", {{"type", name}}), QJsonValue(name));
    // Names without an icon of their own fall back to "notprovided". That includes
    // "rateAndVacancies", which is why features in that state carry "rate" instead.
    for (const QString name : {"rateAndVacancies", "availabilityLikely", ""})
        EXPECT_EQ(evaluate(single, "icon-image", {{"type", name}}), QJsonValue("notprovided"));
    EXPECT_EQ(evaluate(single, "text-field", carParkProperties), QJsonValue("$5"));
    // Icons are drawn even when they overlap, whereas a price gives way if it would collide.
    EXPECT_EQ(style().layerProperty(single, "icon-allow-overlap"), QJsonValue(true));
    EXPECT_EQ(style().layerProperty(single, "text-allow-overlap"), QJsonValue(false));
    EXPECT_EQ(evaluate(single, "text-offset", {{"offset", QJsonArray{0, -0.3}}}),
              QJsonValue(QJsonArray{0, -0.3}));

    // The circle grows in steps of its count, with the products as they come out of the multiplication.
    const std::pair<int, double> radii[] = {
        {1, 14},        {19, 14},        {20, 14 * 1.1},  {49, 14 * 1.1},  {50, 14 * 1.2},
        {99, 14 * 1.2}, {100, 14 * 1.4}, {199, 14 * 1.4}, {200, 14 * 1.6}, {100000, 14 * 1.6}};
    for (const auto& [count, radius] : radii)
        EXPECT_EQ(evaluate(circle, "circle-radius", {{"point_count", count}}).toDouble(), radius) << count;
    // The radii are compared exactly, and this product isn't the double nearest to 15.4. A style
    // with 15.4 written out would therefore fail the comparison above.
    EXPECT_EQ(14 * 1.1, 15.400000000000002);
    EXPECT_EQ(14 * 1.4, 19.599999999999998);
    EXPECT_EQ(style().layerProperty(circle, "circle-opacity"), QJsonValue(0.75));
    EXPECT_EQ(style().layerProperty(circle, "circle-stroke-width"), QJsonValue(2));
    EXPECT_EQ(style().layerProperty(circle, "circle-stroke-color"), QJsonValue("rgba(255,255,255,0.75)"));
    EXPECT_EQ(style().layerProperty(circle, "circle-color"),
              QJsonValue("rgba(96,102,122,1)")); // not_provided

    EXPECT_EQ(evaluate(number, "text-field", {{"point_count", 999}}), QJsonValue(999));
    // The expression yields a number; as drawn text it must read "19", without decimals.
    EXPECT_EQ(style()
                  .layer(number)
                  ->expression("text-field")
                  ->evaluateString(mapkit::EvaluationContext{14, &clusterProperties}),
              "19");
    EXPECT_EQ(evaluate(number, "text-size", {{"point_count", 999}}), QJsonValue(16));
    // From four digits on the count is set smaller.
    EXPECT_EQ(evaluate(number, "text-size", {{"point_count", 1000}}), QJsonValue(12));
    EXPECT_EQ(style().layerProperty(number, "text-color"), QJsonValue("rgba(255,255,255,1)")); // poi_count
}

TEST_F(ClusteredParking, CarParksClusterUpToZoom13AndStandAloneFrom14)
{
    QList<POIParkingAnnotationPtr> block;
    // Lays out five rows of five, 0.0001 degrees apart, close enough to fall into one cluster. For
    // i = 7 the row is 1 and the column 2, giving -37.8099, 144.9602.
    for (int i = 0; i < 25; ++i)
        block.append(carPark(QString::number(i), -37.81 + 0.0001 * (i / 5), 144.96 + 0.0001 * (i % 5)));
    m_layers->addPOIs(block);

    // The limit of 13 covers fractions up to the next whole zoom, so 13.5 still clusters and 14 is
    // the first zoom that doesn't.
    const auto atThirteen = drawnAt(13.5);
    ASSERT_EQ(atThirteen.size(), 1u);
    EXPECT_EQ(atThirteen[0].properties.value("cluster"), QJsonValue(true));
    EXPECT_EQ(atThirteen[0].properties.value("point_count").toInt(), 25);

    const auto atFourteen = drawnAt(14);
    EXPECT_EQ(atFourteen.size(), 25u);
    for (const mapkit::Feature& f : atFourteen)
        EXPECT_FALSE(f.properties.contains("cluster"));
}

TEST_F(ClusteredParking, ALayerThatCannotBeAddedIsReportedAndTheOthersStillCome)
{
    // A style that already has a layer of the single car parks' name.
    const QJsonObject taken{
        {"version", 8},
        {"sources", QJsonObject{{"other", QJsonObject{{"type", "geojson"}, {"data", QJsonValue()}}}}},
        {"layers", QJsonArray{QJsonObject{{"id", single}, {"type", "symbol"}, {"source", "other"}}}}};
    m_engine.loadStyleJson(QJsonDocument(taken).toJson());
    m_scheduler.runUntilIdle();
    // Clearing here leaves only what the fill itself reports, so the comparison below also proves
    // that there was exactly one message.
    m_console.clear();

    m_layers->addPOIs(QList<POIParkingAnnotationPtr>{carPark("1", -37.81, 144.96)});
    EXPECT_EQ(m_console.lines(),
              QStringList{"configUnclusteredIcon error: layer \"" + single + "\" already exists"});
    // The layer that was there first keeps its own source; it is neither replaced nor redirected.
    EXPECT_EQ(style().layer(single)->source(), "other");
    EXPECT_TRUE(style().layerExists(circle) && style().layerExists(number));
}

} // namespace

// The layers take their features' texts from one block: each comes back exactly as a value made from
// the text would be, whatever it holds; a lone surrogate, which JSON cannot carry, still comes back.
TEST(JsonTextBlock, EveryTextComesBackAsAValueMadeFromIt)
{
    // The samples cover empty text, characters that JSON must escape, control characters, letters
    // beyond ASCII, a character that takes two UTF-16 units, and a long text.
    const QList<QString> ordinary{QString(),
                                  "P-12",
                                  "quote \" and backslash \\ and slash /",
                                  QString("tab\tnew line\n") + QChar(1) + QChar(0x1f),
                                  "Caf\u00e9 \u2013 \u65e5\u672c",
                                  QString::fromUtf8("\xf0\x9f\x9a\x97 car"),
                                  QString(200, QChar('x'))};
    QList<QString> lone = ordinary;
    // The unpaired surrogate shares a block with the ordinary texts, so they too must come back
    // unchanged when it is present.
    lone.append(QString("a") + QChar(0xd800) + "b");
    for (const auto& texts : {ordinary, lone}) {
        JsonTextBlock block;
        block.reserve(texts.size());
        for (const QString& text : texts)
            block.add(text);
        // Texts are read only after finish(), and their index is the order in which they were
        // added.
        block.finish();
        for (qsizetype i = 0; i < texts.size(); ++i)
            EXPECT_EQ(block.at(i), QJsonValue(texts[i])) << i;
    }
}
