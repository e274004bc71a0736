#pragma once

#include "kit/ui/web_view_state.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace shell {

// The web-page sheet's needs: whether the web engine can show pages in this process, and the state of
// a page. QML reaches it as the singleton WebPages.
class WebPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool webEngineAvailable READ webEngineAvailable CONSTANT)

public:
    // Holds nothing: each engine makes its own.
    explicit WebPages(QObject* parent = nullptr);

    // Whether the web engine was set up before the application object.
    static bool webEngineAvailable();
    // The composition root says so once, before any view reads it.
    static void setWebEngineAvailable(bool available);

    // A sheet's state for the page: scripts on, no automatic windows, free navigation.
    Q_INVOKABLE static kit::WebViewState* makeWebViewState(const QUrl& url, QObject* owner);
};

} // namespace shell
