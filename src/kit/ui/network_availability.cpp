#include "kit/ui/network_availability.h"

namespace kit {

namespace {
NetworkAvailability* g_installed = nullptr;
}

NetworkAvailability& NetworkAvailability::shared()
{
    if (g_installed)
        return *g_installed;
    // Never reports: the network is "not yet known" until the app installs its reachability.
    static NetworkAvailabilitySubject unknown;
    return unknown;
}

void NetworkAvailability::setShared(NetworkAvailability* provider)
{
    g_installed = provider;
}

} // namespace kit
