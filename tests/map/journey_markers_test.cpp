/*
 * Checks the factories that make the markers for a journey's ends and for a chosen place. Given no
 * place, create() returns nothing; otherwise the marker's pointAnnotation() holds the picture,
 * anchor and point to draw. The start's picture follows the appearance suffix, while the end's
 * follows the favourites passed in.
 */
#include "map/journey_route_annotation.h"
#include "map/search_destination_result_annotation.h"
#include "map_test_support.h"

using namespace map;
using PointType = JourneyRouteAnnotation::PointType;

namespace {

TEST(JourneyEnds, NoResultMakesNoMarker)
{
    const maptest::Favourites favourites;
    EXPECT_FALSE(JourneyRouteAnnotation::create(nullptr, PointType::from, "_dark", favourites));
    EXPECT_FALSE(JourneyRouteAnnotation::create(nullptr, PointType::to, "", favourites));
    EXPECT_FALSE(SearchDestinationResultAnnotation::create(nullptr));
}

TEST(JourneyEnds, TheStartRegistersItsPictureForTheAppearance)
{
    const maptest::Favourites favourites;
    const auto origin = maptest::place("o", -37.81, 144.96);
    // The empty suffix counts as an appearance too and gives plain "from". Checking that the image
    // is not null shows that a picture was found behind each name.
    for (const QString suffix : {"", "_light", "_dark"}) {
        const auto marker = JourneyRouteAnnotation::create(origin, PointType::from, suffix, favourites);
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->type(), PointType::from);
        ASSERT_TRUE(marker->pointAnnotation().image);
        EXPECT_EQ(marker->pointAnnotation().image->name, "from" + suffix);
        EXPECT_FALSE(marker->pointAnnotation().image->image.isNull());
        // The start is centred on its point, whereas the destination markers below stand on theirs
        // with the bottom edge.
        EXPECT_EQ(marker->pointAnnotation().iconAnchor, mapkit::IconAnchor::Center);
        EXPECT_EQ(marker->pointAnnotation().point, (mapkit::LatLng{-37.81, 144.96}));
    }
}

TEST(JourneyEnds, TheEndShowsAFavouritePlaceBeforeAFavouriteStopBeforeThePin)
{
    maptest::Favourites favourites;
    favourites.places = {FavouritePlace{"home-1", "Home", std::nullopt, -37.9, 145.0, FavouriteType::home},
                         FavouritePlace{"both", "Work", std::nullopt, -37.8, 144.9, FavouriteType::work}};
    // "both" is a favourite place and a favourite stop, which tests the precedence: the place's
    // picture has to win. "1071" is a stop only, and "elsewhere" is neither, so it gets the plain
    // pin.
    favourites.stops = {maptest::favouriteStop("both", model::PointOfInterestType::tram_stop),
                        maptest::favouriteStop("1071", model::PointOfInterestType::bus_stop)};
    const struct {
        const char* id;
        const char* picture;
    } cases[] = {
        {"both", "fav_pin_work_ic_highlighted"},
        {"1071", "bus_stop_selected_favourited"},
        {"elsewhere", "SearchDestinationResultAnnotationIndentifier"},
    };
    for (const auto& c : cases) {
        // The suffix is "_dark" here, yet none of the expected picture names carries it.
        const auto marker = JourneyRouteAnnotation::create(maptest::place(c.id, -37.8, 144.9), PointType::to,
                                                           "_dark", favourites);
        ASSERT_TRUE(marker);
        ASSERT_TRUE(marker->pointAnnotation().image);
        EXPECT_EQ(marker->pointAnnotation().image->name, c.picture);
        EXPECT_EQ(marker->pointAnnotation().iconImage, c.picture);
        EXPECT_EQ(marker->pointAnnotation().iconAnchor, mapkit::IconAnchor::Bottom);
    }
}

TEST(JourneyEnds, AChosenPlaceStandsOnTheDestinationPin)
{
    const auto marker = SearchDestinationResultAnnotation::create(maptest::place("p", -37.8, 144.97));
    ASSERT_TRUE(marker);
    ASSERT_TRUE(marker->pointAnnotation().image);
    EXPECT_EQ(marker->pointAnnotation().image->name, "SearchDestinationResultAnnotationIndentifier");
    EXPECT_EQ(marker->pointAnnotation().iconAnchor, mapkit::IconAnchor::Bottom);
    EXPECT_EQ(marker->pointAnnotation().point, (mapkit::LatLng{-37.8, 144.97}));
}

} // namespace
