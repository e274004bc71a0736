#include "kit/curl_command.h"

#include <QStringDecoder>

namespace kit {

QString CurlCommand::quoted(const QString& argument)
{
    QString out;
    out.reserve(argument.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : argument) {
        if (c == QLatin1Char('\''))
            out += QStringLiteral("'\\''");
        else
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

QString CurlCommand::cURL(const Request& request, bool pretty)
{
    const QString newLine = pretty ? QStringLiteral("\\\n") : QString();
    QString out = QStringLiteral("curl ");

    out += pretty ? QStringLiteral("--request ") : QStringLiteral("-X ");
    out += quoted(request.method ? QString::fromUtf8(*request.method) : QStringLiteral("GET"));
    out += QLatin1Char(' ') + newLine;

    const QString url = request.url ? request.url->toString(QUrl::FullyEncoded) : QString();
    // A bare address starting with a dash would be read as an option.
    if (pretty || url.startsWith(QLatin1Char('-')))
        out += QStringLiteral("--url ");
    out += quoted(url) + QLatin1Char(' ') + newLine;

    for (const auto& [name, value] : request.headers) {
        out += pretty ? QStringLiteral("--header ") : QStringLiteral("-H ");
        out += quoted(QString::fromUtf8(name) + QStringLiteral(": ") + QString::fromUtf8(value)) +
               QLatin1Char(' ') + newLine;
    }

    if (request.body) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString body = decoder.decode(*request.body);
        // A shell word cannot carry a NUL: such a body is left out like one that is not text.
        if (!decoder.hasError() && !body.isEmpty() && !body.contains(QChar(u'\0'))) {
            // --data would read a file for a body starting with "@".
            out +=
                body.startsWith(QLatin1Char('@')) ? QStringLiteral("--data-raw ") : QStringLiteral("--data ");
            out += quoted(body);
        }
    }
    return out;
}

} // namespace kit
