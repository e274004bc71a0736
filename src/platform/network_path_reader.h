#pragma once

#include "platform/network_path.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace platform {

// Reads the network path of a Linux machine from its interface list (/sys/class/net) and its routing
// tables (/proc/net/route, /proc/net/ipv6_route). The path is satisfied when a default route leaves
// through an interface that is up; it then uses those interfaces, lowest route metric first.
// Otherwise it is unsatisfied (not available) and uses no interface, or only the loopback when that
// is all that is up.
class NetworkPathReader {
public:
    // What the interface directory says of one interface.
    struct InterfaceState {
        QString name;
        QString operState;     // "up", "down", "unknown", "dormant", ...
        unsigned flags = 0;    // the interface flags (IFF_UP is 0x1)
        int hardwareType = 0;  // ARPHRD_* (1 Ethernet, 772 loopback, 519 raw IP, 65534 none)
        QString deviceType;    // DEVTYPE of the uevent file: "wlan", "wwan", "bridge", ... or empty
        bool wireless = false; // has a "wireless" or "phy80211" entry

        friend bool operator==(const InterfaceState&, const InterfaceState&) = default;
    };

    struct DefaultRoute {
        QString interfaceName;
        quint32 metric = 0;

        friend bool operator==(const DefaultRoute&, const DefaultRoute&) = default;
    };

    explicit NetworkPathReader(QString interfaceDirectory = QStringLiteral("/sys/class/net"),
                               QString procNetDirectory = QStringLiteral("/proc/net"));

    NetworkPath read() const;
    QList<InterfaceState> readInterfaces() const;
    QList<DefaultRoute> readDefaultRoutes() const;

    // The default routes that are up in the text of /proc/net/route.
    static QList<DefaultRoute> parseIpv4Routes(QByteArrayView text);
    // The default routes that are up and not reject routes in the text of /proc/net/ipv6_route.
    static QList<DefaultRoute> parseIpv6Routes(QByteArrayView text);
    // "up" counts, and "unknown" (loopback, tunnels) when the interface is administratively up.
    static bool isUp(const InterfaceState& state);
    static NetworkInterfaceKind classify(const InterfaceState& state);
    static NetworkPath decide(const QList<InterfaceState>& interfaces, const QList<DefaultRoute>& routes);

private:
    QString m_interfaceDirectory;
    QString m_procNetDirectory;
};

} // namespace platform
