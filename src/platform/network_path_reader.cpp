/*
 * Works out the network path from the text files Linux keeps on interfaces and routes, found in
 * the two directories given to the constructor. read() gathers the state of each interface and the
 * IPv4 and IPv6 default routes, then decide() combines them without touching any file. A route
 * counts only while its interface is up, and route metrics set the order of the interfaces. A file
 * that cannot be opened reads as empty, so missing data means fewer interfaces or routes, not an
 * error.
 */
#include "platform/network_path_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

constexpr unsigned kInterfaceUp = 0x1;   // IFF_UP
constexpr unsigned kRouteUp = 0x1;       // RTF_UP
constexpr unsigned kRouteReject = 0x200; // RTF_REJECT
constexpr int kHardwareEthernet = 1;     // ARPHRD_ETHER
constexpr int kHardwareRawIp = 519;      // ARPHRD_RAWIP, used by mobile-broadband modems
constexpr int kHardwareLoopback = 772;   // ARPHRD_LOOPBACK

QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Files under /sys and /proc report no size; read until the end.
    return file.readAll();
}

// The fields are views into the line, so its text must outlive them. A run of blanks is one
// separator, which lets padded columns keep their index.
QList<QByteArrayView> fieldsOf(QByteArrayView line)
{
    QList<QByteArrayView> fields;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            fields.append(line.sliced(start, i - start));
    }
    return fields;
}

// The lines are views into the text. A final newline adds no empty line: for "a\nb\n" start moves
// 0, 2, 4 and stops at the size, 4.
QList<QByteArrayView> linesOf(QByteArrayView text)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        lines.append(text.sliced(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The check for empty is needed because all_of is true for an empty range.
bool allZero(QByteArrayView hex)
{
    return !hex.isEmpty() && std::all_of(hex.begin(), hex.end(), [](char c) { return c == '0'; });
}

// Text that is no hexadecimal number, or exceeds 32 bits, gives nullopt, so callers can tell it
// from a real 0.
std::optional<quint32> hexNumber(QByteArrayView text)
{
    bool ok = false;
    const quint32 n = text.toByteArray().toUInt(&ok, 16);
    return ok ? std::optional(n) : std::nullopt;
}

} // namespace

NetworkPathReader::NetworkPathReader(QString interfaceDirectory, QString procNetDirectory)
    : m_interfaceDirectory(std::move(interfaceDirectory))
    , m_procNetDirectory(std::move(procNetDirectory))
{
}

// The files are read one after another, so an interface may vanish in between; decide() ignores a
// route whose interface is not in the list.
NetworkPath NetworkPathReader::read() const
{
    return decide(readInterfaces(), readDefaultRoutes());
}

QList<NetworkPathReader::InterfaceState> NetworkPathReader::readInterfaces() const
{
    QList<InterfaceState> states;
    const QDir directory(m_interfaceDirectory);
    const QStringList names =
        directory.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const QString base = directory.filePath(name) + QLatin1Char('/');
        InterfaceState state;
        state.name = name;
        state.operState = QString::fromLatin1(readSmallFile(base + QStringLiteral("operstate")).trimmed());
        bool ok = false;
        const QByteArray flags = readSmallFile(base + QStringLiteral("flags")).trimmed();
        // Base 0 takes the base from the prefix: "0x1003" becomes 4099, with the up bit set.
        // Unreadable text gives 0, so the interface does not count as flagged up.
        state.flags = flags.toUInt(&ok, 0);
        state.hardwareType = readSmallFile(base + QStringLiteral("type")).trimmed().toInt();
        for (const QByteArray& line : readSmallFile(base + QStringLiteral("uevent")).split('\n')) {
            if (line.startsWith("DEVTYPE="))
                state.deviceType = QString::fromLatin1(line.mid(8).trimmed());
        }
        state.wireless = QFileInfo::exists(base + QStringLiteral("wireless")) ||
                         QFileInfo::exists(base + QStringLiteral("phy80211"));
        states.append(state);
    }
    return states;
}

QList<NetworkPathReader::DefaultRoute> NetworkPathReader::readDefaultRoutes() const
{
    const QDir directory(m_procNetDirectory);
    // IPv4 routes go first, and the stable sort in decide() keeps them ahead of IPv6 routes with
    // an equal metric.
    QList<DefaultRoute> routes = parseIpv4Routes(readSmallFile(directory.filePath(QStringLiteral("route"))));
    routes.append(parseIpv6Routes(readSmallFile(directory.filePath(QStringLiteral("ipv6_route")))));
    return routes;
}

QList<NetworkPathReader::DefaultRoute> NetworkPathReader::parseIpv4Routes(QByteArrayView text)
{
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT; numbers in hexadecimal
    // except the metric. The first line is the heading.
    QList<DefaultRoute> routes;
    const QList<QByteArrayView> lines = linesOf(text);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArrayView> f = fieldsOf(lines[i]);
        if (f.size() < 8)
            continue;
        const auto flags = hexNumber(f[3]);
        bool metricOk = false;
        const quint32 metric = f[6].toByteArray().toUInt(&metricOk);
        // A default route needs both destination and mask zero; with another mask, a zero
        // destination covers only part of the addresses. "eth0 00000000 0102A8C0 0003 0 0 100
        // 00000000" passes and gives eth0 with metric 100.
        if (!flags || !metricOk || !allZero(f[1]) || !allZero(f[7]))
            continue;
        // A reject route can be up too (flags 0x201), yet it refuses traffic instead of carrying
        // it.
        if (!(*flags & kRouteUp) || (*flags & kRouteReject))
            continue;
        routes.append({QString::fromLatin1(f[0]), metric});
    }
    return routes;
}

