#include "shell/bug_reporter.h"

#include "platform/bug_reporting.h"

#include <QPointer>

namespace shell {

BugReporter::BugReporter(platform::BugReporting& service, QObject* parent)
    : QObject(parent)
    , m_standIn(dynamic_cast<platform::ConsoleBugReporting*>(&service))
{
    if (m_standIn) {
        // The guarded pointer lets a late callback notice that the reporter is gone.
        const QPointer<BugReporter> weak(this);
        m_reportScreenEvents = m_standIn->observeReportScreen([weak](bool) {
            if (weak)
                Q_EMIT weak->reportScreenChanged();
        });
    }
}

bool BugReporter::reportScreenShown() const
{
    return m_standIn && m_standIn->isReportScreenShown();
}

void BugReporter::closeReportScreen()
{
    if (m_standIn)
        m_standIn->hideReportScreen();
}

} // namespace shell
