#include "shell/web_pages.h"

#include "kit/ui/web_view_state.h"

namespace shell {

WebPages::WebPages(bool webEngineAvailable, QObject* parent)
    : QObject(parent)
    , m_webEngineAvailable(webEngineAvailable)
{
}

kit::WebViewState* WebPages::makeWebViewState(const QUrl& url, QObject* owner)
{
    return new kit::WebViewState(url, true, false, true, owner);
}

} // namespace shell
