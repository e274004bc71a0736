/*
 * Reads the head of an HTTP/1 request from raw bytes and answers the questions that decide how its
 * body and connection are handled. endIn() finds where the head stops, parse() splits those bytes
 * strictly and gives nothing when a part is malformed, and the other methods work on the fields it
 * stored, matching names in any case.
 */
#include "request_head.h"

#include <QUrl>

namespace sample {

namespace {

// Tells whether the text is an HTTP token, the form methods and field names must have. An empty
// text, a blank or a colon fails.
bool isToken(QByteArrayView text)
{
    static constexpr QByteArrayView extra = "!#$%&'*+-.^_`|~";
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              extra.contains(c)))
            return false;
    return true;
}

// The comma-separated words of a field such as Connection, in lower case.
QList<QByteArray> wordsOf(const QByteArray& value)
{
    QList<QByteArray> words;
    for (const QByteArray& word : value.split(','))
        words.append(word.trimmed().toLower());
    return words;
}

} // namespace

std::optional<qsizetype> RequestHead::endIn(QByteArrayView bytes, qsizetype from)
{
    // A match starts at the LF of the last field line, so a caller resuming its search has to step
    // back two bytes: "\n\r" may be all that has come of the ending.
    for (qsizetype i = std::max<qsizetype>(0, from); i < bytes.size(); ++i) {
        if (bytes[i] != '\n')
            continue;
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            return i + 2;
        if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n')
            return i + 3;
    }
    return std::nullopt;
}

std::optional<RequestHead> RequestHead::parse(QByteArrayView bytes)
{
    QList<QByteArray> lines = bytes.toByteArray().split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // Drops what the closing blank line leaves after the split. An empty line between fields stays
    // and fails the colon test below.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return std::nullopt;
    // A doubled blank gives a fourth, empty piece, so it is refused.
    const QList<QByteArray> requestLine = lines.first().split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || requestLine[1].isEmpty())
        return std::nullopt;
    RequestHead head;
    head.method = requestLine[0];
    head.target = requestLine[1];
    if (requestLine[2] == "HTTP/1.1")
        head.minorVersion = 1;
    else if (requestLine[2] == "HTTP/1.0")
        head.minorVersion = 0;
    else
        return std::nullopt;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // Folded lines and names with blanks are what request smuggling is made of: refused.
        if (colon <= 0 || !isToken(line.left(colon)))
            return std::nullopt;
        head.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    return head;
}

std::optional<QByteArray> RequestHead::header(QByteArrayView name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

std::optional<qint64> RequestHead::contentLength() const
{
    std::optional<qint64> length;
    for (const auto& [key, value] : headers) {
        if (key.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        // toLongLong() alone would accept "+5", hence the digit test. "5" sent twice gives 5; "5"
        // and "6" give -1.
        const bool digits = !value.isEmpty() && std::all_of(value.begin(), value.end(),
                                                            [](char c) { return c >= '0' && c <= '9'; });
        if (!ok || !digits || (length && *length != number))
            return -1;
        length = number;
    }
    return length;
}

bool RequestHead::isChunked() const
{
    const auto coding = header("Transfer-Encoding");
    // Chunked must be the last coding for the body's end to be found: "gzip, chunked" counts,
    // "chunked, gzip" does not.
    return coding && !wordsOf(*coding).isEmpty() && wordsOf(*coding).last() == "chunked";
}

bool RequestHead::closesConnection() const
{
    const QList<QByteArray> words = wordsOf(header("Connection").value_or(QByteArray()));
    if (words.contains("close"))
        return true;
    return minorVersion == 0 && !words.contains("keep-alive");
}

ApiRequest RequestHead::toApiRequest() const
{
    const QUrl url = QUrl::fromEncoded(target);
    ApiRequest request;
    request.method = method;
    request.path = url.path();
    request.query = QUrlQuery(url);
    request.headers = headers;
    return request;
}

} // namespace sample
