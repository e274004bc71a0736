/*
 * Tests the favourites from the backend's answer to the body sent back, and the drafts made from
 * places and existing favourites. An entry comes out as a place, as a public transport stop, or as
 * an unread entry that is only carried along. Most cases decode, write with toJsonArray and often
 * decode again, because a save must not lose or alter what another device stored. Console capture
 * shows which entries were passed over.
 */
#include "canonical.h"
#include "model/destination_result.h"
#include "model/favouritable.h"
#include "model/favourite_item.h"
#include "model/point_of_interest.h"
#include "platform/console_capture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace model;
using Kind = model::DecodingError::Kind;

namespace {

TEST(FavouritesAnswer, DecodesTheGoldenAnswer)
{
    const auto read = decodeFavouritableResults(canonical::readFixture("favourites/favourites.json"));
    ASSERT_TRUE(read.ok()) << read.error().description().toStdString();
    canonical::expectGolden(canonical::of(read.value()), "favourites/favourites.expected.json");
}

// A list with anything but objects in it reads as empty as a whole: in the case with a labelled
// object and a 3, the object is not checked for its missing members.
TEST(FavouritesAnswer, ShapesThatReadAsAnEmptyList)
{
    for (const char* bytes : {"", R"({"favourites": null})", R"({"other": []})", "[1, 2]",
                              R"([{"label": "x"}, 3])", R"({"favourites": "x"})", "[]"}) {
        SCOPED_TRACE(bytes);
        const auto read = decodeFavouritableResults(QByteArray(bytes));
        ASSERT_TRUE(read.ok()) << read.error().description().toStdString();
        EXPECT_TRUE(read->isEmpty());
    }
}

TEST(FavouritesAnswer, OneBadEntryFailsTheWholeAnswerAsBadData)
{
    // A readable first entry, so that the bad one beside it is reported at index 1 and shows that
    // the good one does not save the answer.
    const QByteArray place =
        R"({"label": "Home", "address": "", "coordinate": {"latitude": 1, "longitude": 2},
        "order": 1})";
    struct Case {
        const char* label;
        QByteArray bytes;
        const char* path;
    };
    // An entry without a usable stopId is read as a place, so the two stopId cases fail on the
    // address they lack, not on the stopId. Text that is no JSON gives badData here as well, with
    // no path.
    const Case cases[] = {
        {"not JSON", "favourites", ""},
        {"a numeric stopId reads as a place without coordinate",
         R"([{"label": "Central", "stopId": 123, "routes": [], "order": 1}])", "[0].address"},
        {"an empty stopId reads as a place", R"([{"label": "U", "stopId": "", "routes": [], "order": 1}])",
         "[0].address"},
        {"route without id", R"([{"label": "C", "stopId": "1", "routes": [{"name": "x"}], "order": 1}])",
         "[0].routes[0].id"},
        {"fractional order", "[" + place + R"(, {"label": "C", "stopId": "1", "routes": [], "order": 1.5}])",
         "[1].order"},
        {"address null", R"([{"label": "H", "address": null, "coordinate": {"latitude": 1, "longitude": 2},
            "order": 1}])",
         "[0].address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto read = decodeFavouritableResults(c.bytes);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().kind, Kind::badData);
        EXPECT_EQ(read.error().path, c.path);
    }
}

