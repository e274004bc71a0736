#pragma once

#include "platform/http_client.h"
#include "platform/server_trust_evaluator.h"

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace platform {

// The HTTP client over Qt Network. Every request has two limits besides its own timeout: the longest
// wait for more data (idle) and the longest whole transfer, redirects included; either one ends it as
// timed out. An answer announcing a larger body than the limit, or passing it as it arrives (decoded),
// is aborted at once with DataLengthExceedsMaximum. Unless the request names an Accept-Encoding of its
// own, the client asks for gzip or deflate and undoes the coding itself (BodyDecoder), the one way every
// answer is read: one that is broken or cut short is a failed transfer, never an answer.
// Redirects (301, 302, 303, 307, 308) are followed here, one hop at a time, each sent once: only within
// the request's origin (scheme, host and port; one that leaves it ends the request before anything is
// sent there), at most five of them, 301 and 302 turning a POST into a GET and 303 any method but HEAD,
// without the body. The caller gets the last hop's answer whole, or an error. Header names go out
// exactly as given, so HTTP/2 (which lower-cases them) is never used.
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
