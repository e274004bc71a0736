/*
 * Checks how network paths set by hand reach the banner's view of connectivity. A path goes into
 * the manual monitor, through the reachability service and on to the availability adapter, which
 * the tests read directly, through its publisher or through a banner store. Time and the main
 * scheduler are virtual, so a test decides when queued work runs.
 */
#include "app/reachability_network_availability.h"
#include "backend/reachability_service.h"
#include "kit/localized_string.h"
#include "kit/ui/lumra_banner_store.h"
#include "platform/console_capture.h"
#include "platform/manual_reachability.h"
#include "rx/virtual_scheduler.h"

#include <gtest/gtest.h>

using platform::NetworkInterfaceKind;
using platform::NetworkPath;
using platform::NetworkPathStatus;
using platform::NetworkUnsatisfiedReason;

namespace {

// The banner's view of the backend's reachability over a network path the test sets.
struct ReachabilityAvailabilityTest : ::testing::Test {
    rx::VirtualScheduler scheduler;
    // Member order matters: the scheduler, monitor and service must exist before the members built
    // from them, and destruction runs in reverse.
    rx::ScopedMainScheduler main{scheduler};
    platform::ConsoleCapture console;
    std::shared_ptr<platform::ManualReachability> monitor = std::make_shared<platform::ManualReachability>();
    backend::ReachabilityService service{monitor};
    app::ReachabilityNetworkAvailability availability{service};
};

NetworkPath wired(NetworkPathStatus status)
{
    // Keeps status and reason consistent: a satisfied path carries no reason, any other status
    // carries NotAvailable.
    const auto reason = status == NetworkPathStatus::Satisfied ? NetworkUnsatisfiedReason::None
                                                               : NetworkUnsatisfiedReason::NotAvailable;
    return NetworkPath{status, reason, {{u"eth0"_qs, NetworkInterfaceKind::Wired}}};
}

} // namespace

TEST_F(ReachabilityAvailabilityTest, NothingIsKnownBeforeTheFirstPathThenEveryPathIsSeen)
{
    EXPECT_EQ(availability.isNetworkAvailable(), std::nullopt);

    std::optional<bool> bannerValue;
    int bannerDeliveries = 0;
    auto banner = availability.isNetworkAvailablePublisher().sink([&](const std::optional<bool>& v) {
        bannerValue = v;
        ++bannerDeliveries;
    });
    const NetworkPath path = wired(NetworkPathStatus::Satisfied);
    monitor->setPath(path);
    monitor->setPath(path);
    // One delivery on subscribing plus one for each setPath makes 3, so an equal path is delivered
    // again. The scheduler is never run here, so delivery is immediate.
    EXPECT_EQ(bannerDeliveries, 3);
    EXPECT_EQ(bannerValue, true);
    EXPECT_EQ(availability.isNetworkAvailable(), true);
}

TEST_F(ReachabilityAvailabilityTest, TheBannerStoreShowsTheOfflineBannerWhileThePathIsDown)
{
    kit::LumraBannerStore store(false, std::nullopt, std::nullopt, std::any(), {}, std::nullopt,
                                availability);
    monitor->setPath(wired(NetworkPathStatus::Unsatisfied));
    // The store is read only after the queued main-scheduler work has been drained.
    scheduler.runUntilIdle();
    EXPECT_TRUE(store.isShowBanner());
    EXPECT_EQ(store.title(), kit::LocalizedString::Error::no_network_detected_heading());

    monitor->setPath(wired(NetworkPathStatus::Satisfied));
    scheduler.runUntilIdle();
    EXPECT_FALSE(store.isShowBanner());
}
