#pragma once

#include <QString>

namespace backend {

// Hands the map layer its access token at launch.
class MapboxManager {
public:
    MapboxManager() = delete;

    // With the build's token.
    static void initialise();
    // An empty token writes a console line; the bundled styles draw without one.
    static void initialise(const QString& accessToken);

    static constexpr const char* missingTokenMessage =
        "No Mapbox Access Token Found In Environment Variables";
};

} // namespace backend
