#include "shell/web_pages.h"

#include "kit/ui/web_view_state.h"

namespace shell {

namespace {

bool& webEngineFlag()
{
    static bool available = false;
    return available;
}

} // namespace

WebPages::WebPages(QObject* parent)
    : QObject(parent)
{
}

bool WebPages::webEngineAvailable()
{
    return webEngineFlag();
}

void WebPages::setWebEngineAvailable(bool available)
{
    webEngineFlag() = available;
}

kit::WebViewState* WebPages::makeWebViewState(const QUrl& url, QObject* owner)
{
    return new kit::WebViewState(url, true, false, true, owner);
}

} // namespace shell
