#pragma once

#include "backend/backend_error.h"
#include "model/launch_configuration.h"
#include "rx/publisher.h"

namespace backend {

// What the launch-configuration store needs of the backend.
class LaunchConfigurationDataSource {
public:
    virtual ~LaunchConfigurationDataSource() = default;
    virtual rx::Publisher<model::LaunchConfiguration, BackendError> fetchLaunchConfiguration() = 0;
};

} // namespace backend
