/*
 * Turns each path the platform monitor reports into three published values and a console trace.
 * The constructor gives the monitor a callback, and every call that finds the service alive runs
 * pathDidUpdate, which reduces the path's status to a flag and its interface kinds to a single
 * connection type. The destructor cancels the watch.
 */
#include "backend/reachability_service.h"

#include "platform/console.h"

#include <QPointer>

namespace backend {

namespace {

void printStatus(const platform::NetworkPath& path)
{
    using platform::NetworkPathStatus;
    using platform::NetworkUnsatisfiedReason;
    switch (path.status) {
    case NetworkPathStatus::Satisfied:
        platform::Console::print("ReachabilityService: satisfied");
        return;
    case NetworkPathStatus::Unsatisfied:
        platform::Console::print("ReachabilityService: unsatisfied");
        switch (path.unsatisfiedReason) {
        case NetworkUnsatisfiedReason::NotAvailable:
            platform::Console::print("ReachabilityService: unsatisfiedReason: notAvailable");
            return;
        case NetworkUnsatisfiedReason::CellularDenied:
            platform::Console::print("ReachabilityService: unsatisfiedReason: cellularDenied");
            return;
        case NetworkUnsatisfiedReason::WifiDenied:
            platform::Console::print("ReachabilityService: unsatisfiedReason: wifiDenied");
            return;
        case NetworkUnsatisfiedReason::LocalNetworkDenied:
            platform::Console::print("ReachabilityService: unsatisfiedReason: localNetworkDenied");
            return;
        // None leaves the inner switch by break, so an unsatisfied path without a reason still
        // gets a second line, the default one.
        case NetworkUnsatisfiedReason::None:
            break;
        }
        platform::Console::print("ReachabilityService: unsatisfiedReason: default");
        return;
    case NetworkPathStatus::RequiresConnection:
        platform::Console::print("ReachabilityService: requiresConnection");
        return;
    }
    platform::Console::print("ReachabilityService: default");
}

// The first matching kind wins, so a path using both Wifi and Cellular gives wifi. A path that
// uses none of the five kinds gives nothing.
std::optional<NetworkType> connectionType(const platform::NetworkPath& path)
{
    using platform::NetworkInterfaceKind;
    if (path.usesInterfaceKind(NetworkInterfaceKind::Wifi))
        return NetworkType::wifi;
    if (path.usesInterfaceKind(NetworkInterfaceKind::Cellular))
        return NetworkType::cellular;
    if (path.usesInterfaceKind(NetworkInterfaceKind::Loopback))
        return NetworkType::loopBack;
    if (path.usesInterfaceKind(NetworkInterfaceKind::Wired))
        return NetworkType::wired;
    if (path.usesInterfaceKind(NetworkInterfaceKind::Other))
        return NetworkType::other;
    return std::nullopt;
}

} // namespace

ReachabilityService::ReachabilityService(std::shared_ptr<platform::Reachability> monitor, QObject* parent)
    : QObject(parent)
    , m_monitor(std::move(monitor))
{
    m_watch =
        m_monitor->monitor([weak = QPointer<ReachabilityService>(this)](const platform::NetworkPath& path) {
            // The QPointer reads as null once the service is gone, so a late call does nothing.
            if (weak)
                weak->pathDidUpdate(path);
        });
}

ReachabilityService::~ReachabilityService()
{
    m_watch.cancel();
}

void ReachabilityService::pathDidUpdate(const platform::NetworkPath& path)
{
    setReachabilityInfos(path);
    printStatus(path);
    setIsNetworkAvailable(path.status == platform::NetworkPathStatus::Satisfied);
    // A path without a known kind leaves the earlier type in place: after wifi, such an
    // unsatisfied path sets the flag to false while the type stays wifi.
    if (const auto type = connectionType(path))
        setTypeOfCurrentConnection(type);
}

} // namespace backend
