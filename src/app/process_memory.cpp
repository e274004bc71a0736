#include "app/process_memory.h"

#include "rx/scheduler.h"

#include <QQuickWindow>

#include <chrono>
#include <memory>

#include <malloc.h>

namespace app {

void ProcessMemory::limitThreadHeaps()
{
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, threadHeaps);
#endif
}

ProcessMemory::ProcessMemory(QQuickWindow* window, QObject* parent)
    : QObject(parent)
{
    if (!window)
        return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this, connection] {
            disconnect(*connection);
            m_release = rx::Scheduler::main().postAfter(std::chrono::milliseconds(settledAfterMs),
                                                         [] { malloc_trim(0); });
        },
        Qt::QueuedConnection);
}

} // namespace app
