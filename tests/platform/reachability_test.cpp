/*
 * Checks how a network path is worked out from Linux interface and route files, and how watches
 * hear of it. The first tests feed route text, interface states and route lists straight to the
 * static steps of NetworkPathReader: parse, classify, decide. Next, FakeMachine writes the same
 * kind of data to a temporary directory, so that read() runs the steps together. The last two
 * tests put a virtual scheduler behind LinuxReachability and ManualReachability, where a new
 * watch's first path arrives only once the test runs the scheduler. Expected paths come from
 * satisfied() and unsatisfied().
 */
#include "platform/linux_reachability.h"
#include "platform/manual_reachability.h"
#include "platform/network_path_reader.h"
#include "rx/virtual_scheduler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

using platform::NetworkInterface;
using platform::NetworkPath;
using platform::NetworkPathReader;
using platform::NetworkPathStatus;
using platform::NetworkUnsatisfiedReason;
using Kind = platform::NetworkInterfaceKind;
using Route = NetworkPathReader::DefaultRoute;
using State = NetworkPathReader::InterfaceState;

namespace platform {
// GoogleTest finds this overload by argument-dependent lookup, so it has to sit in the namespace
// of NetworkPath. Without it a failed comparison would not show the path's own description.
void PrintTo(const NetworkPath& path, std::ostream* os)
{
    *os << path.describe().toStdString();
}
} // namespace platform

namespace {

// A /proc/net/route as the kernel writes it: heading, a default route, a subnet route, a default
// route that is not up, a reject default route, and a line cut short.
constexpr char ipv4Routes[] =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT          \n"
    "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0                                 \n"
    "wlan0\t0001A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0                                 \n"
    "eth1\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n"
    "eth2\t00000000\t00000000\t0201\t0\t0\t50\t00000000\t0\t0\t0\n"
    "wwan0\t00000000\t00000000\t0001\t0\t0\t700\t00000000\t0\n"
    "eth3\t00000000\n";

// A /proc/net/ipv6_route: a default route, prefix routes, and the kernel's reject default on lo.
constexpr char ipv6Routes[] =
    "fd000000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n"
    "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000000 00000002 00000000 80200001       lo\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";

// Fills the fields in the order State declares them. By default there is no device type and no
// wireless mark, so a case spells these out only when its classification depends on them.
State iface(QString name, QString operState, unsigned flags, int type, QString devType = {},
            bool wireless = false)
{
    return State{std::move(name), std::move(operState), flags, type, std::move(devType), wireless};
}

// Loopback reports the state "unknown" even while it works, and the classification test expects it
// to count as up.
const State lo = iface("lo", "unknown", 0x9, 772);
const State eth0 = iface("eth0", "up", 0x1003, 1);
const State wlan0 = iface("wlan0", "up", 0x1003, 1, "wlan");
const State wwan0 = iface("wwan0", "up", 0x1091, 519);

// ASSERT_TRUE needs a void function and leaves only this helper when it fails; the caller carries
// on. The text is flushed when the file object is destroyed, so it can be read as soon as this
// returns.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A fake /sys/class/net and /proc/net in a temporary directory.
struct FakeMachine {
    // The directory is deleted with this object, so the machine has to outlive any use of a reader
    // made from it.
    QTemporaryDir root;

    // The uevent text is appended after two fixed lines, so it must be made of whole lines with
    // their own newline, as in "DEVTYPE=wlan\n".
    void addInterface(const QString& name, const QByteArray& operState, const QByteArray& flags,
                      const QByteArray& type, const QByteArray& uevent = {}, bool wireless = false)
    {
        const QString base = root.filePath("sys/class/net/" + name + "/");
        writeFile(base + "operstate", operState + "\n");
        writeFile(base + "flags", flags + "\n");
        writeFile(base + "type", type + "\n");
        writeFile(base + "uevent", "INTERFACE=" + name.toLatin1() + "\nIFINDEX=3\n" + uevent);
        // The mark is the directory's existence; nothing is put in it.
        if (wireless)
            QDir().mkpath(base + "wireless");
    }
    // The IPv4 file is replaced on each call, but an empty v6 leaves any IPv6 file as it was. It
    // therefore cannot clear IPv6 routes set earlier.
    void setRoutes(const QByteArray& v4, const QByteArray& v6 = {})
    {
        writeFile(root.filePath("proc/net/route"), v4);
        if (!v6.isEmpty())
            writeFile(root.filePath("proc/net/ipv6_route"), v6);
    }
    // The reader gets paths, not contents, so routes changed after this call are still seen by its
    // next read.
    NetworkPathReader reader() const
    {
        return NetworkPathReader(root.filePath("sys/class/net"), root.filePath("proc/net"));
    }
};

NetworkPath satisfied(QList<NetworkInterface> interfaces)
{
    return NetworkPath{NetworkPathStatus::Satisfied, NetworkUnsatisfiedReason::None, std::move(interfaces)};
}

// The list may still name an interface: loopback appears here when it is the only one up.
NetworkPath unsatisfied(QList<NetworkInterface> interfaces = {})
{
    return NetworkPath{NetworkPathStatus::Unsatisfied, NetworkUnsatisfiedReason::NotAvailable,
                       std::move(interfaces)};
}

} // namespace

