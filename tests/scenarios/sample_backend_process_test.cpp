/*
 * Takes one SampleBackendProcess through a start, a refused second start, a stop and a restart,
 * with setClock() as the probe for whether it answers.
 */
#include "app_under_test.h"
#include "sample_backend_process.h"

#include <gtest/gtest.h>

namespace scenarios {
namespace {

// A backend that goes down and comes back, on the same address (the app keeps it) and data folder.
TEST(SampleBackendProcessHarness, StopsAndStartsAgainOnTheSamePort)
{
    SampleBackendProcess backend;
    ASSERT_TRUE(backend.start(QStringLiteral("lumra"))) << backend.error().toStdString();
    const QUrl address = backend.baseUrl();
    ASSERT_TRUE(backend.setClock(AppUnderTest::startInstant())) << backend.error().toStdString();
    EXPECT_FALSE(backend.start(QStringLiteral("lumra"))) << "a second one on the same folder";

    ASSERT_TRUE(backend.stop());
    EXPECT_FALSE(backend.setClock(AppUnderTest::startInstant())) << "answered while stopped";
    // Read after the stop, when this run writes no more, so the text can serve as a fixed prefix
    // for the console after the restart.
    const QString before = backend.console();
    EXPECT_TRUE(before.contains(QLatin1String("listening on"))) << before.toStdString();

    ASSERT_TRUE(backend.start(QStringLiteral("lumra"))) << backend.error().toStdString();
    EXPECT_EQ(backend.baseUrl(), address);
    // The restart made a new control token, so this also shows that requests carry the current
    // one.
    EXPECT_TRUE(backend.setClock(AppUnderTest::startInstant())) << backend.error().toStdString();
    EXPECT_TRUE(backend.console().startsWith(before)) << "the first run's console is kept";
    ASSERT_TRUE(backend.stop());
}

} // namespace
} // namespace scenarios
