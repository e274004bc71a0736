#pragma once

#include "map/poi_parking_annotation.h"
#include "map/point_of_interest_annotation.h"
#include "model/location_search_result.h"
#include "support/place_at.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace maptest {

inline QByteArray readFixture(const QString& relativePath)
{
    QFile file(QStringLiteral(LUMRA_FIXTURES_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << relativePath.toStdString();
        return {};
    }
    return file.readAll();
}

// What the map makes of an answer's bytes: the backend parses them, and the reader reads the parsed
// answer or reports the one that did not parse, as the store has it do.
inline QList<map::PointOfInterestAnnotationPtr> readStops(QByteArrayView body)
{
    const auto answer = model::StopsAnswer::parse(body);
    return answer ? map::PointOfInterestAnnotation::pointAnnotationsFromData(*answer)
                  : map::PointOfInterestAnnotation::unreadableAnswer(answer.error());
}
inline QList<map::POIParkingAnnotationPtr> readParking(QByteArrayView body,
                                                       const QList<QPointF>& visiblePolygon,
                                                       const QDateTime& startDate, const QDateTime& endDate)
{
    const auto answer = model::ParkingAnswer::parse(body);
    // A stay that starts now.
    return answer ? map::POIParkingAnnotation::pOIParkingFromData(*answer, visiblePolygon, startDate, endDate,
                                                                  startDate)
                  : map::POIParkingAnnotation::unreadableAnswer(answer.error());
}

// A chosen place.
inline std::shared_ptr<const model::LocationSearchResult> place(const QString& id, double latitude,
                                                                double longitude)
{
    return testsupport::placeAt(id, latitude, longitude);
}

} // namespace maptest

#include "map/favourites_source.h"

namespace maptest {

// Favourites as the favourites store would give them.
class Favourites final : public map::FavouritesSource {
public:
    QList<map::FavouritePlace> places;
    QList<model::PointOfInterest> stops;

    QList<map::FavouritePlace> favouriteItems() const override { return places; }
    QList<model::PointOfInterest> favouritePOIItems() const override { return stops; }
};

inline model::PointOfInterest favouriteStop(const QString& id, model::PointOfInterestType type)
{
    model::PointOfInterest stop;
    stop.id = id;
    stop.type = type;
    return stop;
}

} // namespace maptest

#include "backend/launch_configuration_data_source.h"
#include "rx/just.h"

namespace maptest {

// The launch configuration's service: answers at once, with parking on.
class LaunchConfigurationWithParking final : public backend::LaunchConfigurationDataSource {
public:
    rx::Publisher<model::LaunchConfiguration, backend::BackendError> fetchLaunchConfiguration() override
    {
        model::LaunchConfiguration configuration;
        configuration.ios.minVersion = QStringLiteral("1.0");
        configuration.features = model::LaunchConfiguration::Feature{};
        configuration.features->parking = model::LaunchConfiguration::Parking{};
        if (turnByTurn)
            configuration.features->turnByTurn = model::LaunchConfiguration::TurnByTurn{};
        return rx::Just<model::LaunchConfiguration, backend::BackendError>(configuration);
    }
    // Guidance switched on in the next answer.
    bool turnByTurn = false;
};

} // namespace maptest
