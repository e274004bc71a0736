#pragma once

#include "backend/features_configuration.h"
#include "backend/poi_query_tolerance_configuration.h"
#include "backend/zoom_level_configuration.h"
#include "rx/publisher.h"

#include <concepts>

namespace backend {
class AnalyticsUseCase;
} // namespace backend

namespace kit {
class LumraAlert;
class ModalPresenter;
} // namespace kit

namespace platform {
class Clock;
class UserDefaults;
} // namespace platform

namespace map {

// The launch configuration's map values: one object that is all three (the launch-configuration store),
// or three fakes in tests.
struct MapStoreConfiguration {
    template <class C>
    requires std::derived_from<C, backend::FeaturesConfiguration> &&
        std::derived_from<C, backend::POIQueryToleranceConfiguration> &&
        std::derived_from<C, backend::ZoomLevelConfiguration>
        MapStoreConfiguration(C& all)
        : features(all)
        , tolerance(all)
        , zoom(all)
    {
        // The launch-configuration store says when its values arrive; the filter chips follow it.
        if constexpr (requires { all.hasCompletedPublisher(); })
            completed = &all.hasCompletedPublisher();
    }
    MapStoreConfiguration(backend::FeaturesConfiguration& f, backend::POIQueryToleranceConfiguration& t,
                          backend::ZoomLevelConfiguration& z)
        : features(f)
        , tolerance(t)
        , zoom(z)
    {
    }
    backend::FeaturesConfiguration& features;
    backend::POIQueryToleranceConfiguration& tolerance;
    backend::ZoomLevelConfiguration& zoom;
    // Fires when the configuration arrives (replaying whether it has); null where it never changes.
    const rx::Publisher<bool>* completed = nullptr;
};

// What the views made over a map store (by QML, which hands them only the store) reach through it. All
// must outlive the store.
struct MapStoreViewServices {
    backend::AnalyticsUseCase& analytics;
    // Where the map's one-time hints are kept.
    platform::UserDefaults& defaults;
    kit::LumraAlert& alerts;
    kit::ModalPresenter& modals;
    // The device's clock.
    const platform::Clock& clock;
};

} // namespace map
