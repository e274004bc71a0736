#include "app_under_test.h"
#include "drawn_map.h"
#include "scenario.h"

#include "platform/manual_reachability.h"

#include <QQuickItem>
#include <gtest/gtest.h>

#include <memory>

namespace scenarios {
namespace {

// A first start with no network (the backend on loopback still answers): the "No connection" banner
// stays up the whole way, and every control a person needs shows beside it, none under it.
TEST(Scenario, AFirstStartWithoutANetworkGetsPastTheWalkthroughToTheSettings)
{
    AppUnderTest app(QStringLiteral("lumra"));
    auto network = std::make_shared<platform::ManualReachability>();
    network->setPath(platform::NetworkPath{platform::NetworkPathStatus::Unsatisfied,
                                           platform::NetworkUnsatisfiedReason::NotAvailable,
                                           {}});
    app.watchNetworkThrough(network);
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(QStringLiteral("offline-first-start"), [&app] { return app.window(); });

    ASSERT_TRUE(s.waitUntil("the offline banner", "the banner saying \"No connection\"", [&] {
        return s.property(QStringLiteral("banner-title"), "text").toString() == QStringLiteral("No connection");
    }));
    // The first page's SKIP, then the choice of signing in.
    ASSERT_TRUE(s.see("the walkthrough", "page-0"));
    ASSERT_TRUE(s.hear("a screen reader on the walkthrough with the banner"));
    ASSERT_TRUE(s.tap("skip", "page-view-button"));
    ASSERT_TRUE(s.hear("a screen reader on the choice of signing in with the banner"));
    ASSERT_TRUE(s.tap("continue as guest", "continue-as-guest-button"));

    ASSERT_TRUE(s.waitUntil("the map", "a map shown", [&] { return DrawnMap(app.window()).isShown(); }));
    for (const char* chip : {"filter-chip-public_transport", "filter-chip-cycling", "filter-chip-parking"})
        ASSERT_TRUE(s.see(QStringLiteral("a filter chip"), QString::fromLatin1(chip)));
    ASSERT_TRUE(s.hear("a screen reader on the map with the banner"));
    ASSERT_TRUE(s.tap("the settings", "map-settings-button"));
    ASSERT_TRUE(s.see("the settings' title", "settings-title"));
    ASSERT_TRUE(s.see("the settings' back button", "settings-back-button"));
    ASSERT_TRUE(s.hear("a screen reader on the settings with the banner"));
    ASSERT_TRUE(s.see("the banner still", "banner-title"));
}

} // namespace
} // namespace scenarios
