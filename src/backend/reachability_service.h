#pragma once

#include "backend/network_type.h"
#include "platform/network_path.h"
#include "platform/reachability.h"
#include "rx/cancellable.h"
#include "rx/store_property.h"

#include <QObject>

#include <memory>
#include <optional>

namespace backend {

// Follows the device's network path: whether the network is usable and over which kind of interface.
// Every reported path is published again, repeated values included. All three fields stay absent until
// the first path arrives. The UI kit's banner reads isNetworkAvailable through its own adapter.
class ReachabilityService : public QObject, public rx::ObservableObject {
    Q_OBJECT
public:
    using OptionalPath = std::optional<platform::NetworkPath>;
    using OptionalBool = std::optional<bool>;
    using OptionalNetworkType = std::optional<NetworkType>;

    RX_PUBLISHED(OptionalPath, reachabilityInfos, setReachabilityInfos)
    RX_PUBLISHED(OptionalBool, isNetworkAvailable, setIsNetworkAvailable)
    RX_PUBLISHED(OptionalNetworkType, typeOfCurrentConnection, setTypeOfCurrentConnection)

public:
    // Starts watching at once; the watch ends with the service.
    explicit ReachabilityService(std::shared_ptr<platform::Reachability> monitor, QObject* parent = nullptr);
    ~ReachabilityService() override;

private:
    void pathDidUpdate(const platform::NetworkPath& path);

    std::shared_ptr<platform::Reachability> m_monitor;
    rx::Cancellable m_watch;
};

} // namespace backend
