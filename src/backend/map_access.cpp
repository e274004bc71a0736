/*
 * Checks the map access token, the build's own or one passed in, and prints a console line when it
 * is empty.
 */
#include "backend/map_access.h"

#include "platform/console.h"
#include "platform/environment_secrets.h"

namespace backend {

void MapboxManager::initialise()
{
    initialise(QString(EnvironmentSecrets::MapboxAccessToken));
}

void MapboxManager::initialise(const QString& accessToken)
{
    if (accessToken.isEmpty()) {
        platform::Console::print(missingTokenMessage);
    }
}

} // namespace backend
