#include "app/first_map_frame.h"

#include "mapkit/map_item.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <unistd.h>

namespace app {

namespace {

// Milliseconds since the kernel started the process (its start time counts clock ticks since boot).
qint64 processAgeMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name may hold spaces: the fields are counted after its closing parenthesis.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startSec = fields[19].toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64((double(now.tv_sec) + double(now.tv_nsec) / 1e9 - startSec) * 1000);
}

// Walks the drawn items, not the object tree: the views a loader or a repeater makes are not
// always the object children of what shows them, and an item is drawn only when its parents are.
bool showsMap(const QQuickItem* item)
{
    if (!item || !item->isVisible())
        return false;
    if (qobject_cast<const mapkit::MapItem*>(item) && item->width() > 0 && item->height() > 0)
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [](const QQuickItem* child) { return showsMap(child); });
}

} // namespace

void printFirstMapFrameWhenAsked(QQuickWindow* window)
{
    if (!window || qEnvironmentVariableIsEmpty("LUMRA_PRINT_FIRST_MAP_FRAME"))
        return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, connection] {
            if (!showsMap(window->contentItem()))
                return;
            QObject::disconnect(*connection);
            std::printf("first map frame %lld ms\n", static_cast<long long>(processAgeMs()));
            std::fflush(stdout);
        },
        Qt::QueuedConnection);
}

} // namespace app
