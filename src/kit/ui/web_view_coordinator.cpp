/*
 * Joins a web view to the state object its sheet shows. Actions set on the state reach the view by
 * method name, and load reports from the view come back as the loading and go-back flags.
 * Navigation requests are answered through WebNavigationPolicy, and a timeout ends a load that
 * takes too long. The view and its requests are used only as QObjects, through named properties
 * and methods.
 */
#include "kit/ui/web_view_coordinator.h"

#include "kit/ui/device_facilities.h"
#include "kit/ui/screen_state_reporter.h"
#include "kit/ui/web_navigation_policy.h"
#include "platform/url_opener.h"
#include "rx/scheduler.h"

#include <QMetaObject>
#include <QUrl>
#include <QVariant>

namespace kit {

WebViewCoordinator::WebViewCoordinator(QObject* parent)
    : QObject(parent)
{
}

void WebViewCoordinator::setViewState(WebViewState* state)
{
    if (m_viewState == state)
        return;
    m_viewState = state;
    installActions();
    Q_EMIT viewStateChanged();
}

void WebViewCoordinator::setWebView(QObject* view)
{
    if (m_webView == view)
        return;
    m_webView = view;
    installActions();
    Q_EMIT webViewChanged();
}

void WebViewCoordinator::setFacilities(DeviceFacilities* facilities)
{
    if (m_facilities == facilities)
        return;
    m_facilities = facilities;
    Q_EMIT facilitiesChanged();
}

void WebViewCoordinator::installActions()
{
    // The state and the view may be set in either order; whichever comes second installs the
    // actions.
    if (!m_viewState || !m_webView)
        return;
    // The actions are kept by the state, which may outlive the view, so they hold a guarded
    // pointer.
    QPointer<QObject> view = m_webView;
    m_viewState->setGoBack([view] {
        if (view && view->property("canGoBack").toBool())
            QMetaObject::invokeMethod(view, "goBack");
    });
    m_viewState->setRefresh([view] {
        if (view)
            QMetaObject::invokeMethod(view, "reload");
    });
    // The view starts loading the first page as it is made.
    if (m_viewState->isLoading())
        startLoadTimeout();
}

void WebViewCoordinator::startLoadTimeout()
{
    const QPointer<WebViewCoordinator> self(this);
    m_loadTimeout = rx::Scheduler::main().postAfter(loadTimeout, [self] {
        // A load that has ended in the meantime needs no timeout.
        if (!self || !self->m_viewState || !self->m_viewState->isLoading())
            return;
        if (self->m_webView)
            QMetaObject::invokeMethod(self->m_webView, "stop");
        // Stopping the view and emitting the signal can both run code that destroys this object,
        // so it is tested after each.
        if (!self)
            return;
        Q_EMIT self->loadTimedOut();
        if (self && self->m_viewState)
            self->finishNavigation();
    });
}

void WebViewCoordinator::loadingChanged(int status)
{
    if (!m_viewState)
        return;
    if (status == LoadStarted) {
        m_viewState->setIsLoading(true);
        startLoadTimeout();
    } else {
        // A status other than LoadStarted ends the load, whatever its outcome, so the pending
        // timeout is cancelled before the flags are written.
        m_loadTimeout.cancel();
        finishNavigation();
    }
}

// Uses the view state without a test, so callers must have made sure that it is there. A missing
// view counts as unable to go back.
void WebViewCoordinator::finishNavigation()
{
    m_viewState->setIsLoading(false);
    m_viewState->setCanGoBack(m_webView && m_webView->property("canGoBack").toBool());
}

void WebViewCoordinator::decidePolicy(QObject* request)
{
    if (!request)
        return;
    if (!m_viewState) {
        // Without a state there are no rules to apply, so the request is refused rather than left
        // unanswered.
        QMetaObject::invokeMethod(request, "reject");
        return;
    }
    const QUrl url = request->property("url").toUrl();
    const auto type = WebNavigationPolicy::fromWebEngine(request->property("navigationType").toInt());
    platform::UrlOpener& opener = handedFacilities(m_facilities, "kit::WebViewCoordinator").urlOpener();
    const auto decision =
        WebNavigationPolicy::decide(m_viewState->canNavigate(), m_viewState->url(), url, type,
                                    [&opener](const QUrl& u) { return opener.canOpenUrl(u); });
    // A handed-off address is the other app's: the engine would otherwise launch it a second time.
    QMetaObject::invokeMethod(request, decision.allow && !decision.handOff ? "accept" : "reject");
    // Opened only after the request has been answered. A maps address that can be opened is thus
    // rejected in the view and launched here once.
    if (decision.handOff)
        opener.openUrl(*decision.handOff);
}

void WebViewCoordinator::newWindowRequested(QObject* request)
{
    if (!request || !m_webView)
        return;
    const QUrl url = request->property("requestedUrl").toUrl();
    // The page loads in the present view in place of a new window; an invalid address leaves the
    // current page alone.
    if (url.isValid())
        m_webView->setProperty("url", url);
}

void WebViewCoordinator::didAppear()
{
    handedFacilities(m_facilities, "kit::WebViewCoordinator")
        .screenStates()
        .trackState(QString::fromLatin1(screenStateName), {});
}

} // namespace kit
