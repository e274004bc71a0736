#include "platform/event_loop_scheduler.h"
#include "rx/virtual_scheduler.h"

#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Log = std::vector<std::string>;

// Two timers due at one time, each posting work, some of it posting more. Tests of order-sensitive
// code only mean something if the virtual scheduler orders this as the event loop does.
struct Script {
    explicit Script(rx::Scheduler& s)
        : scheduler(s)
    {
        a = s.postAfter(0ms, [this] {
            log.push_back("A");
            scheduler.post([this] {
                log.push_back("P1");
                scheduler.post([this] { log.push_back("P3"); });
            });
        });
        b = s.postAfter(0ms, [this] {
            log.push_back("B");
            scheduler.post([this] { log.push_back("P2"); });
        });
    }

    rx::Scheduler& scheduler;
    Log log;
    rx::Cancellable a, b;
};

} // namespace

TEST(SchedulerParity, TimersDueTogetherRunBeforeTheWorkTheyPostOnBothSchedulers)
{
    platform::EventLoopScheduler loop;
    Script real(loop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return real.log.size() == 5; }, 2000));

    rx::VirtualScheduler virtualScheduler;
    Script simulated(virtualScheduler);
    virtualScheduler.advance(0);

    EXPECT_EQ(real.log, (Log{"A", "B", "P1", "P2", "P3"}));
    EXPECT_EQ(simulated.log, real.log);
}
