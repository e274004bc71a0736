#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace backend {

// A failing HTTP status with the title and detail of the first error of the backend's error body.
struct StatusCodeError {
    int statusCode = 0;
    std::optional<QString> title;
    std::optional<QString> message;

    StatusCodeError() = default;
    // Reads {"errors": [{"title", "detail"}, ...]}; anything else leaves title and message absent.
    StatusCodeError(int statusCode, const std::optional<QByteArray>& data);

    friend bool operator==(const StatusCodeError&, const StatusCodeError&) = default;
};

} // namespace backend
