#pragma once

#include <QString>

namespace platform {

// The access token every map view created afterwards uses; empty means the map has no token.
class MapAccessToken {
public:
    static QString defaultToken();
    static void setDefaultToken(const QString& token);
    static bool hasToken() { return !defaultToken().isEmpty(); }
};

} // namespace platform
