#include "platform/bug_reporting.h"

#include "platform/console.h"

namespace platform {

namespace {
const QString tag = QStringLiteral("[bug-reporting]");
}

void ConsoleBugReporting::setLogLevel(int level)
{
    Console::print(tag, "log level", level);
}

void ConsoleBugReporting::start(const QString& token, int invocationEvents)
{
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
}

} // namespace platform
