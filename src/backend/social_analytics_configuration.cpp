/*
 * Builds the social-network settings from one app id; the default constructor delegates with the
 * build's id, so both share the empty-id check. Id 123 gives scheme fb123.
 */
#include "backend/social_analytics_configuration.h"

#include "platform/console.h"
#include "platform/environment_secrets.h"

namespace backend {

FacebookConfigurationClient::FacebookConfigurationClient()
    : FacebookConfigurationClient(QString(EnvironmentSecrets::FacebookAppID))
{
}

FacebookConfigurationClient::FacebookConfigurationClient(const QString& appId)
    : appID(appId)
    , appName(QStringLiteral("lumra"))
    , urlScheme(QStringLiteral("fb") + appId)
{
    if (appId.isEmpty())
        platform::Console::print(missingAppIdMessage);
}

} // namespace backend
