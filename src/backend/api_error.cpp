/*
 * Puts a backend failure into words twice, once for the user and once for console lines, each time
 * choosing the text by the failure's kind.
 */
#include "backend/api_error.h"

#include "kit/localized_string.h"
#include "platform/console.h"

namespace backend {

std::optional<int> APIError::status() const
{
    // For the other kinds m_status is only a default-built placeholder, so its number must not be
    // given out.
    if (m_kind == Kind::statusCode)
        return m_status.statusCode;
    return std::nullopt;
}

QString APIError::errorDescription() const
{
    using Texts = kit::LocalizedString::Error::API;
    switch (m_kind) {
    case Kind::statusCode:
        // With status 404 and no message from the server this reads "[404] " and then the
        // localised status text; a message from the server replaces that text.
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
    // The switch has no default, so a compiler can warn about a new kind left out of it; this
    // return serves only a value outside the enum.
    return {};
}

QString APIError::debugDescription() const
{
    // The server's title and message, and an address made of its ids, go to the console as it shows them.
    const auto shown = [](const std::optional<QString>& text) {
        return text ? platform::Console::escaped(*text) : QStringLiteral("nil");
    };
    switch (m_kind) {
    case Kind::statusCode:
        return QStringLiteral("statusCode(") + QString::number(m_status.statusCode) +
               QStringLiteral(", title: ") + shown(m_status.title) + QStringLiteral(", message: ") +
               shown(m_status.message) + QLatin1Char(')');
    case Kind::invalidURL:
        return QStringLiteral("invalidURL(") + shown(m_urlString) + QLatin1Char(')');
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
