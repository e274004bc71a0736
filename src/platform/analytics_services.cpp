/*
 * Gives each marketing extension a fixed text name.
 */
#include "platform/analytics_services.h"

namespace platform {

QString MarketingAnalytics::extensionName(Extension extension)
{
    // There is no default case, so a compiler that checks enum switches can point out a newly
    // added extension.
    switch (extension) {
    case Extension::Personalisation:
        return QStringLiteral("personalisation");
    case Extension::Assurance:
        return QStringLiteral("assurance");
    case Extension::Analytics:
        return QStringLiteral("analytics");
    case Extension::VisitorIdentity:
        return QStringLiteral("visitorIdentity");
    case Extension::Lifecycle:
        return QStringLiteral("lifecycle");
    case Extension::Signals:
        return QStringLiteral("signals");
    case Extension::UserProfile:
        return QStringLiteral("userProfile");
    }
    // Reached only by a value outside the listed extensions, which gets an empty name.
    return {};
}

} // namespace platform
