/*
 * Keeps each request's callback in an entry shared between the client and the handle returned by
 * send(). An entry is done once, either by respond() or by cancelling, and whichever comes second
 * finds it done and leaves it alone.
 */
#include "platform/recording_http_client.h"

#include <algorithm>

namespace platform {

RecordingHttpClient::~RecordingHttpClient()
{
    *m_alive = false;
}

rx::Cancellable RecordingHttpClient::send(const HttpRequest& request, Callback callback)
{
    m_requests.append(request);
    auto pending = std::make_shared<Pending>(Pending{std::move(callback)});
    m_pending.push_back(pending);
    std::weak_ptr<bool> alive = m_alive;
    return rx::Cancellable([this, pending, alive] {
        // The handle may outlive the client. The weak pointer expires with the client's m_alive,
        // and then the counter must not be touched.
        if (pending->done || alive.expired())
            return;
        pending->done = true;
        pending->callback = nullptr;
        ++m_cancelled;
    });
}

std::size_t RecordingHttpClient::pendingCount() const
{
    // Done entries stay in the list, so its size would count too many.
    return std::size_t(
        std::count_if(m_pending.begin(), m_pending.end(), [](const auto& p) { return !p->done; }));
}

bool RecordingHttpClient::respond(HttpResult result)
{
    const auto it = std::find_if(m_pending.begin(), m_pending.end(), [](const auto& p) { return !p->done; });
    if (it == m_pending.end())
        return false;
    // Own reference to the entry: the callback may call send(), which can move the vector's
    // storage and invalidate the iterator. Being marked done first, the entry ignores a cancel
    // from inside the callback and is not counted as cancelled.
    auto pending = *it;
    pending->done = true;
    auto callback = std::exchange(pending->callback, nullptr);
    if (callback)
        callback(std::move(result));
    return true;
}

} // namespace platform
