#pragma once

#include <QString>

#include <optional>

namespace shell {

// The category of the last answered notification the app knows: only "demo". Set by the application
// delegate; nothing reads it.
class RemoteNotificationCategory {
public:
    enum class Identifier { demo };

    static std::optional<Identifier>& current();
    // The category for an identifier, by exact match.
    static std::optional<Identifier> fromRawValue(const QString& raw);
};

} // namespace shell
