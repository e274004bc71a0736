/*
 * Checks RestartedApp::run() against children whose outcome is known. The last test restarts this
 * program once for each row of its table, with the row's text as the filter, and compares what
 * run() returns with the row's expectation.
 */
#include "restarted_app.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace scenarios {
namespace {

// Children for the check below: outside a restart they skip, as a restarted scenario does.
TEST(RestartedAppChild, Passes)
{
    if (!RestartedApp::endpoints())
        GTEST_SKIP() << "runs as the restart of the harness check";
}

TEST(RestartedAppChild, Fails)
{
    if (!RestartedApp::endpoints())
        GTEST_SKIP() << "runs as the restart of the harness check";
    ADD_FAILURE() << "a failing restart";
}

// This one skips in the restart too. Its process exits with 0, so the report alone makes run()
// return false.
TEST(RestartedAppChild, SkipsItself)
{
    GTEST_SKIP() << "a restart that never runs";
}

TEST(RestartedApp, CountsOnlyAChildThatRanItsTestAndPassedAsPassed)
{
    // No child contacts these addresses; endpoints() needs only two parts to return a value.
    const QUrl api(QStringLiteral("http://127.0.0.1:9/api"));
    const QUrl identity(QStringLiteral("http://127.0.0.1:9/identity/v1"));
    const struct {
        const char* test;
        bool passes;
    } cases[] = {{"RestartedAppChild.Passes", true},
                 {"RestartedAppChild.Fails", false},
                 {"RestartedAppChild.SkipsItself", false},
                 {"RestartedAppChild.NoSuchTest", false},
                 {"RestartedAppChild.*", false}};
    for (const auto& one : cases) {
        QString output;
        EXPECT_EQ(RestartedApp::run(QString::fromLatin1(one.test), api, identity, &output), one.passes)
            << one.test << "\n"
            << output.toStdString();
    }
}

} // namespace
} // namespace scenarios
