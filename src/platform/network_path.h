#pragma once

#include <QList>
#include <QString>

namespace platform {

enum class NetworkPathStatus { Satisfied, Unsatisfied, RequiresConnection };

// Why a path is unsatisfied; None for the other statuses.
enum class NetworkUnsatisfiedReason { None, NotAvailable, CellularDenied, WifiDenied, LocalNetworkDenied };

enum class NetworkInterfaceKind { Wifi, Cellular, Loopback, Wired, Other };

struct NetworkInterface {
    QString name;
    NetworkInterfaceKind kind = NetworkInterfaceKind::Other;

    friend bool operator==(const NetworkInterface&, const NetworkInterface&) = default;
};

// The device's network path as the monitor sees it: whether traffic can leave the device, and over
// which interfaces, the preferred one first.
struct NetworkPath {
    NetworkPathStatus status = NetworkPathStatus::Unsatisfied;
    NetworkUnsatisfiedReason unsatisfiedReason = NetworkUnsatisfiedReason::NotAvailable;
    QList<NetworkInterface> interfaces;

    bool usesInterfaceKind(NetworkInterfaceKind kind) const;
    // For console lines and failure messages: "satisfied via eth0 (wired)", "unsatisfied (notAvailable)".
    QString describe() const;

    static QString statusName(NetworkPathStatus status);
    static QString reasonName(NetworkUnsatisfiedReason reason);
    static QString kindName(NetworkInterfaceKind kind);

    friend bool operator==(const NetworkPath&, const NetworkPath&) = default;
};

} // namespace platform
