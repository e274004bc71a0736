#pragma once

#include "kit/ui/device_facilities.h"
#include "kit/ui/web_view_state.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace kit {

// Stands between a web-page sheet's web view and its state: turns the view's loading, navigation and
// new-window callbacks into state changes and policy answers, and gives the state its refresh and
// back actions over the view. The view is any object with the web view's members (url, canGoBack,
// reload(), goBack()), so the rules are tested without loading pages.
class WebViewCoordinator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kit::WebViewState* viewState READ viewState WRITE setViewState NOTIFY viewStateChanged)
    Q_PROPERTY(QObject* webView READ webView WRITE setWebView NOTIFY webViewChanged)
    // Where handed-off addresses open and the sheet reports that it was shown.
    Q_PROPERTY(kit::DeviceFacilities* facilities READ facilities WRITE setFacilities NOTIFY facilitiesChanged
                   REQUIRED)

public:
    // The web view's load states (started, stopped, succeeded, failed).
    enum LoadStatus { LoadStarted = 0, LoadStopped = 1, LoadSucceeded = 2, LoadFailed = 3 };
    Q_ENUM(LoadStatus)

    static constexpr const char* screenStateName = "lumra:webview:home";
    // How long a page may load before the load is given up and reload is offered again.
    static constexpr std::chrono::seconds loadTimeout{60};

    explicit WebViewCoordinator(QObject* parent = nullptr);

    WebViewState* viewState() const { return m_viewState; }
    void setViewState(WebViewState* state);
    QObject* webView() const { return m_webView; }
    void setWebView(QObject* view);
    DeviceFacilities* facilities() const { return m_facilities; }
    void setFacilities(DeviceFacilities* facilities);

    // A navigation started, finished or failed. A failure is not shown; it ends the loading like a finish.
    // A load that has not ended loadTimeout after it started is stopped and ends the same way.
    Q_INVOKABLE void loadingChanged(int status);
    // Answers a navigation request (an object with url and navigationType, and accept() and reject()).
    Q_INVOKABLE void decidePolicy(QObject* request);
    // A page asks for a new window: its address opens in this sheet instead, and no window is made.
    Q_INVOKABLE void newWindowRequested(QObject* request);
    // The sheet was shown.
    Q_INVOKABLE void didAppear();

Q_SIGNALS:
    void viewStateChanged();
    void webViewChanged();
    void facilitiesChanged();
    // A load was given up after loadTimeout.
    void loadTimedOut();

private:
    void installActions();
    void finishNavigation();
    void startLoadTimeout();

    QPointer<WebViewState> m_viewState;
    QPointer<QObject> m_webView;
    QPointer<DeviceFacilities> m_facilities;
    rx::Cancellable m_loadTimeout;
};

} // namespace kit
