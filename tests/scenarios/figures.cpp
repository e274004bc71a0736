/*
 * Measures this process's memory, summarises lists of values and publishes each figure on the
 * console, in the test's record and in a text file. It keeps no state of its own, and the
 * statistics sort their own copies of the lists. A memory figure is reported before it is compared
 * with the budget, so it is on record even when the test fails.
 */
#include "figures.h"
#include "scenario.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace scenarios {

std::optional<qint64> Figures::residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Multiline mode lets the anchors match one line within the whole file; "VmRSS:  102400 kB"
    // gives 102400.
    static const QRegularExpression vmRss(QStringLiteral("^VmRSS:\\s*(\\d+) kB$"),
                                          QRegularExpression::MultilineOption);
    const auto match = vmRss.match(QString::fromLatin1(status.readAll()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

void Figures::reportResidentMemory(const QString& scenario, const QString& name)
{
    const auto resident = residentKilobytes();
    // A fatal failure leaves only this function; the calling test runs on.
    ASSERT_TRUE(resident);
    report(scenario, "resident_MB", name,
           QString::number(double(*resident) / 1024, 'f', 1) + QStringLiteral(" MB"));
    // The budget is the measured offscreen run's; on the real window the OpenGL driver and the
    // accessibility bridge add their own, which is reported only.
    if (heldToBudgets && !Scenario::onRealWindow()) {
        // Compared in kilobytes and strictly: 204799 passes, 204800 fails.
        EXPECT_LT(*resident, residentBudgetKilobytes);
    }
}

double Figures::median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    // Of four sorted values, the ones at indexes 1 and 2 are averaged.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Figures::percentile(QList<double> values, double share)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = qsizetype(std::ceil(share * double(values.size())));
    // A share of 0.95 over 10 values gives rank 10, so index 9. A share of 0 gives rank 0, which
    // the clamp lifts to the first value.
    return values[std::clamp<qsizetype>(rank - 1, 0, values.size() - 1)];
}

void Figures::report(const QString& scenario, const char* key, const QString& name, const QString& value)
{
    const QString line = name + QStringLiteral(": ") + value;
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
    ::testing::Test::RecordProperty(key, value.toStdString());
    const QString folder =
        QStringLiteral(LUMRA_SCENARIO_DIR) +
        (Scenario::onRealWindow() ? QStringLiteral("-real-window/") : QStringLiteral("/")) + scenario;
    QDir().mkpath(folder);
    // A second report with the same scenario and key replaces the first one's file.
    QFile file(folder + QLatin1Char('/') + QLatin1String(key) + QStringLiteral(".txt"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        file.write((line + u'\n').toUtf8());
}

} // namespace scenarios
