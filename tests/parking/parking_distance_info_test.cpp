/*
 * Runs parking::makeParkingDistanceInfo over combinations of a chosen place, a known user position
 * and a selected car park, and checks the text, distance, cost and leg type it returns. Each row
 * builds its own annotation, or passes null when no car park is selected. A chosen place switches
 * the leg from driving to walking.
 */
#include "kit/localized_string.h"
#include "model/destination_result.h"
#include "parking/parking_distance_info.h"
#include "parking_fixture.h"

namespace {

TEST(ParkingDistanceLine, TheCarParksDistanceLine)
{
    const QString from = kit::LocalizedString::Shared::from() + " Place p";
    const QString moving = kit::LocalizedString::NewParking::moving_from_current_location();
    const auto estimate = [](std::optional<float> distance, double durationSec) {
        model::ETAModel eta(model::JourneyLegType::drive, QStringView(), durationSec);
        eta.distance = distance;
        return eta;
    };
    const model::ETAModel farAway = estimate(1500.0f, 600);
    const model::ETAModel noDistance = estimate(std::nullopt, 300);
    const auto chosenPlace = std::make_shared<const model::DestinationResult>(
        QStringLiteral("p"), model::Geometry::point(-37.81, 144.96), QStringLiteral("Place p"), std::nullopt,
        QString());
    struct Case {
        const char* name;
        bool place;
        bool position;
        bool carPark;
        std::optional<model::ETAModel> eta;
        float cost;
        QString text;
        double distance;
    };
    // A text is the distance, a space, then the phrase: 1500 m gives "1.5km " and the moving
    // phrase, while a missing distance leaves just the leading space and reports -1. When both a
    // place and a position are given, the place wins and the text starts from it. The bullet stays
    // even when no walking time follows.
    const QList<Case> cases{
        {"nothing known", false, false, false, {}, -1, " ", -1},
        {"driving from the user", false, true, true, farAway, 3.5f, "1.5km " + moving, 1500},
        {"walking from a place, an estimate without a distance", true, true, true, noDistance, -1,
         " " + from + " \u2022 " + noDistance.etaText(model::JourneyLegType::walk), -1},
        {"a car park without an estimate near a place",
         true,
         false,
         true,
         {},
         4.5f,
         " " + from + " \u2022 ",
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map::POIParkingAnnotationPtr selected;
        if (c.carPark) {
            selected = std::make_shared<map::POIParkingAnnotation>(model::POIParkingType::off_street,
                                                                   QStringLiteral("off_street_9"));
            selected->cost = c.cost;
            selected->eta = c.eta;
        }
        const auto info = parking::makeParkingDistanceInfo(c.place ? chosenPlace : nullptr, selected, c.position);
        EXPECT_EQ(info.text, c.text);
        EXPECT_EQ(info.nearbyDestination, c.place);
        EXPECT_EQ(info.transportType, c.place ? model::JourneyLegType::walk : model::JourneyLegType::drive);
        EXPECT_DOUBLE_EQ(info.distance, c.distance);
        // Without a car park there is no cost to copy, so -1 is expected.
        EXPECT_FLOAT_EQ(info.cost, c.carPark ? c.cost : -1.0f);
    }
}

} // namespace