TEST(NetworkPathReader, ParsesOnlyDefaultRoutesThatAreUpAndNotRejects)
{
    // The flags decide: eth1 (0002) lacks the lowest bit and eth2 (0201) carries the reject bit
    // 0x200, so both go, though their metrics are lower. The wwan0 line lacks its last two columns
    // and still counts.
    EXPECT_EQ(NetworkPathReader::parseIpv4Routes(ipv4Routes), (QList<Route>{{"wlan0", 600}, {"wwan0", 700}}));
    // IPv6 metrics are hexadecimal, so 00000400 is 0x400, or 1024, while the IPv4 metrics above
    // are read as decimal.
    EXPECT_EQ(NetworkPathReader::parseIpv6Routes(ipv6Routes), (QList<Route>{{"eth0", 0x400}}));
    // Empty text, a heading alone and an unreadable line each give an empty list.
    EXPECT_TRUE(NetworkPathReader::parseIpv4Routes("").isEmpty());
    EXPECT_TRUE(NetworkPathReader::parseIpv4Routes("Iface\tDestination\n").isEmpty());
    EXPECT_TRUE(NetworkPathReader::parseIpv6Routes("garbage line\n").isEmpty());
}

TEST(NetworkPathReader, ClassifiesInterfacesAndTellsWhichAreUp)
{
    struct Case {
        State state;
        Kind kind;
        bool up;
    };
    // Kind and up are judged apart. wlp2s0 is Wi-Fi by its wireless mark alone; wwp0s20 is
    // cellular by device type, wwan0 by its type number. tun0 and tun1 differ only in the lowest
    // flag bit, which decides whether they are up, while eth9 has the flags of eth0 but is down by
    // its operational state.
    const Case cases[] = {
        {lo, Kind::Loopback, true},
        {eth0, Kind::Wired, true},
        {wlan0, Kind::Wifi, true},
        {iface("wlp2s0", "dormant", 0x1003, 1, {}, true), Kind::Wifi, false},
        {iface("wwp0s20", "up", 0x1003, 1, "wwan"), Kind::Cellular, true},
        {wwan0, Kind::Cellular, true},
        {iface("br0", "up", 0x1003, 1, "bridge"), Kind::Wired, true},
        {iface("tun0", "unknown", 0x1091, 65534), Kind::Other, true},
        {iface("tun1", "unknown", 0x1090, 65534), Kind::Other, false},
        {iface("ifb0", "down", 0x82, 1), Kind::Wired, false},
        {iface("eth9", "lowerlayerdown", 0x1003, 1), Kind::Wired, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkPathReader::classify(c.state), c.kind) << c.state.name.toStdString();
        EXPECT_EQ(NetworkPathReader::isUp(c.state), c.up) << c.state.name.toStdString();
    }
}

TEST(NetworkPathReader, DecidesThePathFromInterfacesAndDefaultRoutes)
{
    const State ethDown = iface("eth0", "down", 0x1003, 1);
    struct Case {
        const char* name;
        QList<State> interfaces;
        QList<Route> routes;
        NetworkPath expected;
    };
    // In the metric case wlan0 has routes at 600 and 1024 and wwan0 one at 700: wlan0 comes first
    // on its 600, and its second route adds no entry. Among the unsatisfied cases, loopback is
    // listed only where no other interface is up, so an eth0 that is up without a usable route
    // gives an empty list.
    const Case cases[] = {
        {"wired default route", {lo, eth0}, {{"eth0", 100}}, satisfied({{"eth0", Kind::Wired}})},
        {"lowest metric first, one entry per interface",
         {lo, wlan0, wwan0},
         {{"wwan0", 700}, {"wlan0", 600}, {"wlan0", 0x400}},
         satisfied({{"wlan0", Kind::Wifi}, {"wwan0", Kind::Cellular}})},
        {"default route through an interface that is down",
         {lo, ethDown},
         {{"eth0", 100}},
         unsatisfied({{"lo", Kind::Loopback}})},
        {"default route through an interface that is gone", {lo, eth0}, {{"eth7", 100}}, unsatisfied()},
        {"interface up but no default route", {lo, eth0}, {}, unsatisfied()},
        {"loopback only", {lo}, {}, unsatisfied({{"lo", Kind::Loopback}})},
        {"nothing up", {iface("lo", "down", 0x8, 772)}, {}, unsatisfied()},
    };
    // Compares descriptions rather than the paths themselves, so only what describe() puts into
    // words is checked.
    for (const Case& c : cases)
        EXPECT_EQ(NetworkPathReader::decide(c.interfaces, c.routes).describe(), c.expected.describe())
            << c.name;
}

