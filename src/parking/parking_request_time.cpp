#include "parking/parking_request_time.h"

#include "kit/lumra_date_formatters.h"

#include <QUrl>

namespace parking {

QString parkingRequestTimeText(const QDateTime& date)
{
    const QString text = kit::LumraDateFormatters::API::requestOut().string(date);
    // Left unescaped: what a query may carry as it is, except "+", which a server reads as a blank.
    const QByteArray encoded = QUrl::toPercentEncoding(text, "!$&'()*,-./:;=?@_~");
    return QString::fromLatin1(encoded).replace(QStringLiteral("%2B"), QStringLiteral("%2b"));
}

} // namespace parking
