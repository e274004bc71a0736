#pragma once

#include "rx/store_property.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace kit {

// The state of one web-page sheet: the first page, what the page may do, and the loading and back
// state the sheet's buttons follow. refresh and goBack are set once the web view exists.
class WebViewState : public QObject, public rx::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A web-page sheet's state is made by the screen that opens the sheet")
    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(bool javaScriptEnabled READ javaScriptEnabled CONSTANT)
    Q_PROPERTY(bool javaScriptCanOpenWindowsAutomatically READ javaScriptCanOpenWindowsAutomatically CONSTANT)
    RX_PROPERTY_READONLY(bool, isLoading, setIsLoading, true)
    RX_PROPERTY_READONLY(bool, canGoBack, setCanGoBack, false)

public:
    using Action = std::function<void()>;

    // Every screen of the app opens its pages with scripts on, no automatic windows and navigation.
    explicit WebViewState(QUrl url, bool javaScriptEnabled = true,
                          bool javaScriptCanOpenWindowsAutomatically = false, bool canNavigate = true,
                          QObject* parent = nullptr);

    const QUrl& url() const { return m_url; }
    bool javaScriptEnabled() const { return m_javaScriptEnabled; }
    void setJavaScriptEnabled(bool enabled) { m_javaScriptEnabled = enabled; }
    bool javaScriptCanOpenWindowsAutomatically() const { return m_javaScriptCanOpenWindowsAutomatically; }
    void setJavaScriptCanOpenWindowsAutomatically(bool can) { m_javaScriptCanOpenWindowsAutomatically = can; }
    bool canNavigate() const { return m_canNavigate; }
    void setCanNavigate(bool can) { m_canNavigate = can; }

    const Action& refresh() const { return m_refresh; }
    void setRefresh(Action action) { m_refresh = std::move(action); }
    const Action& goBack() const { return m_goBack; }
    void setGoBack(Action action) { m_goBack = std::move(action); }

    // The sheet's buttons: run the action when the web view has set it.
    Q_INVOKABLE void performRefresh();
    Q_INVOKABLE void performGoBack();

private:
    const QUrl m_url;
    bool m_javaScriptEnabled;
    bool m_javaScriptCanOpenWindowsAutomatically;
    bool m_canNavigate;
    Action m_refresh;
    Action m_goBack;
};

} // namespace kit
