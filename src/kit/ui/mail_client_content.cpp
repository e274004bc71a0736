/*
 * Derives an identity string and a mailto address from a mail; the address is assembled as bytes
 * that are already percent-encoded.
 */
#include "kit/ui/mail_client_content.h"

#include <QTextDocumentFragment>

namespace kit {

namespace {

// Everything but the unreserved characters is escaped, so "&", "=", "?" and "+" in a text stay text.
QByteArray escaped(const QString& text, const QByteArray& keep = {})
{
    return QUrl::toPercentEncoding(text, keep);
}

QString withCrLf(QString text)
{
    // Folding every line ending to "\n" first keeps an existing "\r\n" from growing into "\r\r\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

QString MailClientContent::id() const
{
    return recipients.join(QString()) + subject.value_or(QString()) + body.value_or(QString());
}

QUrl MailClientContent::mailtoUrl() const
{
    QByteArray address = "mailto:";
    QList<QByteArray> to;
    // A comma inside a recipient becomes %2C, so only the joining commas separate addresses.
    for (const QString& recipient : recipients)
        to.append(escaped(recipient.trimmed(), "@"));
    address += to.join(',');

    QList<QByteArray> fields;
    if (subject)
        fields.append("subject=" + escaped(*subject));
    if (body) {
        const QString text = isHTML ? QTextDocumentFragment::fromHtml(*body).toPlainText() : *body;
        fields.append("body=" + escaped(withCrLf(text)));
    }
    if (!fields.isEmpty())
        address += '?' + fields.join('&');
    // Parsed as encoded, so escapes survive: no recipients and the subject "A&B" give
    // "mailto:?subject=A%26B".
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

} // namespace kit
