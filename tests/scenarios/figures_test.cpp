#include "app_under_test.h"
#include "cold_start.h"
#include "figures.h"
#include "sample_backend_process.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace scenarios {
namespace {

// Cold starts of a returning guest of the main edition, each a new process, to the first frame that
// draws the main screen: the median of a few. A figure to watch, not a budget.
TEST(Figures, ColdStartToTheMainScreensFirstFrame)
{
    SampleBackendProcess backend;
    ASSERT_TRUE(backend.start(QStringLiteral("lumra"))) << backend.error().toStdString();
    ASSERT_TRUE(backend.setClock(AppUnderTest::startInstant())) << backend.error().toStdString();
    ColdStart::prepareReturningGuest();

    constexpr int runs = 9;
    QList<double> milliseconds;
    for (int run = 0; run < runs; ++run) {
        QString error;
        const auto drawnAfter = ColdStart::measure(backend.apiBase(), backend.identityBase(), &error);
        ASSERT_TRUE(drawnAfter) << "run " << run + 1 << ": " << error.toStdString();
        milliseconds.append(*drawnAfter);
    }
    QStringList each;
    for (double ms : milliseconds)
        each.append(QString::number(ms, 'f', 0));
    Figures::report(QStringLiteral("cold-start"), "cold_start_ms",
                    QStringLiteral("cold start to the main screen's first frame"),
                    QString::number(Figures::median(milliseconds), 'f', 0) +
                        QStringLiteral(" ms, the median of ") + each.join(QStringLiteral(", ")));
}

} // namespace
} // namespace scenarios
