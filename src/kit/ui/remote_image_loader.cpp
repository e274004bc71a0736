/*
 * Fetches one image's bytes as soon as it is constructed and reports the outcome through
 * stateChanged(); the second constructor starts in a given state and sends nothing.
 */
#include "kit/ui/remote_image_loader.h"

#include "platform/http_client.h"

#include <QPointer>

#include <utility>

namespace kit {

RemoteImageLoader::RemoteImageLoader(const QUrl& url, platform::HttpClient& client, QObject* parent)
    : QObject(parent)
{
    platform::HttpRequest request;
    request.url = url;
    // The reply may come after the loader is gone.
    QPointer<RemoteImageLoader> self = this;
    m_request = client.send(request, [self](platform::HttpResult result) {
        if (!self)
            return;
        const auto* response = std::get_if<platform::HttpResponse>(&result);
        // Only 200 to 299 succeeds; a 404 fails like a transport error.
        if (response && response->status >= 200 && response->status < 300) {
            self->m_data = response->body;
            self->m_state = LoadState::success;
        } else {
            self->m_state = LoadState::failure;
        }
        Q_EMIT self->stateChanged();
    });
}

RemoteImageLoader::RemoteImageLoader(LoadState state, QByteArray data, QObject* parent)
    : QObject(parent)
    , m_data(std::move(data))
    , m_state(state)
{
}

} // namespace kit
