#include "kit/curl_command.h"

#include <QStringDecoder>

namespace kit {

QString CurlCommand::cURL(const Request& request, bool pretty)
{
    const QString newLine = pretty ? QStringLiteral("\\\n") : QString();
    QString out = QStringLiteral("curl ");

    out += pretty ? QStringLiteral("--request ") : QStringLiteral("-X ");
    out += request.method ? QString::fromUtf8(*request.method) : QStringLiteral("GET");
    out += QLatin1Char(' ') + newLine;

    if (pretty)
        out += QStringLiteral("--url ");
    out += QLatin1Char('\'') + (request.url ? request.url->toString(QUrl::FullyEncoded) : QString()) +
           QStringLiteral("' ") + newLine;

    for (const auto& [name, value] : request.headers) {
        out += pretty ? QStringLiteral("--header ") : QStringLiteral("-H ");
        out += QLatin1Char('\'') + QString::fromUtf8(name) + QStringLiteral(": ") + QString::fromUtf8(value) +
               QStringLiteral("' ") + newLine;
    }

    if (request.body) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString body = decoder.decode(*request.body);
        if (!decoder.hasError() && !body.isEmpty())
            out += QStringLiteral("--data '") + body + QLatin1Char('\'');
    }
    return out;
}

} // namespace kit