TEST(NetworkPathReader, ReadsAMachineFromItsFiles)
{
    FakeMachine machine;
    ASSERT_TRUE(machine.root.isValid());
    machine.addInterface("lo", "unknown", "0x9", "772");
    machine.addInterface("wlan0", "up", "0x1003", "1", "DEVTYPE=wlan\n");
    machine.addInterface("enp3s0", "up", "0x1003", "1");
    machine.setRoutes("Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
                      "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
                      ipv6Routes);
    const NetworkPath path = machine.reader().read();
    // IPv6 names eth0, which this machine does not have: only the Wi-Fi route counts.
    EXPECT_EQ(path, satisfied({{"wlan0", Kind::Wifi}}));
    EXPECT_TRUE(path.usesInterfaceKind(Kind::Wifi));
    EXPECT_FALSE(path.usesInterfaceKind(Kind::Wired));

    // No routing files at all (IPv6 off, /proc hidden): nothing is reachable, nothing fails.
    FakeMachine bare;
    bare.addInterface("lo", "unknown", "0x9", "772");
    EXPECT_EQ(bare.reader().read(), unsatisfied({{"lo", Kind::Loopback}}));
}

TEST(LinuxReachability, EachWatchGetsTheCurrentPathOnALaterTurnUntilCancelled)
{
    rx::VirtualScheduler scheduler;
    // Declared after the scheduler so that it is destroyed first. LinuxReachability is given no
    // scheduler here; its callbacks run when the test drives this one.
    rx::ScopedMainScheduler main(scheduler);
    FakeMachine machine;
    machine.addInterface("lo", "unknown", "0x9", "772");
    machine.addInterface("eth0", "up", "0x1003", "1");
    // A heading without routes: eth0 is up but has no default route, hence the unsatisfied path
    // with an empty list below.
    machine.setRoutes("Iface\tDestination\n");

    platform::LinuxReachability reachability(machine.reader());
    QList<NetworkPath> first;
    auto watch = reachability.monitor([&](const NetworkPath& p) { first.append(p); });
    // monitor() must not call back from inside itself, since the caller does not hold the returned
    // watch yet.
    EXPECT_TRUE(first.isEmpty());
    scheduler.runUntilIdle();
    ASSERT_EQ(first, QList<NetworkPath>{unsatisfied()});

    // A later watch reads the machine again; a changed path reaches the earlier watch too, once.
    machine.setRoutes("Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
                      "eth0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\n");
    QList<NetworkPath> second;
    auto secondWatch = reachability.monitor([&](const NetworkPath& p) { second.append(p); });
    scheduler.runUntilIdle();
    const NetworkPath wired = satisfied({{"eth0", Kind::Wired}});
    // The second watch's read found the change, so the first watch now has two paths and the
    // second only the new one.
    EXPECT_EQ(first, (QList<NetworkPath>{unsatisfied(), wired}));
    EXPECT_EQ(second, QList<NetworkPath>{wired});

    // Cancelled before its first turn: it never hears anything.
    QList<NetworkPath> third;
    auto thirdWatch = reachability.monitor([&](const NetworkPath& p) { third.append(p); });
    thirdWatch.cancel();
    watch.cancel();
    scheduler.runUntilIdle();
    EXPECT_TRUE(third.isEmpty());
    EXPECT_EQ(first.size(), 2);
}

TEST(ManualReachability, ReportsWhatTheTestSetsToEveryWatch)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    platform::ManualReachability reachability;

    QList<NetworkPath> heard;
    auto watch = reachability.monitor([&](const NetworkPath& p) { heard.append(p); });
    scheduler.runUntilIdle();
    EXPECT_TRUE(heard.isEmpty()); // no path reported yet

    const NetworkPath wifi = satisfied({{"wlan0", Kind::Wifi}});
    reachability.setPath(wifi);
    reachability.setPath(wifi); // equal paths are reported again
    // The scheduler has not run since setPath(), so a watch past its first turn is told within the
    // call itself.
    EXPECT_EQ(heard, (QList<NetworkPath>{wifi, wifi}));

    // A watch that hears setPath() before its first turn gets no separate first path.
    QList<NetworkPath> late;
    auto lateWatch = reachability.monitor([&](const NetworkPath& p) { late.append(p); });
    reachability.setPath(unsatisfied());
    scheduler.runUntilIdle();
    // The wifi path was current when this watch began, yet it hears only the newer one, and once.
    EXPECT_EQ(late, QList<NetworkPath>{unsatisfied()});

    watch.cancel();
    // Of the two watches, only lateWatch remains after the cancel.
    EXPECT_EQ(reachability.activeWatches(), 1u);
}
