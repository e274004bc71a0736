/*
 * Forwards both reads to the service and keeps no copy of the value, so the two answer from the
 * same source. An empty optional passes through as it is: callers must handle it besides true and
 * false.
 */
#include "app/reachability_network_availability.h"

#include "backend/reachability_service.h"

namespace app {

ReachabilityNetworkAvailability::ReachabilityNetworkAvailability(backend::ReachabilityService& service)
    : m_service(service)
{
}

std::optional<bool> ReachabilityNetworkAvailability::isNetworkAvailable() const
{
    return m_service.isNetworkAvailable();
}

rx::Publisher<std::optional<bool>> ReachabilityNetworkAvailability::isNetworkAvailablePublisher() const
{
    return m_service.isNetworkAvailablePublisher();
}

} // namespace app