QList<NetworkPathReader::DefaultRoute> NetworkPathReader::parseIpv6Routes(QByteArrayView text)
{
    // Destination, prefix length, source, source prefix length, next hop, metric, reference count,
    // use count, flags, interface; all in hexadecimal; no heading.
    QList<DefaultRoute> routes;
    for (QByteArrayView line : linesOf(text)) {
        const QList<QByteArrayView> f = fieldsOf(line);
        // The interface name is the tenth field, and a full IPv6 address is 32 hexadecimal digits.
        if (f.size() < 10 || f[0].size() != 32)
            continue;
        const auto prefixLength = hexNumber(f[1]);
        // Hexadecimal here, unlike the IPv4 table: 00000400 is 1024. Both end up as plain numbers
        // that decide() can compare.
        const auto metric = hexNumber(f[5]);
        const auto flags = hexNumber(f[8]);
        if (!prefixLength || !metric || !flags || *prefixLength != 0 || !allZero(f[0]))
            continue;
        if (!(*flags & kRouteUp) || (*flags & kRouteReject))
            continue;
        routes.append({QString::fromLatin1(f[9]), *metric});
    }
    return routes;
}

// Some drivers, loopback's among them, report "unknown"; only then does the up flag decide. Any
// other state, an empty one included, counts as down even with the flag set.
bool NetworkPathReader::isUp(const InterfaceState& state)
{
    if (state.operState == QLatin1String("up"))
        return true;
    return state.operState == QLatin1String("unknown") && (state.flags & kInterfaceUp);
}

// The order matters: Wi-Fi adapters and some modems also report the Ethernet hardware type, so
// that test must follow the wireless and wwan ones or they would be classed as wired.
NetworkInterfaceKind NetworkPathReader::classify(const InterfaceState& state)
{
    if (state.hardwareType == kHardwareLoopback)
        return NetworkInterfaceKind::Loopback;
    if (state.wireless || state.deviceType == QLatin1String("wlan"))
        return NetworkInterfaceKind::Wifi;
    if (state.deviceType == QLatin1String("wwan") || state.hardwareType == kHardwareRawIp)
        return NetworkInterfaceKind::Cellular;
    if (state.hardwareType == kHardwareEthernet)
        return NetworkInterfaceKind::Wired;
    return NetworkInterfaceKind::Other;
}

NetworkPath NetworkPathReader::decide(const QList<InterfaceState>& interfaces,
                                      const QList<DefaultRoute>& routes)
{
    // Gives a pointer into the interfaces list, or null when the name is unknown or the interface
    // is down.
    auto upInterface = [&interfaces](const QString& name) -> const InterfaceState* {
        for (const InterfaceState& state : interfaces) {
            if (state.name == name)
                return isUp(state) ? &state : nullptr;
        }
        return nullptr;
    };

    QList<DefaultRoute> usable;
    for (const DefaultRoute& route : routes) {
        if (upInterface(route.interfaceName))
            usable.append(route);
    }
    // The lowest metric is preferred. Routes eth0 100, wlan0 600 and eth0 1024 give the interfaces
    // eth0, wlan0: the loop below keeps the first mention of each name.
    std::stable_sort(usable.begin(), usable.end(),
                     [](const DefaultRoute& a, const DefaultRoute& b) { return a.metric < b.metric; });

    NetworkPath path;
    for (const DefaultRoute& route : usable) {
        const bool seen =
            std::any_of(path.interfaces.cbegin(), path.interfaces.cend(),
                        [&route](const NetworkInterface& i) { return i.name == route.interfaceName; });
        // The lookup cannot be null here, since usable holds only routes that already passed it
        // against the same list.
        if (!seen)
            path.interfaces.append({route.interfaceName, classify(*upInterface(route.interfaceName))});
    }
    if (!path.interfaces.isEmpty()) {
        path.status = NetworkPathStatus::Satisfied;
        path.unsatisfiedReason = NetworkUnsatisfiedReason::None;
        return path;
    }

    path.status = NetworkPathStatus::Unsatisfied;
    path.unsatisfiedReason = NetworkUnsatisfiedReason::NotAvailable;
    QList<NetworkInterface> loopbacks;
    bool otherUp = false;
    for (const InterfaceState& state : interfaces) {
        if (!isUp(state))
            continue;
        if (classify(state) == NetworkInterfaceKind::Loopback)
            loopbacks.append({state.name, NetworkInterfaceKind::Loopback});
        else
            otherUp = true;
    }
    // Loopback is listed only when nothing else is up. If eth0 is up but has no default route, the
    // list stays empty.
    if (!otherUp)
        path.interfaces = loopbacks;
    return path;
}

} // namespace platform
