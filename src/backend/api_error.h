#pragma once

#include "backend/status_code_error.h"

#include <QString>

#include <optional>

namespace backend {

// Every backend failure that is not a transport failure.
class APIError {
public:
    enum class Kind { statusCode, invalidURL, badResponse, badData, unauthorized };

    static APIError statusCode(StatusCodeError error)
    {
        return APIError(Kind::statusCode, std::move(error), {});
    }
    static APIError invalidURL(std::optional<QString> urlString)
    {
        return APIError(Kind::invalidURL, {}, std::move(urlString));
    }
    static APIError badResponse() { return APIError(Kind::badResponse, {}, {}); }
    static APIError badData() { return APIError(Kind::badData, {}, {}); }
    static APIError unauthorized() { return APIError(Kind::unauthorized, {}, {}); }

    Kind kind() const { return m_kind; }
    // Set only for statusCode.
    const StatusCodeError* statusCodeError() const
    {
        return m_kind == Kind::statusCode ? &m_status : nullptr;
    }
    // The status of a statusCode failure, else nothing.
    std::optional<int> status() const;
    // The address text of invalidURL.
    const std::optional<QString>& urlString() const { return m_urlString; }

    // The localised text shown to the user.
    QString errorDescription() const;
    // The case name with its payload, for console lines.
    QString debugDescription() const;

    friend bool operator==(const APIError&, const APIError&) = default;

private:
    APIError(Kind kind, StatusCodeError status, std::optional<QString> urlString)
        : m_kind(kind)
        , m_status(std::move(status))
        , m_urlString(std::move(urlString))
    {
    }

    Kind m_kind;
    StatusCodeError m_status;
    std::optional<QString> m_urlString;
};

} // namespace backend
