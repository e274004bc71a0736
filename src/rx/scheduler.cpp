/*
 * Keeps the one process-wide pointer behind Scheduler::main(), which setMain overwrites and
 * ScopedMainScheduler swaps for a scope.
 */
#include "rx/scheduler.h"

#include "rx/main_scheduler.h"

#include <cstdio>
#include <cstdlib>

namespace rx {

namespace {
// Not owned: nothing here deletes it, so a scheduler must outlive its installation.
Scheduler* g_main = nullptr;
}

Scheduler& Scheduler::main()
{
    if (!g_main) {
        std::fputs("rx::Scheduler::main() used before a main scheduler was installed\n", stderr);
        std::abort();
    }
    return *g_main;
}

bool hasMainScheduler()
{
    return g_main != nullptr;
}

void Scheduler::setMain(Scheduler* scheduler)
{
    g_main = scheduler;
}

ScopedMainScheduler::ScopedMainScheduler(Scheduler& scheduler)
    : m_previous(g_main)
{
    g_main = &scheduler;
}

ScopedMainScheduler::~ScopedMainScheduler()
{
    // Nested scopes must end in reverse order, since each restores the pointer it saved, even
    // null.
    g_main = m_previous;
}

} // namespace rx
