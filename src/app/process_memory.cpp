#include "app/process_memory.h"

#include "rx/scheduler.h"

#include <QQuickWindow>

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace app {

void ProcessMemory::limitThreadHeaps()
{
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, threadHeaps);
#endif
}

namespace {

// The executable's pages that the start read (its code, the compiled QML and the resources built into
// it) stay resident though most are never read again: its read-only segments are handed back to the
// system, which reads a page in again from the file where it is used. One call per segment; the
// writable ones (and the libraries) are left alone.
void pageOutExecutable()
{
#ifdef MADV_PAGEOUT
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W))
                    continue;
                const std::uintptr_t start = (info->dlpi_addr + segment.p_vaddr) & ~(page - 1);
                const std::uintptr_t end = info->dlpi_addr + segment.p_vaddr + segment.p_memsz;
                (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_PAGEOUT);
            }
            // The first object is the executable.
            return 1;
        },
        nullptr);
#endif
}

} // namespace

void ProcessMemory::handBack()
{
    malloc_trim(0);
    pageOutExecutable();
}

ProcessMemory::ProcessMemory(QQuickWindow* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
    if (!window)
        return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this, connection] {
            disconnect(*connection);
            m_release = rx::Scheduler::main().postAfter(std::chrono::milliseconds(settledAfterMs), [this] {
                handBack();
                watchForQuiet();
            });
        },
        Qt::QueuedConnection);
}

void ProcessMemory::watchForQuiet()
{
    // On the main thread, once for each frame: a burst is seen by its frames, and only a flag is set.
    connect(m_window, &QQuickWindow::afterAnimating, this, [this] {
        m_drew = true;
        if (!std::exchange(m_waiting, true))
            m_quiet = rx::Scheduler::main().postAfter(std::chrono::milliseconds(quietAfterMs),
                                                      [this] { checkQuiet(); });
    });
}

void ProcessMemory::checkQuiet()
{
    if (std::exchange(m_drew, false)) {
        m_quiet = rx::Scheduler::main().postAfter(std::chrono::milliseconds(quietAfterMs),
                                                  [this] { checkQuiet(); });
        return;
    }
    m_waiting = false;
    // The executable's pages are read in again by the use that follows: only the heaps.
    malloc_trim(0);
}

} // namespace app
