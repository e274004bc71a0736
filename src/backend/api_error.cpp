#include "backend/api_error.h"

#include "kit/localized_string.h"

namespace backend {

std::optional<int> APIError::status() const
{
    if (m_kind == Kind::statusCode)
        return m_status.statusCode;
    return std::nullopt;
}

QString APIError::errorDescription() const
{
    using Texts = kit::LocalizedString::Error::API;
    switch (m_kind) {
    case Kind::statusCode:
        return QLatin1Char('[') + QString::number(m_status.statusCode) + QStringLiteral("] ") +
               m_status.message.value_or(Texts::status_code());
    case Kind::invalidURL:
        return Texts::invalid_url();
    case Kind::badResponse:
        return Texts::bad_response();
    case Kind::badData:
        return Texts::bad_data();
    case Kind::unauthorized:
        return Texts::unauthorized();
    }
    return {};
}

QString APIError::debugDescription() const
{
    switch (m_kind) {
    case Kind::statusCode:
        return QStringLiteral("statusCode(") + QString::number(m_status.statusCode) +
               QStringLiteral(", title: ") + m_status.title.value_or(QStringLiteral("nil")) +
               QStringLiteral(", message: ") + m_status.message.value_or(QStringLiteral("nil")) +
               QLatin1Char(')');
    case Kind::invalidURL:
        return QStringLiteral("invalidURL(") + m_urlString.value_or(QStringLiteral("nil")) + QLatin1Char(')');
    case Kind::badResponse:
        return QStringLiteral("badResponse");
    case Kind::badData:
        return QStringLiteral("badData");
    case Kind::unauthorized:
        return QStringLiteral("unauthorized");
    }
    return {};
}

} // namespace backend
