/*
 * Checks the pictures, identifiers and titles that dropped pins, favourite pins and favourite
 * markers carry. The markers are built straight from coordinates or a FavouritePlace, with no map
 * engine or store. What they would draw is read back through pointAnnotation(), in most checks as
 * the image's name, because a name shows which picture was chosen without comparing pixels.
 */
#include "map/favourite_item_annotation.h"
#include "map/favourite_pin_on_map_annotation.h"
#include "map/pin_image_for_favourite_type.h"
#include "map_test_support.h"

using namespace map;
using model::LocationType;

namespace {

QString pictureName(const BasePointAnnotation& marker)
{
    return marker.pointAnnotation().image ? marker.pointAnnotation().image->name : QStringLiteral("<none>");
}

TEST(DroppedPin, ReportsItsPositionUntilItIsNamed)
{
    PinOnMapAnnotation pin({-37.8, 145.0});
    EXPECT_EQ(pin.reuseIdentifier(), "-37.8,145.0");
    EXPECT_EQ(pin.pointAnnotation().iconAnchor, mapkit::IconAnchor::Bottom);
    EXPECT_EQ(pictureName(pin), "location");
    // Whole degrees keep one decimal in the identifier: {-38, 145} gives "-38.0,145.0", not
    // "-38,145".
    PinOnMapAnnotation whole({-38, 145});
    EXPECT_EQ(whole.reuseIdentifier(), "-38.0,145.0");
    pin.setPointId("place-9");
    EXPECT_EQ(pin.reuseIdentifier(), "place-9");
    EXPECT_NE(pin.pointAnnotation().id(), whole.pointAnnotation().id());
}

TEST(DroppedPin, APlaceKindPicksThePicture)
{
    const struct {
        LocationType type;
        const char* name;
        bool trainStation;
    } cases[] = {{LocationType::location, "location", false},
                 {LocationType::airport, "airport", false},
                 {LocationType::station, "station", true},
                 {LocationType::transit_hub, "transit_hub", true}};
    // The plain pin's pixels are the reference for the loop. An airport has its own picture name
    // but must draw these same pixels, while station and transit_hub must differ in both name and
    // pixels.
    const QImage pin = PinOnMapAnnotation({0, 0}).pointAnnotation().image->image;
    for (const auto& c : cases) {
        PinOnMapAnnotation marker({0, 0});
        marker.setLocationType(c.type);
        EXPECT_EQ(pictureName(marker), c.name);
        EXPECT_EQ(marker.pointAnnotation().image->image == pin, !c.trainStation) << c.name;
    }
}

TEST(FavouritePin, ShowsItsKindWhileFavouritedAndThePlainPinOtherwise)
{
    const FavouritePlace work{"w-1",  "Office", QStringLiteral("1 Collins St"),
                              -37.81, 144.97,   FavouriteType::work};
    const auto favourite = FavouritePinOnMapAnnotation::create(work, false);
    EXPECT_EQ(pictureName(*favourite), "fav_pin_work_ic_highlighted");
    EXPECT_EQ(favourite->pointId(), "w-1");
    EXPECT_EQ(favourite->address(), "1 Collins St");
    favourite->setLocationType(LocationType::station); // the favourite picture stays
    EXPECT_EQ(pictureName(*favourite), "fav_pin_work_ic_highlighted");

    // With true as the second argument the same work place starts as the plain pin, and the
    // location type picks the picture again, so the name goes from "location" to "station".
    const auto former = FavouritePinOnMapAnnotation::create(work, true);
    EXPECT_EQ(pictureName(*former), "location");
    former->setLocationType(LocationType::station);
    EXPECT_EQ(pictureName(*former), "station");
}

TEST(FavouriteMarkers, TakeTheirKindsPinAndTitle)
{
    const FavouritePlace home{"h", "Home", std::nullopt, -37.9, 145.1, FavouriteType::home};
    const auto marker = FavouriteItemAnnotation::create(home);
    EXPECT_EQ(marker->pointId(), "h");
    // The place was built with std::nullopt as its address, which reads back as an empty string.
    EXPECT_EQ(marker->address(), "");
    EXPECT_TRUE(marker->favourited());
    EXPECT_EQ(marker->locationType(), LocationType::location);
    EXPECT_TRUE(pictureName(*marker).startsWith("FavouriteItemAnnotationIndentifier_"));

    // Public transport shares the other kind's pin and title; one kind shares one name.
    FavouritePlace transport = home;
    transport.type = FavouriteType::public_transport;
    FavouritePlace other = home;
    other.type = FavouriteType::other;
    EXPECT_EQ(pictureName(*FavouriteItemAnnotation::create(transport)),
              pictureName(*FavouriteItemAnnotation::create(other)));
    EXPECT_NE(pictureName(*marker), pictureName(*FavouriteItemAnnotation::create(other)));
    // A shared picture does not mean a shared identity: two markers made from the same place still
    // have different annotation ids.
    EXPECT_NE(marker->pointAnnotation().id(), FavouriteItemAnnotation::create(home)->pointAnnotation().id());

    EXPECT_EQ(pinImageForFavouriteType(FavouriteType::public_transport).name,
              "fav_pin_custom_address_ic_highlighted");
    EXPECT_EQ(pinImageForFavouriteType(FavouriteType::education).name, "fav_pin_school_ic_highlighted");
}

} // namespace