// As the map's readers pass over a feature without a readable position, not the whole answer; the
// entry is kept as it came.
TEST(FavouritesAnswer, APlaceWithoutANumberForItsPositionIsPassedOverAndTheRestRead)
{
    // The coordinate is inserted as raw JSON, so a case can give a wrong type, a null or a missing
    // member.
    const auto entry = [](const char* label, const char* coordinate) {
        return QByteArray(R"({"label": ")") + label + R"(", "address": "", "coordinate": )" + coordinate +
               R"(, "order": 1})";
    };
    const struct {
        const char* coordinate;
        const char* member;
    } cases[] = {
        {R"({"latitude": "NaN", "longitude": 144.9})", "latitude"},
        {R"({"latitude": -37.8, "longitude": "NaN"})", "longitude"},
        {R"({"latitude": null, "longitude": 144.9})", "latitude"},
        {R"({"longitude": 144.9})", "latitude"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coordinate);
        // The bad entry stands between a readable place and a stop, so the result shows that
        // reading goes on after it and that positions in the list are kept.
        const QByteArray bytes = "[" + entry("Home", R"({"latitude": 1, "longitude": 2})") + ", " +
                                 entry("Bad", c.coordinate) + R"(, {"label": "C", "stopId": "1", "routes": [],
                                 "order": 1}])";
        // The capture has to be in place before decoding, which is when the line about the
        // passed-over entry is written.
        platform::ConsoleCapture console;
        const auto read = decodeFavouritableResults(bytes);
        ASSERT_TRUE(read.ok()) << read.error().description().toStdString();
        ASSERT_EQ(read->size(), 3);
        EXPECT_EQ(std::get<FavouriteAddress>(read->at(0)).label, u"Home"_qs);
        // Not shown, but kept as it came, to be sent back.
        EXPECT_EQ(std::get<UnreadFavourite>(read->at(1)).entry,
                  QJsonDocument::fromJson(entry("Bad", c.coordinate)).object());
        EXPECT_EQ(std::get<FavouriteTransport>(read->at(2)).id, u"1"_qs);
        // The line names the entry's index in the answer and the member at fault, here
        // [1].coordinate.latitude or [1].coordinate.longitude.
        EXPECT_EQ(console.lines(),
                  QStringList{u"Passed over a favourite without a readable position: [1].coordinate."_qs +
                              QString::fromLatin1(c.member)});
    }
}

// A text that opens with a byte-order mark, in a member's name or its value, goes back with it, in an
// entry the app reads and in one it passes over: another device's entry is never changed by a save here.
TEST(FavouritesAnswer, ATextOpeningWithAByteOrderMarkIsWrittenBackWithIt)
{
    // These three bytes are the UTF-8 form of U+FEFF, the character the written members are looked
    // up with below.
    const QByteArray mark = "\xef\xbb\xbf";
    const QByteArray place = R"({"label": "Gym", "address": "", "type": "other", "order": 1, ")" + mark +
                             R"(note": ")" + mark + R"(gate 4", "coordinate": {"latitude": -37.8, "longitude": 144.9}})";
    // The marked label is a different member from the plain one, so the entry holds two. If the
    // mark were dropped on the way, both would have the same name and one would be lost. The
    // latitude of 91 is what gets the entry passed over.
    const QByteArray passedOver = R"({"label": "Office", "address": "", "type": "work", "order": 2, ")" + mark +
                                  R"(label": "x", "coordinate": {"latitude": 91, "longitude": 144.9}})";
    platform::ConsoleCapture console;
    const auto read = decodeFavouritableResults("[" + place + ", " + passedOver + "]");
    ASSERT_TRUE(read.ok()) << read.error().description().toStdString();
    ASSERT_EQ(read->size(), 2);
    EXPECT_TRUE(std::holds_alternative<UnreadFavourite>(read->at(1)));
    const QString bom(QChar(0xFEFF));
    const QJsonArray written = toJsonArray(read.value());
    EXPECT_EQ(written[0].toObject().value(bom + u"note"_qs), QJsonValue(bom + u"gate 4"_qs));
    EXPECT_EQ(written[1].toObject().value(bom + u"label"_qs), QJsonValue(u"x"_qs));
    // The plain label must still be "Office": the marked member may not take its place.
    EXPECT_EQ(written[1].toObject().value(u"label"_qs), QJsonValue(u"Office"_qs));
    // And it reads back the same.
    const auto again = decodeFavouritableResults(QJsonDocument(written).toJson());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(toJsonArray(again.value()), written);
}

