#pragma once

#include "rx/current_value_subject.h"
#include "rx/publisher.h"

#include <optional>

namespace kit {

// Whether the network is usable: none until the first report, then true or false. The kit's banner
// reads it; the backend's reachability service provides it, through the adapter the composition root
// makes and hands on. Delivery may come on any turn.
class NetworkAvailability {
public:
    virtual ~NetworkAvailability() = default;

    virtual std::optional<bool> isNetworkAvailable() const = 0;
    // The current value at once, then every change.
    virtual rx::Publisher<std::optional<bool>> isNetworkAvailablePublisher() const = 0;
};

// A provider whose value is set by its owner: an adapter's backing store, or a test's network.
class NetworkAvailabilitySubject : public NetworkAvailability {
public:
    std::optional<bool> isNetworkAvailable() const override { return m_value.value(); }
    rx::Publisher<std::optional<bool>> isNetworkAvailablePublisher() const override
    {
        return m_value.publisher();
    }
    void set(std::optional<bool> available) { m_value.send(available); }

private:
    rx::CurrentValueSubject<std::optional<bool>> m_value{std::nullopt};
};

} // namespace kit
