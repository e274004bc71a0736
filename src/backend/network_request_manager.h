#pragma once

#include "backend/api_error.h"
#include "backend/backend_error.h"
#include "platform/http_client.h"
#include "rx/publisher.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace backend {

// Runs every backend request: writes it to the console as a cURL line, sends it on the session (which
// undoes the answer's coding, as for every request), fails an answer over maxBodyBytes with
// DataLengthExceedsMaximum, retries transport failures after a second on the main loop (never an answer
// over the limit, which fails at once), and turns the answer into its body or an APIError.
class NetworkRequestManager {
public:
    using Result = rx::Publisher<QByteArray, BackendError>;

    explicit NetworkRequestManager(std::shared_ptr<platform::HttpClient> session,
                                   qint64 maxBodyBytes = platform::HttpClient::maxBodyBytes);

    // Nothing is sent until a subscriber comes; each subscription runs the request anew. The console
    // line is written here, once per call.
    Result request(const platform::HttpRequest& request, int retryCount) const;
    // The same, giving the whole answer (its headers too) where the body alone is not enough.
    rx::Publisher<platform::HttpResponse, BackendError> requestResponse(const platform::HttpRequest& request,
                                                                        int retryCount) const;

    // The answer mapped to its body, or the APIError it stands for.
    static std::variant<QByteArray, APIError> tryMapApiErrors(const platform::HttpResponse& response);
    // The request as the console shows it: credentials masked (kit::LogMasking).
    static QString consoleLine(const platform::HttpRequest& request);

    const std::shared_ptr<platform::HttpClient>& session() const { return m_session; }

private:
    std::shared_ptr<platform::HttpClient> m_session;
    qint64 m_maxBodyBytes;
};

} // namespace backend
