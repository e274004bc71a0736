#pragma once

#include "kit/ui/device_facilities.h"
#include "kit/ui/web_view_state.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace shell {

// The web-page sheet's needs: whether the web engine can show pages in this process, the state of a
// page and the device's facilities that the sheet's web view uses. The sheet gets it from its host.
class WebPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")
    Q_PROPERTY(bool webEngineAvailable READ webEngineAvailable CONSTANT)
    Q_PROPERTY(kit::DeviceFacilities* deviceFacilities READ deviceFacilities CONSTANT)

public:
    // webEngineAvailable: whether the web engine was set up before the application object.
    // facilities must outlive the pages.
    WebPages(bool webEngineAvailable, kit::DeviceFacilities& facilities, QObject* parent = nullptr);

    bool webEngineAvailable() const { return m_webEngineAvailable; }
    kit::DeviceFacilities* deviceFacilities() const { return &m_facilities; }

    // A sheet's state for the page: scripts on, no automatic windows, free navigation.
    Q_INVOKABLE static kit::WebViewState* makeWebViewState(const QUrl& url, QObject* owner);

private:
    const bool m_webEngineAvailable;
    kit::DeviceFacilities& m_facilities;
};

} // namespace shell
