/*
 * Gives the web-page sheet its engine flag and device facilities, and makes a fresh page state on
 * each request.
 */
#include "shell/web_pages.h"

#include "kit/ui/web_view_state.h"

namespace shell {

WebPages::WebPages(bool webEngineAvailable, kit::DeviceFacilities& facilities, QObject* parent)
    : QObject(parent)
    , m_webEngineAvailable(webEngineAvailable)
    , m_facilities(facilities)
{
}

kit::WebViewState* WebPages::makeWebViewState(const QUrl& url, QObject* owner)
{
    // The flags stand for scripts, automatic windows and free navigation, in that order.
    return new kit::WebViewState(url, true, false, true, owner);
}

} // namespace shell
