#include "platform/console.h"
#include "platform/console_capture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(Console, RendersEachItemAndJoinsThemWithOneBlank)
{
    platform::ConsoleCapture capture;
    platform::Console::print("retryWithDelay error", -1001, QStringLiteral("The request timed out."));
    platform::Console::print(2.0, 1.5, 0.1, -0.25, 1e21, true, false, 'c', 10u, std::int64_t(-9000000000));
    platform::Console::print(QStringLiteral("Größe"), QByteArray("bytes"), std::string("std"),
                             QUrl("https://x.example/a?b=1"));
    platform::Console::print();
    EXPECT_EQ(capture.lines(), (QStringList{
                                   "retryWithDelay error -1001 The request timed out.",
                                   "2.0 1.5 0.1 -0.25 1e+21 true false c 10 -9000000000",
                                   "Größe bytes std https://x.example/a?b=1",
                                   "",
                               }));
}

TEST(Console, CapturesNestAndRestoreThePreviousSink)
{
    platform::ConsoleCapture outer;
    {
        platform::ConsoleCapture inner;
        platform::Console::print("inner");
        EXPECT_EQ(inner.lines(), QStringList{"inner"});
    }
    platform::Console::print("outer");
    EXPECT_EQ(outer.lines(), QStringList{"outer"});
}

TEST(Console, WritesTheLineAndItsBreakToStandardOutput)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int saved = dup(STDOUT_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    platform::Console::print("deinit", QStringLiteral("MapStore"), 3);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(fds[1]);
    char buffer[128] = {};
    const auto n = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    EXPECT_EQ(std::string(buffer, n > 0 ? size_t(n) : 0), "deinit MapStore 3\n");
}
