#pragma once

#include "platform/http_client.h"
#include "platform/server_trust_evaluator.h"

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace platform {

// The HTTP client over Qt Network. Every request has two limits besides its own timeout: the longest
// wait for more data (idle) and the longest whole transfer; either one ends it as timed out. An answer
// announcing a larger body than the limit, or passing it as it arrives (inflated), is aborted at once
// with DataLengthExceedsMaximum. Unless the request names an Accept-Encoding of its own, the client asks
// for gzip or deflate and inflates the body itself: one that is broken or cut short is a failed
// transfer, never an answer. A redirect is followed only within the request's origin (scheme, host and
// port); one that leaves it ends the request before anything is sent there. Header names go out exactly
// as given, so HTTP/2 (which lower-cases them) is never used.
class NetworkHttpClient final : public HttpClient {
public:
    struct Limits {
        std::chrono::milliseconds idle{20000};
        std::chrono::milliseconds transfer{20000};
        qint64 maxBodyBytes = HttpClient::maxBodyBytes;
    };

    NetworkHttpClient();
    explicit NetworkHttpClient(Limits limits);
    // Requests still running are aborted and deliver nothing.
    ~NetworkHttpClient() override;
    NetworkHttpClient(const NetworkHttpClient&) = delete;
    NetworkHttpClient& operator=(const NetworkHttpClient&) = delete;

    [[nodiscard]] rx::Cancellable send(const HttpRequest& request, Callback callback) override;

    // Consulted for every new TLS connection, after the standard chain check (nullptr: none).
    void setServerTrustEvaluator(std::shared_ptr<ServerTrustEvaluator> evaluator);
    const Limits& limits() const { return m_limits; }

private:
    Limits m_limits;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::shared_ptr<ServerTrustEvaluator> m_evaluator;
    std::shared_ptr<bool> m_alive;
};

} // namespace platform
