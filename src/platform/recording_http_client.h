#pragma once

#include "platform/http_client.h"

#include <QList>

#include <memory>
#include <vector>

namespace platform {

// An HTTP client for tests: it records what is sent and answers only when the test says so.
class RecordingHttpClient final : public HttpClient {
public:
    RecordingHttpClient() = default;
    ~RecordingHttpClient() override;

    [[nodiscard]] rx::Cancellable send(const HttpRequest& request, Callback callback) override;

    // Every request sent, in order, cancelled ones included.
    const QList<HttpRequest>& requests() const { return m_requests; }
    // Requests neither answered nor cancelled yet.
    std::size_t pendingCount() const;
    std::size_t cancelledCount() const { return m_cancelled; }
    // Answers the oldest pending request, at once; false when none is pending.
    bool respond(HttpResult result);

private:
    struct Pending {
        Callback callback;
        bool done = false;
    };
    QList<HttpRequest> m_requests;
    std::vector<std::shared_ptr<Pending>> m_pending;
    std::size_t m_cancelled = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform
