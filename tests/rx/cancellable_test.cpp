/*
 * Checks when a cancel action runs: once per handle, whether through cancel(), destruction, or a
 * set that holds the handle. The actions capture locals by reference, and the tests read the
 * resulting counter or log after each step.
 */
#include "rx/cancellable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Cancellable, DestroyingCancelsOnceAndMovingTransfersOwnership)
{
    int cancels = 0;
    {
        rx::Cancellable a([&] { ++cancels; });
        rx::Cancellable b = std::move(a);
        EXPECT_FALSE(a.isActive());
        EXPECT_TRUE(b.isActive());
        // With both destructors still to come at the closing brace, the count stays 1: the move
        // took the action from a, and b spends it here.
        b.cancel();
        b.cancel();
    }
    EXPECT_EQ(cancels, 1);
}

TEST(CancellableSet, CancelAllKeepsTheHandles_ClearEmpties)
{
    std::vector<std::string> log;
    rx::CancellableSet set;
    rx::Cancellable([&] { log.push_back("a"); }).storeIn(set);
    rx::Cancellable([&] { log.push_back("b"); }).storeIn(set);

    set.cancelAll();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(set.size(), 2u); // still kept, now inert
    set.cancelAll();
    EXPECT_EQ(log.size(), 2u);

    rx::Cancellable([&] { log.push_back("c"); }).storeIn(set);
    set.clear();
    EXPECT_EQ(log.back(), "c");
    EXPECT_EQ(set.size(), 0u);
}

TEST(CancellableSet, AHandleInsertedWhileCancellingStaysActive)
{
    std::vector<std::string> log;
    rx::CancellableSet set;
    // Enough handles that the insert reallocates the set's storage under the loop.
    for (int i = 0; i < 8; ++i) {
        rx::Cancellable([&, i] {
            log.push_back(std::to_string(i));
            if (i == 0)
                rx::Cancellable([&] { log.push_back("late"); }).storeIn(set);
        }).storeIn(set);
    }
    set.cancelAll();
    EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));
    // Eight spent handles plus the late one, whose action waits for clear().
    EXPECT_EQ(set.size(), 9u);
    set.clear();
    EXPECT_EQ(log.back(), "late");
}
