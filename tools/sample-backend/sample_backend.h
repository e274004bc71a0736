#pragma once

#include "backend_options.h"
#include "fault_injector.h"
#include "http_reply.h"

#include <QAbstractHttpServer>
#include <QUrl>
#include <functional>
#include <memory>

class QHttpServerResponder;

namespace sample {

class BackendApi;
class BackendClock;
class IdentityService;
class SampleCity;
class TokenSigner;
struct ApiRequest;

// The sample backend on 127.0.0.1: the REST API under "/api", the identity service under
// "/identity/v1", the app's outside web pages under "/pages" and the test controls under "/_control"
// (faults and the clock). Start it in
// process with start(), or run the lumra-sample-backend program.
class SampleBackend : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit SampleBackend(BackendOptions options, QObject* parent = nullptr);
    ~SampleBackend() override;

    // Listens on 127.0.0.1 at the options' port (0: a free one); false when that fails.
    bool start();
    quint16 port() const { return m_port; }
    QUrl baseUrl() const;
    QUrl apiBase() const;      // the app's LUMRA_API_BASE
    QUrl identityBase() const; // the identity protocol's base
    QUrl pagesBase() const;    // the app's LUMRA_PAGES_BASE

    FaultInjector& faults() { return m_faults; }
    BackendClock& clock() { return *m_clock; }
    const BackendOptions& options() const { return m_options; }
    // What "/_control" requests must send as X-Control-Token.
    QString controlToken() const { return m_options.controlToken; }

    // Where request lines and identity codes go; standard output by default.
    void setLogger(std::function<void(const QString&)> logger) { m_logger = std::move(logger); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    HttpReply dispatch(const ApiRequest& request);
    // What a request whose body has not come yet is refused with; nothing lets it go on.
    std::optional<HttpReply> refusalBeforeBody(const ApiRequest& head);
    HttpReply control(const ApiRequest& request);
    // Why a "/_control" request is refused: no or a wrong token, a web page's Origin, a Host
    // other than this server's loopback address (a rebound DNS name), a body that is not JSON.
    std::optional<HttpReply> controlRefusal(const ApiRequest& request) const;
    HttpReply faultReply(const ApiRequest& request, const FaultRule& rule);
    void log(const QString& text) const;

    BackendOptions m_options;
    quint16 m_port = 0;
    std::function<void(const QString&)> m_logger;
    FaultInjector m_faults;
    std::unique_ptr<BackendClock> m_clock;
    std::unique_ptr<SampleCity> m_city;
    std::unique_ptr<TokenSigner> m_signer;
    std::unique_ptr<IdentityService> m_identity;
    std::unique_ptr<BackendApi> m_api;
};

} // namespace sample
