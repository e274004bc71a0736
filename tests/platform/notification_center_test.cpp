/*
 * Exercises the notification centre by posting named notifications and comparing what the
 * observers wrote to a shared log, so both who was called and in what order are checked. Delivery
 * happens inside post(), which is why the log can be read on the next line. The handle from
 * observe() has to be kept in a variable, since dropping it ends the subscription.
 */
#include "platform/notification_center.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {
const QString kSignIn = QStringLiteral("signInSuccessNotification");
const QString kOther = QStringLiteral("signInFailorCancelNotification");
} // namespace

TEST(NotificationCenter, DeliversAtOnceInSubscriptionOrderToObserversOfThatName)
{
    platform::NotificationCenter center;
    std::vector<std::string> log;
    auto a =
        center.observe(kSignIn, [&](const QVariant& p) { log.push_back("a:" + p.toString().toStdString()); });
    auto other = center.observe(kOther, [&](const QVariant&) { log.push_back("other"); });
    auto b = center.observe(kSignIn,
                            [&](const QVariant& p) { log.push_back(p.isValid() ? "b:payload" : "b:none"); });

    center.post(kSignIn, QStringLiteral("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:x", "b:payload"}));
    log.clear();
    center.post(kSignIn);
    // Posting without a payload hands observers an invalid QVariant; its toString() is empty, so
    // the first observer logs just "a:".
    EXPECT_EQ(log, (std::vector<std::string>{"a:", "b:none"}));
    log.clear();
    b = rx::Cancellable(); // dropping the handle stops delivery
    center.post(kSignIn);
    EXPECT_EQ(log, (std::vector<std::string>{"a:"}));
}

// Changes made by an observer while a post is being delivered.
TEST(NotificationCenter, ObserversMayChangeTheListDuringDelivery)
{
    struct Case {
        const char* what;
        std::vector<std::string> firstPost;
        std::vector<std::string> secondPost;
    };
    // An observer cancelled before its turn is skipped, and one added during delivery waits for
    // the next post. In "post again" the nested post runs to its end inside the first observer:
    // outer first, nested first, nested second, then outer second.
    const std::vector<Case> cases = {
        {"cancel itself", {"first", "second"}, {"second"}},
        {"cancel a later observer", {"first"}, {"first"}},
        {"add an observer", {"first", "second"}, {"first", "second", "added"}},
        {"post again", {"first", "first", "second", "second"}, {"first", "second"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        platform::NotificationCenter center;
        std::vector<std::string> log;
        // Declared before the lambdas so these can capture the handles by reference, and after the
        // centre and log so they are destroyed before both.
        rx::Cancellable first, second, added;
        bool reposted = false;
        first = center.observe(kSignIn, [&](const QVariant&) {
            log.push_back("first");
            if (what == "cancel itself")
                first.cancel();
            else if (what == "cancel a later observer")
                second.cancel();
            else if (what == "add an observer" && !added.isActive())
                added = center.observe(kSignIn, [&](const QVariant&) { log.push_back("added"); });
            else if (what == "post again" && !reposted) {
                // Set before the nested post; otherwise the observer would post again without end.
                reposted = true;
                center.post(kSignIn);
            }
        });
        second = center.observe(kSignIn, [&](const QVariant&) { log.push_back("second"); });

        center.post(kSignIn);
        EXPECT_EQ(log, c.firstPost);
        log.clear();
        center.post(kSignIn);
        EXPECT_EQ(log, c.secondPost);
    }
}

TEST(NotificationCenter, HandlesMayOutliveTheCentre)
{
    rx::Cancellable handle;
    {
        platform::NotificationCenter center;
        handle = center.observe(kSignIn, [](const QVariant&) {});
    }
    // The centre is already destroyed here, so cancel() has to cope without it. Getting past this
    // call is the whole check.
    handle.cancel();
    SUCCEED();
}
