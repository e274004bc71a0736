/*
 * Turns one HTTP request into a publisher that sends it, retries transport failures and sorts the
 * answer into a body or an error. The request is printed first; each subscription then goes
 * through dataTask, the retry step and tryMapApiErrors, in that order. Status codes are judged
 * after the retry step, so an error status is not sent again from here. Publishers carry copies of
 * the session, request and limit, so they can be subscribed to after the manager is gone.
 */
#include "backend/network_request_manager.h"

#include "backend/retry_with_delay.h"
#include "kit/curl_command.h"
#include "kit/log_masking.h"
#include "platform/body_inflater.h"
#include "platform/console.h"
#include "rx/fail.h"
#include "rx/just.h"
#include "rx/scheduler.h"

#include <chrono>

namespace backend {

namespace {

// The pause is the same before every retry, so a request that uses two retries spends two seconds
// waiting on top of its sends.
constexpr auto kRetryDelay = std::chrono::seconds(1);

// One send of the request on the session: its answer, or the transport failure. The session reads the
// body, its coding undone within its own limit, as it does for every request; an answer over the
// runner's limit fails as one over the session's does, retries included.
rx::Publisher<platform::HttpResponse, platform::UrlError>
dataTask(std::shared_ptr<platform::HttpClient> session, platform::HttpRequest request, qint64 maxBodyBytes)
{
    using Down = rx::SubscriberPtr<platform::HttpResponse, platform::UrlError>;
    return rx::Publisher<platform::HttpResponse, platform::UrlError>(
        [session, request, maxBodyBytes](Down down) {
            return session->send(request, [down, maxBodyBytes](platform::HttpResult result) {
                // A body of exactly maxBodyBytes still passes; one byte more falls through to the
                // failure below.
                if (auto* response = std::get_if<platform::HttpResponse>(&result);
                    response && response->body.size() <= maxBodyBytes) {
                    down->onValue(*response);
                    down->onCompletion(rx::Completion<platform::UrlError>::finished());
                    return;
                }
                // Two cases end here: a transport error is passed on unchanged, and an oversized
                // answer, which is no UrlError yet, is given one.
                down->onCompletion(rx::Completion<platform::UrlError>::failure(
                    std::holds_alternative<platform::UrlError>(result)
                        ? std::get<platform::UrlError>(result)
                        : platform::BodyInflater::tooLarge(maxBodyBytes)));
            });
        });
}

} // namespace

NetworkRequestManager::NetworkRequestManager(std::shared_ptr<platform::HttpClient> session,
                                             qint64 maxBodyBytes)
    : m_session(std::move(session))
    , m_maxBodyBytes(maxBodyBytes)
{
}

QString NetworkRequestManager::consoleLine(const platform::HttpRequest& request)
{
    kit::CurlCommand::Request curl;
    curl.method = request.method.isEmpty() ? std::optional<QByteArray>() : request.method;
    curl.url = request.url;
    // Masking applies to the copy made for the console only; the request that is sent keeps its
    // real header values and body.
    for (const auto& [name, value] : request.headers)
        curl.headers.append({name, kit::LogMasking::maskedHeaderValue(name, value)});
    if (!request.body.isEmpty())
        curl.body = kit::LogMasking::maskedJsonBody(request.body);
    return kit::CurlCommand::cURL(curl, false);
}

std::variant<QByteArray, APIError>
NetworkRequestManager::tryMapApiErrors(const platform::HttpResponse& response)
{
    const int status = response.status;
    if (status < 100)
        return APIError::badResponse();
    // 401 has to be picked out before the range test, which would turn it into an ordinary
    // statusCode error and hide a refused token from callers.
    if (status == 401)
        return APIError::unauthorized();
    if (status < 200 || status > 299)
        return APIError::statusCode(StatusCodeError(status, response.body));
    // A 200 without a body is badData, while a 204 succeeds with an empty array, so callers that
    // parse the body must expect an empty one.
    if (response.body.isEmpty() && status != 204)
        return APIError::badData();
    return response.body;
}

NetworkRequestManager::Result NetworkRequestManager::request(const platform::HttpRequest& request,
                                                             int retryCount) const
{
    return requestResponse(request, retryCount).map([](const platform::HttpResponse& response) {
        return response.body;
    });
}

rx::Publisher<platform::HttpResponse, BackendError>
NetworkRequestManager::requestResponse(const platform::HttpRequest& request, int retryCount) const
{
    platform::Console::print(consoleLine(request));

    const std::function<bool(const platform::UrlError&)> condition =
        [retryCount](const platform::UrlError& e) {
            // The failure is printed even when no retry follows, as with a retryCount of 0.
            platform::Console::print(QStringLiteral("retryWithDelay error"), e.code,
                                     platform::Console::escaped(e.description));
            // An answer refused for its size would be refused again.
            return retryCount > 0 && !e.isAnswerTooLarge();
        };
    using Answer = rx::Publisher<platform::HttpResponse, BackendError>;
    // The main loop is looked up at each subscription, as the retry delay runs there.
    return Answer([session = m_session, request, retryCount, condition, maxBodyBytes = m_maxBodyBytes](
                      rx::SubscriberPtr<platform::HttpResponse, BackendError> down) {
        // The retry wraps the bare send, before errors are mapped: with a retryCount of 2 a
        // timeout can lead to three sends, but a 500 counts as an answer and is sent once.
        return retryWithDelay(dataTask(session, request, maxBodyBytes), retryCount, kRetryDelay,
                              rx::Scheduler::main(), condition)
            .mapError([](const platform::UrlError& e) { return BackendError(e); })
            .flatMap([](const platform::HttpResponse& response) -> Answer {
                auto mapped = tryMapApiErrors(response);
                // The mapped body serves only as the sign of success; the whole response goes on,
                // so that its headers survive.
                if (std::holds_alternative<QByteArray>(mapped))
                    return rx::Just<platform::HttpResponse, BackendError>(response);
                return rx::Fail<platform::HttpResponse, BackendError>(
                    BackendError(std::get<APIError>(mapped)));
            })
            .subscribe(std::move(down));
    });
}

} // namespace backend
