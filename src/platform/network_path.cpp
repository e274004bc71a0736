/*
 * Answers questions about a network path and turns it into text for logs and messages. describe()
 * joins the words that the three static functions give for the status, the reason and each
 * interface's kind; nothing here changes the path.
 */
#include "platform/network_path.h"

#include <QStringList>

namespace platform {

// Looks at the whole list, not just the preferred interface, and is false when it is empty. An
// unsatisfied path may still list loopback, so true does not mean that traffic can leave the
// device.
bool NetworkPath::usesInterfaceKind(NetworkInterfaceKind kind) const
{
    return std::any_of(interfaces.cbegin(), interfaces.cend(),
                       [kind](const NetworkInterface& i) { return i.kind == kind; });
}

QString NetworkPath::describe() const
{
    QString text = statusName(status);
    // Only this status carries a reason. With loopback alone the whole text is "unsatisfied
    // (notAvailable) via lo (loopback)".
    if (status == NetworkPathStatus::Unsatisfied)
        text += QStringLiteral(" (") + reasonName(unsatisfiedReason) + QLatin1Char(')');
    if (!interfaces.isEmpty()) {
        QStringList parts;
        for (const NetworkInterface& i : interfaces)
            parts.append(i.name + QStringLiteral(" (") + kindName(i.kind) + QLatin1Char(')'));
        text += QStringLiteral(" via ") + parts.join(QStringLiteral(", "));
    }
    return text;
}

QString NetworkPath::statusName(NetworkPathStatus status)
{
    // Without a default label a compiler can warn when a new enumerator has no word here; a value
    // outside the enum gives an empty string.
    switch (status) {
    case NetworkPathStatus::Satisfied:
        return QStringLiteral("satisfied");
    case NetworkPathStatus::Unsatisfied:
        return QStringLiteral("unsatisfied");
    case NetworkPathStatus::RequiresConnection:
        return QStringLiteral("requiresConnection");
    }
    return {};
}

QString NetworkPath::reasonName(NetworkUnsatisfiedReason reason)
{
    switch (reason) {
    case NetworkUnsatisfiedReason::None:
        return QStringLiteral("none");
    case NetworkUnsatisfiedReason::NotAvailable:
        return QStringLiteral("notAvailable");
    case NetworkUnsatisfiedReason::CellularDenied:
        return QStringLiteral("cellularDenied");
    case NetworkUnsatisfiedReason::WifiDenied:
        return QStringLiteral("wifiDenied");
    case NetworkUnsatisfiedReason::LocalNetworkDenied:
        return QStringLiteral("localNetworkDenied");
    }
    return {};
}

QString NetworkPath::kindName(NetworkInterfaceKind kind)
{
    switch (kind) {
    case NetworkInterfaceKind::Wifi:
        return QStringLiteral("wifi");
    case NetworkInterfaceKind::Cellular:
        return QStringLiteral("cellular");
    case NetworkInterfaceKind::Loopback:
        return QStringLiteral("loopback");
    case NetworkInterfaceKind::Wired:
        return QStringLiteral("wired");
    case NetworkInterfaceKind::Other:
        return QStringLiteral("other");
    }
    return {};
}

} // namespace platform
