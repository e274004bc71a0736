#pragma once

#include "kit/ui/network_availability.h"

namespace backend {
class ReachabilityService;
}

namespace app {

// The backend's reachability as the banner reads it: every published value, repeated ones included.
// The service must outlive it.
class ReachabilityNetworkAvailability final : public kit::NetworkAvailability {
public:
    explicit ReachabilityNetworkAvailability(backend::ReachabilityService& service);

    std::optional<bool> isNetworkAvailable() const override;
    rx::Publisher<std::optional<bool>> isNetworkAvailablePublisher() const override;

private:
    backend::ReachabilityService& m_service;
};

} // namespace app
