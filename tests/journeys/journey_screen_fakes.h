/*
 * Gives screen tests recording analytics, switchable feature flags and ready-made places. The
 * analytics class keeps what it is told in public lists that a test reads directly, and it can
 * pass Firebase events on to an app-measurement provider. The feature flags answer with constants
 * apart from turn-by-turn, which a test sets through a field.
 */
#pragma once

#include "backend/analytics_use_case.h"
#include "backend/app_measurement_client.h"
#include "backend/features_configuration.h"
#include "model/destination_result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace journeys_test {

// Records every event and state the screens report, by name.
class ScreenAnalytics final : public backend::AnalyticsUseCase {
public:
    QStringList facebookEvents;
    QList<std::pair<QString, std::optional<Parameters>>> events;
    QStringList states;

    void trackEvent(backend::AnalyticsConstants::FacebookEvent event) override
    {
        facebookEvents.append(backend::AnalyticsConstants::rawValue(event));
    }
    void trackEvent(backend::AnalyticsConstants::FirebaseEvent event,
                    const std::optional<Parameters>& p) override
    {
        events.append({backend::AnalyticsConstants::rawValue(event), p});
        // Recorded first and then forwarded with the same parameters. With no provider set, the
        // event stays in the list only.
        if (appMeasurement)
            appMeasurement->track(event, p);
    }
    // Also hears the app-measurement events, when given.
    backend::FirebaseProviding* appMeasurement = nullptr;
    // Keeps the name and drops the state data, so tests cannot check that data here.
    void trackState(const QString& name, const std::optional<StateData>&) override { states.append(name); }
    void trackScreen(backend::AnalyticsConstants::ScreenName) override {}

    // Rebuilt on each call, in report order, with repeats kept and parameters left out.
    QStringList eventNames() const
    {
        QStringList names;
        for (const auto& e : events)
            names.append(e.first);
        return names;
    }
};

class FakeFeatures final : public backend::FeaturesConfiguration {
public:
    bool turnByTurnOn = false;
    bool isParkingEnabled() const override { return false; }
    bool isTurnByTurnEnabled() const override { return turnByTurnOn; }
    bool isFavouritesEnabled() const override { return false; }
    bool isOffersAndDiscountsEnabled() const override { return false; }
    // Stays empty even when turnByTurnOn is true, so the feature can be on without launch
    // settings.
    std::optional<model::LaunchConfiguration::TurnByTurn> turnByTurn() const override { return std::nullopt; }
};

// The name serves as both the first and the third argument of the result. The default coordinates
// suit tests that do not care where the place is.
inline std::shared_ptr<const model::LocationSearchResult> namedPlace(const QString& name,
                                                                     const std::optional<QString>& address,
                                                                     double latitude = -37.8,
                                                                     double longitude = 144.9)
{
    return std::make_shared<model::DestinationResult>(name, model::Geometry::point(latitude, longitude), name,
                                                      address, std::nullopt);
}

} // namespace journeys_test
