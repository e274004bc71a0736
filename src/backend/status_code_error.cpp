/*
 * Extracts a title and detail from a JSON error body, stopping at the first sign of another shape.
 */
#include "backend/status_code_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace backend {

StatusCodeError::StatusCodeError(int status, const std::optional<QByteArray>& data)
    : statusCode(status)
{
    // Absent data is parsed as empty bytes, which yields no object and ends here.
    const QJsonDocument document = QJsonDocument::fromJson(data.value_or(QByteArray()));
    if (!document.isObject())
        return;
    const QJsonValue errors = document.object().value(QLatin1String("errors"));
    if (!errors.isArray() || errors.toArray().isEmpty())
        return;
    const QJsonArray list = errors.toArray();
    // One element that is not an object rejects the whole list, even after a well-formed first
    // one.
    for (const QJsonValue& element : list) {
        if (!element.isObject())
            return;
    }
    const QJsonObject first = list.first().toObject();
    if (const QJsonValue t = first.value(QLatin1String("title")); t.isString())
        title = t.toString();
    if (const QJsonValue d = first.value(QLatin1String("detail")); d.isString())
        message = d.toString();
}

} // namespace backend