// A member named twice is read by its first value, and goes back with that one alone: an entry passed
// over stays passed over after a save, and one read stays as it was read.
TEST(FavouritesAnswer, AMemberNamedTwiceGoesBackWithItsFirstValue)
{
    // In the first case 14963 is out of range for a longitude and 144.9614 is not. Were the second
    // value written back, an entry passed over now would turn into a readable place after one
    // save.
    const struct {
        const char* label;
        QByteArray entry;
        bool passedOver;
    } cases[] = {
        {"a longitude off the earth, then one on it",
         R"({"label": "Gym", "address": "", "order": 1, "coordinate": {"latitude": 1e-05, "longitude": 14963, "longitude": 144.9614}})",
         true},
        {"a label given twice",
         R"({"label": "Gym", "label": "Pool", "address": "", "type": "other", "order": 1, "coordinate": {"latitude": -37.8, "longitude": 144.9}})",
         false},
        {"a kind given twice",
         R"({"label": "Gym", "address": "", "type": "nowhere", "type": "home", "order": 1, "coordinate": {"latitude": -37.8, "longitude": 144.9}})",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        platform::ConsoleCapture console;
        const auto read = decodeFavouritableResults("[" + c.entry + "]");
        ASSERT_TRUE(read.ok()) << read.error().description().toStdString();
        ASSERT_EQ(read->size(), 1);
        EXPECT_EQ(std::holds_alternative<UnreadFavourite>(read->at(0)), c.passedOver);
        const QJsonArray written = toJsonArray(read.value());
        // The second round must sort the entry the same way and write the same array, so repeated
        // saves settle at once instead of changing the entry step by step.
        const auto again = decodeFavouritableResults(QJsonDocument(written).toJson());
        ASSERT_TRUE(again.ok());
        ASSERT_EQ(again->size(), 1);
        EXPECT_EQ(std::holds_alternative<UnreadFavourite>(again->at(0)), c.passedOver);
        EXPECT_EQ(toJsonArray(again.value()), written);
    }
    // The reader for kept text follows the same rule as the answer: the first of two values
    // counts.
    const auto kept = jsonAsRead(R"({"note": "first", "note": "second"})");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->toObject().value(u"note"_qs), QJsonValue(u"first"_qs));
}

// What this device keeps of the favourites as JSON text reads back as it was written: a byte-order mark
// opening a name or a value included, which QJsonDocument's reader would drop.
TEST(FavouritesAnswer, WhatTheDeviceKeepsReadsBackAsItWasWritten)
{
    const QString bom(QChar(0xFEFF));
    // The values cover marked texts as well as whole and fractional numbers, a boolean and a null,
    // inside a list, so the marks are checked at more than the top level.
    const QJsonObject kept{{bom + u"note"_qs, bom + u"gate 4"_qs},
                           {u"list"_qs, QJsonArray{bom + u"a"_qs, 1, 2.5, true, QJsonValue::Null}}};
    const auto back = jsonAsRead(QJsonDocument(kept).toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toObject(), kept);
    // Damaged text has to give no value instead of the part read so far; otherwise a cut-off file
    // would pass for a smaller but complete one.
    EXPECT_FALSE(jsonAsRead("{\"open\": ")) << "a damaged text reads as nothing";
}

