/*
 * Holds a page's settings and runs the refresh and back actions handed to it, each doing nothing
 * until it is set.
 */
#include "kit/ui/web_view_state.h"

#include <utility>

namespace kit {

WebViewState::WebViewState(QUrl url, bool javaScriptEnabled, bool javaScriptCanOpenWindowsAutomatically,
                           bool canNavigate, QObject* parent)
    : QObject(parent)
    , m_url(std::move(url))
    , m_javaScriptEnabled(javaScriptEnabled)
    , m_javaScriptCanOpenWindowsAutomatically(javaScriptCanOpenWindowsAutomatically)
    , m_canNavigate(canNavigate)
{
}

void WebViewState::performRefresh()
{
    // Calling an empty std::function throws, so an unset action is skipped.
    if (m_refresh)
        m_refresh();
}

void WebViewState::performGoBack()
{
    if (m_goBack)
        m_goBack();
}

} // namespace kit
