/*
 * A small HTTP/1.1 server on loopback that gives scripted answers and keeps each complete request
 * it reads. Accepting ties a socket's signals to readFrom, which cuts requests out of the
 * connection's buffer, has answerFor choose the answer, and then sends it or breaks the exchange
 * as told. All of this runs in slots, so nothing happens until the test turns the event loop, as
 * waitForRequests does.
 */
#include "support/loopback_server.h"

#include <QTcpSocket>
#include <QTest>

namespace testsupport {

namespace {

// Gives "GET /items" for one method, while an answer for any method is stored under "/items"
// alone; both kinds of key share the same maps.
QString key(const QByteArray& method, const QString& path)
{
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        // Any other status still makes a valid line: 418 goes out as "HTTP/1.1 418 Status".
        return "Status";
    }
}

bool hasHeader(const LoopbackServer::Headers& headers, const QByteArray& name)
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

// What one client connection has sent and not yet had answered. Once stalled is set, no further
// request is read from it. The socket is deleted by the disconnected handler or by the server's
// destructor.
struct LoopbackServer::Connection {
    QTcpSocket* socket = nullptr;
    QByteArray buffer;
    bool stalled = false;
};

LoopbackServer::Answer LoopbackServer::Answer::respond(int status, QByteArray body, Headers headers)
{
    Answer a;
    a.status = status;
    a.body = std::move(body);
    a.headers = std::move(headers);
    return a;
}

LoopbackServer::Answer LoopbackServer::Answer::json(int status, QByteArray body)
{
    return respond(status, std::move(body), {{"Content-Type", "application/json"}});
}

LoopbackServer::Answer LoopbackServer::Answer::drop()
{
    Answer a;
    a.kind = Kind::Drop;
    return a;
}

LoopbackServer::Answer LoopbackServer::Answer::cutOff()
{
    Answer a;
    a.kind = Kind::CutOff;
    return a;
}

LoopbackServer::Answer LoopbackServer::Answer::stall()
{
    Answer a;
    a.kind = Kind::Stall;
    return a;
}

// The first match wins, and a missing header looks the same as one with an empty value.
QByteArray LoopbackServer::Request::header(const QByteArray& name) const
{
    for (const auto& [n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

// Spelling, order and repeats stay as the client sent them.
QList<QByteArray> LoopbackServer::Request::headerNames() const
{
    QList<QByteArray> names;
    for (const auto& h : headers)
        names.append(h.first);
    return names;
}

LoopbackServer::LoopbackServer()
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    // Port 0 lets the system pick a free one, so servers in parallel tests do not collide; port()
    // tells which it was.
    m_server.listen(QHostAddress::LocalHost, 0);
}

LoopbackServer::~LoopbackServer()
{
    m_server.close();
    for (const auto& c : std::as_const(m_open)) {
        // Has to come before abort, which emits disconnected: the handler would otherwise take the
        // entry out of the list this loop is walking.
        QObject::disconnect(c->socket, nullptr, &m_server, nullptr);
        c->socket->abort();
        delete c->socket;
    }
}

quint16 LoopbackServer::port() const
{
    return m_server.serverPort();
}

QUrl LoopbackServer::url(const QString& pathAndQuery) const
{
    // The path follows the port directly, so it must begin with a slash. It is filled in last, so
    // a %20 inside it is not taken for a place marker.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
}

void LoopbackServer::setAnswer(const QString& path, Answer answer)
{
    // Stays in force for every request to the path until another call replaces it. The path is
    // matched without its query.
    m_fixed.insert(path, std::move(answer));
}

void LoopbackServer::setAnswer(const QByteArray& method, const QString& path, Answer answer)
{
    m_fixed.insert(key(method, path), std::move(answer));
}

void LoopbackServer::enqueue(const QString& path, Answer answer)
{
    // Each queued answer serves one request, in the order given; after that the fixed answer
    // applies again.
    m_queued[path].push_back(std::move(answer));
}

void LoopbackServer::enqueue(const QByteArray& method, const QString& path, Answer answer)
{
    m_queued[key(method, path)].push_back(std::move(answer));
}

void LoopbackServer::setDefaultAnswer(Answer answer)
{
    m_default = std::move(answer);
}

bool LoopbackServer::waitForRequests(qsizetype count, int timeoutMs) const
{
    // The count is the total on record, not the number still to come: with two already there,
    // waiting for one more means asking for 3.
    return QTest::qWaitFor([&] { return m_requests.size() >= count; }, timeoutMs);
}

// Queued answers go before fixed ones, and within each the method's own key before the bare path.
// So an answer queued for "/items" beats a fixed one for "GET /items", and the default comes last.
LoopbackServer::Answer LoopbackServer::answerFor(const QByteArray& method, const QString& path)
{
    for (const QString& k : {key(method, path), path}) {
        auto it = m_queued.find(k);
        if (it != m_queued.end() && !it->empty()) {
            Answer a = std::move(it->front());
            it->pop_front();
            return a;
        }
    }
    for (const QString& k : {key(method, path), path}) {
        auto it = m_fixed.constFind(k);
        if (it != m_fixed.cend())
            return *it;
    }
    return m_default;
}

void LoopbackServer::accept()
{
    // One signal may stand for several waiting connections, so all of them are taken.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        m_open.append(connection);
        // The handlers hold the connection weakly, leaving m_open as its owner; a strong pointer
        // would keep it alive as long as the socket's handlers.
        std::weak_ptr<Connection> weak = connection;
        QObject::connect(socket, &QTcpSocket::readyRead, &m_server, [this, weak] {
            if (auto c = weak.lock())
                readFrom(c);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, &m_server, [this, weak] {
            if (auto c = weak.lock()) {
                m_open.removeOne(c);
                // Deletion is put off because this runs inside a signal of that very socket.
                c->socket->deleteLater();
            }
        });
        // Bytes may have arrived before readyRead was connected, and no signal would announce them
        // again.
        readFrom(connection);
    }
}

// Called whenever bytes arrive, however they are split. Nothing leaves the buffer until a head and
// its whole body are there, so an early return just waits for more, and the next call parses the
// head again. Several requests in one batch are answered in turn.
void LoopbackServer::readFrom(const std::shared_ptr<Connection>& c)
{
    c->buffer.append(c->socket->readAll());
    while (!c->stalled) {
        const qsizetype headEnd = c->buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QList<QByteArray> lines = c->buffer.left(headEnd).split('\n');
        Request request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        const QByteArray target = requestLine.value(1);
        // "/items?id=3" gives the path "/items" and the query "id=3". Percent escapes are not
        // decoded, so an answer's path must be written as the client sends it.
        const qsizetype q = target.indexOf('?');
        request.path = QString::fromUtf8(q < 0 ? target : target.left(q));
        request.query = q < 0 ? QByteArray() : target.mid(q + 1);
        // Without a Content-Length header the request counts as having no body.
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            // Splitting at the line feed leaves the carriage return on each line.
            if (line.endsWith('\r'))
                line.chop(1);
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon);
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                contentLength = value.toLongLong();
        }
        const qsizetype bodyStart = headEnd + 4;
        if (c->buffer.size() - bodyStart < contentLength)
            return;
        request.body = c->buffer.mid(bodyStart, contentLength);
        // What remains is the start of the next request, if the client has already sent one.
        c->buffer.remove(0, bodyStart + contentLength);

        const bool close = request.header("Connection").compare("close", Qt::CaseInsensitive) == 0;
        const Answer answer = answerFor(request.method, request.path);
        // Recorded before anything is written, so a client that holds its answer can rely on the
        // request being listed.
        m_requests.append(request);

        switch (answer.kind) {
        case Answer::Kind::Stall:
            // The connection stays open without an answer; later bytes are buffered but not
            // parsed.
            c->stalled = true;
            return;
        case Answer::Kind::Drop:
            c->stalled = true;
            // The disconnected handler may run within this call and drop the connection from
            // m_open; the caller's own pointer keeps it alive until the return.
            c->socket->abort();
            return;
        case Answer::Kind::CutOff:
            c->stalled = true;
            // Promises ten bytes and sends four, so the client sees the body end too early.
            c->socket->write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf");
            c->socket->flush();
            c->socket->disconnectFromHost();
            return;
        case Answer::Kind::Respond: {
            QByteArray out =
                "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
            for (const auto& [name, value] : answer.headers)
                out += name + ": " + value + "\r\n";
            // A length given by the test is kept as it is, even when it differs from the body's.
            if (!hasHeader(answer.headers, "Content-Length"))
                out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
            if (close)
                out += "Connection: close\r\n";
            out += "\r\n";
            // An answer to HEAD still states the length but carries no body.
            if (request.method != "HEAD")
                out += answer.body;
            c->socket->write(out);
            if (close) {
                c->stalled = true;
                // Closes only after the bytes still waiting have been written, unlike abort.
                c->socket->disconnectFromHost();
                return;
            }
            // Leaves the switch, not the loop, so a further request already in the buffer is
            // served next.
            break;
        }
        }
    }
}

} // namespace testsupport
