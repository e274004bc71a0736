/*
 * Asks for gzip on the way out and undoes it on the way in, holding the body to a size limit. A
 * request passes through acceptingGzip before it is sent, and its response through decoded, which
 * calls gunzip once for each coding named. Failures come back as the UrlError side of the variant.
 */
#include "backend/answer_encoding.h"

#include "platform/body_inflater.h"

namespace backend {

namespace {

using platform::BodyInflater;
using platform::UrlError;

// Removes every header of that name, whatever its case, since a name may occur more than once.
void dropHeader(platform::HttpHeaders& headers, const char* name)
{
    headers.removeIf(
        [name](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace

platform::HttpRequest AnswerEncoding::acceptingGzip(platform::HttpRequest request)
{
    // A caller that set its own Accept-Encoding keeps it, and no second one is added.
    for (const auto& [name, value] : request.headers) {
        if (name.compare("Accept-Encoding", Qt::CaseInsensitive) == 0)
            return request;
    }
    request.headers.append({QByteArray("Accept-Encoding"), QByteArray("gzip")});
    return request;
}

UrlError AnswerEncoding::tooLarge(qint64 maxBodyBytes)
{
    return BodyInflater::tooLarge(maxBodyBytes);
}

std::variant<QByteArray, UrlError> AnswerEncoding::gunzip(QByteArrayView body, qint64 maxBodyBytes)
{
    BodyInflater inflater(BodyInflater::Format::gzip, maxBodyBytes);
    // A failed feed skips finish. Either failure must leave an error in the inflater, as it is
    // dereferenced here.
    if (!inflater.feed(body) || !inflater.finish())
        return *inflater.error();
    return inflater.takeBody();
}

std::variant<platform::HttpResponse, UrlError> AnswerEncoding::decoded(platform::HttpResponse response,
                                                                       qint64 maxBodyBytes)
{
    // The codings in the order they were applied: "GZIP, identity" gives just "gzip". A header
    // with no value splits into one empty item, which is skipped.
    QList<QByteArray> codings;
    for (const QByteArray& coding : response.header("Content-Encoding").split(',')) {
        const QByteArray name = coding.trimmed().toLower();
        if (!name.isEmpty() && name != "identity")
            codings.append(name);
    }
    // A HEAD or 204 answer names the coding of a body it does not carry.
    if (!codings.isEmpty() && !response.body.isEmpty()) {
        // Undone last applied first.
        for (auto it = codings.crbegin(); it != codings.crend(); ++it) {
            if (*it != "gzip" && *it != "x-gzip")
                return BodyInflater::unreadable(QStringLiteral("it came in the \"") +
                                                QString::fromLatin1(*it) +
                                                QStringLiteral("\" encoding, which was not asked for"));
            // The limit holds for each layer, so a body packed twice can't outgrow it halfway.
            auto inflated = gunzip(response.body, maxBodyBytes);
            if (auto* error = std::get_if<UrlError>(&inflated))
                return *error;
            response.body = std::get<QByteArray>(std::move(inflated));
        }
        // Both headers describe the packed body. Left in place, they would make a later reader
        // unpack it again or expect the wrong length.
        dropHeader(response.headers, "Content-Encoding");
        dropHeader(response.headers, "Content-Length");
    }
    // Catches a body that came without a coding. One of exactly maxBodyBytes still passes.
    if (response.body.size() > maxBodyBytes)
        return tooLarge(maxBodyBytes);
    return response;
}

} // namespace backend
