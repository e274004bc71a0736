#include "rx/cancellable.h"

#include <gtest/gtest.h>

TEST(Cancellable, DestroyingCancelsOnceAndMovingTransfersOwnership)
{
    int cancels = 0;
    {
        rx::Cancellable a([&] { ++cancels; });
        rx::Cancellable b = std::move(a);
        EXPECT_FALSE(a.isActive());
        EXPECT_TRUE(b.isActive());
        b.cancel();
        b.cancel();
    }
    EXPECT_EQ(cancels, 1);
}