// What the app cannot read or does not use of an entry is written back as it came: members it does
// not know at every level, a kind it does not know, and whole entries it passed over.
TEST(FavouritesAnswer, WhatTheAppDoesNotReadOrUseIsWrittenBackAsItCame)
{
    // These pieces are bare members without braces, so that each case can put its own members
    // beside them and close the object itself.
    const QByteArray place = R"("label": "Gym", "address": "1 Gym Lane", "order": 1)";
    const QByteArray at = R"("coordinate": {"latitude": -37.8, "longitude": 144.9})";
    const QByteArray stop = R"("label": "Central", "stopId": "19843", "order": 1)";
    // passedOver tells the two ways an entry is kept apart. Members the app does not know, or a
    // kind it does not know, leave the entry readable; a position that is missing, not a number or
    // out of range makes it an unread one. Either way the written object must equal the one that
    // came.
    const struct {
        const char* label;
        QByteArray entry;
        bool passedOver;
    } cases[] = {
        {"a note on a place", "{" + place + ", " + at + R"(, "type": "other", "note": "gate 4"})", false},
        {"the backend's own id", "{" + place + ", " + at + R"(, "type": "home", "id": "srv-7"})", false},
        {"a nested object", "{" + place + ", " + at + R"(, "type": "work", "meta": {"by": "web", "n": [1]}})",
         false},
        {"an altitude in the coordinate",
         "{" + place +
             R"(, "type": "other", "coordinate": {"latitude": -37.8, "longitude": 144.9, "altitude": 12}})",
         false},
        {"a kind the app does not know", "{" + place + ", " + at + R"(, "type": "gym"})", false},
        {"a kind that is not a text", "{" + place + ", " + at + R"(, "type": 7})", false},
        {"a null kind", "{" + place + ", " + at + R"(, "type": null})", false},
        {"a note on a stop", "{" + stop + R"(, "type": "public-transport", "routes": [], "note": "n"})",
         false},
        {"a route's own members",
         "{" + stop +
             R"(, "type": "public-transport", "routes": [{"id": "R1", "name": "Tram 1"}, {"id": "R2"}]})",
         false},
        {"a latitude as text",
         "{" + place + R"(, "type": "other", "coordinate": {"latitude": "NaN", "longitude": 144.9}})", true},
        {"a null latitude",
         "{" + place +
             R"(, "type": "other", "coordinate": {"latitude": null, "longitude": 144.9}, "note": "x"})",
         true},
        {"no longitude", "{" + place + R"(, "type": "other", "coordinate": {"latitude": -37.8}})", true},
        {"a latitude off the earth",
         "{" + place + R"(, "type": "other", "coordinate": {"latitude": 91, "longitude": 144.9}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A plain home entry goes first in each answer. It shows that writing adds no members of
        // the app's own to an entry that has none, and that the case under test does not affect
        // its neighbour.
        const QByteArray home = R"({"label": "Home", "address": "", "type": "home", "order": 1, )" + at + "}";
        platform::ConsoleCapture console;
        const auto read = decodeFavouritableResults("[" + home + ", " + c.entry + "]");
        ASSERT_TRUE(read.ok()) << read.error().description().toStdString();
        ASSERT_EQ(read->size(), 2);
        EXPECT_EQ(std::holds_alternative<UnreadFavourite>(read->at(1)), c.passedOver);
        // One line for an entry passed over and none for one that was read, so an unknown member
        // or kind is no reason for a message.
        EXPECT_EQ(console.lines().size(), c.passedOver ? 1 : 0);
        const QJsonArray written = toJsonArray(read.value());
        // Objects are compared by their members, so the order in which these were written plays no
        // part.
        EXPECT_EQ(written[1].toObject(), QJsonDocument::fromJson(c.entry).object());
        EXPECT_EQ(written[0].toObject(), QJsonDocument::fromJson(home).object()) << "nothing is added";
    }

    // A change the app makes goes over what came: the note stays with the renamed place, and a kind
    // it sets replaces the one it did not know.
    const auto read =
        decodeFavouritableResults("[{" + place + ", " + at + R"(, "type": "gym", "note": "gate 4"}])");
    ASSERT_TRUE(read.ok());
    FavouriteAddress gym = std::get<FavouriteAddress>(read->at(0));
    // An unknown kind shows as other in the app, while the text "gym" is still there for writing.
    EXPECT_EQ(gym.type, FavouriteType::other);
    gym.label = "Pool";
    EXPECT_EQ(gym.toJson().value("label"), "Pool");
    EXPECT_EQ(gym.toJson().value("note"), "gate 4");
    // The kind was not touched, so the text that came is written, not "other". Once type is set to
    // work just below, the app's value wins.
    EXPECT_EQ(gym.toJson().value("type"), "gym");
    gym.type = FavouriteType::work;
    EXPECT_EQ(gym.toJson().value("type"), "work");
    FavouriteTransport central;
    central.label = "Central";
    central.id = "19843";
    // The routes are in the reverse order of those in asRead. Matching by position would give the
    // name "Tram 1" to R2; matching by id keeps it with R1, which is now second.
    central.favouriteRoutes = {{"R2"}, {"R1"}};
    // Set by hand here, this holds the entry as it came, and toJson takes from it the members the
    // app has no field for.
    central.asRead =
        QJsonDocument::fromJson("{" + stop + R"(, "routes": [{"id": "R1", "name": "Tram 1"}, {"id": "R2"}]})")
            .object();
    EXPECT_EQ(central.toJson().value("routes"),
              (QJsonArray{QJsonObject{{"id", "R2"}}, QJsonObject{{"id", "R1"}, {"name", "Tram 1"}}}))
        << "a route's members go with it";
}

TEST(FavouritesAnswer, WrittenBodyReadsBack)
{
    // Builds both kinds from the app's own values instead of from an answer, so there is nothing
    // that came to fall back on: what reads back was written by toJson alone.
    FavouriteAddress home;
    home.label = "Home";
    home.type = FavouriteType::home;
    home.id = "place-7";
    home.address = "";
    // The last two numbers are speed and accuracy. They are set to 5 to show that they do not
    // survive the round trip: decoding sets speed to -1.
    home.coordinate = model::Coordinate{-37.8136, 144.9631, 5, 5};

    model::PointOfInterest stop;
    // The stop carries full routes with names and colours, while its compact favourite keeps no
    // more than their ids.
    stop.id = "19843";
    stop.name = "Flinders Street Station";
    stop.favouritedRoutes = {model::Route{"R-SB", "Sandringham", "F178AF", false},
                             model::Route{"R-FR", "Frankston", "028430", false}};

    // Through the PUT body and back: the place's id becomes its coordinate form.
    const QByteArray body = QJsonDocument(toJsonArray({home, stop.toCompactFavourite()})).toJson();
    const auto read = decodeFavouritableResults(body);
    ASSERT_TRUE(read.ok()) << read.error().description().toStdString();
    ASSERT_EQ(read->size(), 2);
    const auto& place = std::get<FavouriteAddress>(read->at(0));
    EXPECT_EQ(place.label, "Home");
    EXPECT_EQ(place.type, FavouriteType::home);
    EXPECT_EQ(place.address, "");
    // This holds although the speeds differ, 5 here and -1 after reading, because coordinates are
    // equal by position.
    EXPECT_EQ(place.coordinate, home.coordinate);
    EXPECT_EQ(place.coordinate.speed, -1);
    EXPECT_EQ(place.id, "-37.8136_144.9631");
    const auto& transport = std::get<FavouriteTransport>(read->at(1));
    EXPECT_EQ(transport.id, "19843");
    EXPECT_EQ(transport.type, FavouriteType::public_transport);
    // Only the ids return, in the order of the stop's favourited routes; that order is part of the
    // comparison.
    EXPECT_EQ(transport.favouriteRoutes, (QList<Stop>{{"R-SB"}, {"R-FR"}}));
}

// These ids identify a place by its position, so the same numbers must give the same text each
// time. A whole number keeps its ".0", as in -37 giving "-37.0", and a very small one takes the
// exponent form, 0.00001 giving "1e-05".
TEST(FavouritesAnswer, CoordinateIdsUseTheShortestRoundTripText)
{
    EXPECT_EQ(FavouriteAddress::coordinateId(-37.8136, 144.9631), "-37.8136_144.9631");
    EXPECT_EQ(FavouriteAddress::coordinateId(-37, 145), "-37.0_145.0");
    EXPECT_EQ(FavouriteAddress::coordinateId(0.00001, 0), "1e-05_0.0");
    EXPECT_EQ(FavouriteAddress::coordinateId(-0.0, -0.0), "0.0_0.0"); // the body writes -0 as 0
}

// Checked while compiling: if one of these types stops meeting Jsonable, the tests do not build.
static_assert(Jsonable<model::PointOfInterest> && Jsonable<model::Route> && Jsonable<model::Disruption> &&
              Jsonable<FavouriteAddress> && Jsonable<FavouriteTransport> && Jsonable<Stop>);

TEST(FavouriteItem, ADraftTakesThePlaceOrItsPositionWhenTheIdIsEmpty)
{
    // The second pass has no id, so the draft must form one from the point: -37.8136 and 144.9631
    // give "-37.8136_144.9631". With an id present, that id is kept even though it is not in this
    // form.
    for (const QString& id : {QStringLiteral("place-1"), QString()}) {
        const DestinationResult place(id, Geometry::point(-37.8136, 144.9631), "Cafe",
                                      QStringLiteral("1 Main St"), std::nullopt);
        const auto draft = FavouriteItem::draftItem(place, FavouriteType::work);
        EXPECT_EQ(draft.id(), id.isEmpty() ? QStringLiteral("-37.8136_144.9631") : id);
        EXPECT_EQ(draft.name(), "Cafe");
        EXPECT_EQ(draft.address(), "1 Main St");
        EXPECT_EQ(draft.type(), FavouriteType::work);
        EXPECT_EQ(draft.geometry(), Geometry::point(-37.8136, 144.9631));
    }
}

TEST(FavouriteItem, ADraftOfAFavouriteKeepsItsOriginNameAndAnyDraftHasAnAddress)
{
    // The name and the origin name differ on purpose, so the draft shows which of the two it took
    // for each. The missing address must come out as an empty one.
    const FavouriteItem gym("-37.8_144.9", "Gym", "Fitness First Collins St", std::nullopt, -37.8, 144.9,
                            FavouriteType::other);
    const auto fromFavourite = FavouriteItem::draftItem(gym, FavouriteType::work);
    EXPECT_EQ(fromFavourite.name(), "Gym");
    EXPECT_EQ(fromFavourite.originName(), "Fitness First Collins St");
    EXPECT_EQ(fromFavourite.address(), QString()); // present and empty

    const DestinationResult place("-37.8_144.9", Geometry::point(-37.8, 144.9), "Cafe", std::nullopt,
                                  std::nullopt);
    // A plain place has no origin name of its own, so its name, "Cafe", fills that part too.
    const auto fromPlace = FavouriteItem::draftItem(place, FavouriteType::home);
    EXPECT_EQ(fromPlace.originName(), "Cafe");
    EXPECT_EQ(fromPlace.address(), QString());
}

TEST(FavouriteItem, AnIdNotInTheCoordinateFormIsFlaggedOnTheConsoleButKept)
{
    platform::ConsoleCapture console;
    // "place-1" differs from the coordinate form "1.5_2.0". That is reported once and nothing
    // more: the draft still carries the id it was given.
    const DestinationResult place("place-1", Geometry::point(1.5, 2.0), "Cafe", std::nullopt, std::nullopt);
    const auto draft = FavouriteItem::draftItem(place, FavouriteType::home);
    EXPECT_EQ(draft.id(), "place-1");
    EXPECT_EQ(console.lines(), QStringList{"invalid initalization"});

    // Lines add up in the capture, so the first message has to go before the silence of the second
    // item can be checked.
    console.clear();
    // The id matches the latitude and longitude given, written with ".0" for the whole number, so
    // nothing is reported.
    const FavouriteItem home("1.5_2.0", "Home", "Home", "", 1.5, 2.0, FavouriteType::home);
    EXPECT_TRUE(console.lines().isEmpty());
}

} // namespace
