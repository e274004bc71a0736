/*
 * Logs bug-reporting calls to the console and tracks whether the report screen counts as shown.
 * Showing and hiding both go through setReportScreenShown, which posts each change to the
 * observers registered by observeReportScreen.
 */
#include "platform/bug_reporting.h"

#include "platform/console.h"

namespace platform {

namespace {
const QString tag = QStringLiteral("[bug-reporting]");
const QString reportScreenEventName = QStringLiteral("reportScreen");
} // namespace

void ConsoleBugReporting::setLogLevel(int level)
{
    Console::print(tag, "log level", level);
}

void ConsoleBugReporting::start(const QString& token, int invocationEvents)
{
    // Set anew on each call, so a later start with an empty token makes showReportScreen refuse
    // again; a screen already shown stays shown.
    m_started = !token.isEmpty();
    // The token is a secret of the build and stays off the console.
    if (m_started)
        Console::print(tag, "started with invocation events", invocationEvents);
    else
        Console::print(tag, "not started: empty token");
}

void ConsoleBugReporting::appendTags(const QStringList& tags)
{
    Console::print(tag, "tags", tags.join(QStringLiteral(", ")));
}

void ConsoleBugReporting::setTintColor(const QColor& color)
{
    Console::print(tag, "tint colour", color.name());
}

void ConsoleBugReporting::showReportScreen()
{
    Console::print(tag, m_started ? "report screen shown" : "report screen not shown: not started");
    if (m_started)
        setReportScreenShown(true);
}

void ConsoleBugReporting::hideReportScreen()
{
    if (!m_reportScreenShown)
        return;
    Console::print(tag, "report screen hidden");
    setReportScreenShown(false);
}

rx::Cancellable ConsoleBugReporting::observeReportScreen(ReportScreenObserver observer)
{
    return m_reportScreenEvents.observe(
        reportScreenEventName,
        [observer = std::move(observer)](const QVariant& shown) { observer(shown.toBool()); });
}

void ConsoleBugReporting::setReportScreenShown(bool shown)
{
    if (m_reportScreenShown == shown)
        return;
    // Stored before the post, so an observer that asks isReportScreenShown() already gets the new
    // value.
    m_reportScreenShown = shown;
    m_reportScreenEvents.post(reportScreenEventName, shown);
}

} // namespace platform
