#include "shell/bug_reporter.h"

#include "backend/outside_services.h"
#include "platform/bug_reporting.h"

#include <QPointer>
#include <QQmlEngine>

namespace shell {

namespace {

platform::ConsoleBugReporting* standIn()
{
    return dynamic_cast<platform::ConsoleBugReporting*>(&backend::OutsideServices::sharedBugReporting());
}

} // namespace

BugReporter::BugReporter(QObject* parent)
    : QObject(parent)
{
    if (auto* service = standIn()) {
        const QPointer<BugReporter> weak(this);
        m_reportScreenEvents = service->observeReportScreen([weak](bool) {
            if (weak)
                Q_EMIT weak->reportScreenChanged();
        });
    }
}

BugReporter& BugReporter::sharedInstance()
{
    static BugReporter* reporter = [] {
        auto* r = new BugReporter(nullptr);
        QQmlEngine::setObjectOwnership(r, QQmlEngine::CppOwnership);
        return r;
    }();
    return *reporter;
}

BugReporter* BugReporter::create(QQmlEngine*, QJSEngine*)
{
    return &sharedInstance();
}

bool BugReporter::reportScreenShown() const
{
    const auto* service = standIn();
    return service && service->isReportScreenShown();
}

void BugReporter::closeReportScreen()
{
    if (auto* service = standIn())
        service->hideReportScreen();
}

} // namespace shell
