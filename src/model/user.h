#pragma once

#include <QString>

#include <optional>

namespace model {

// The signed-in user as the session knows them.
struct User {
    // The identity service's own record of a user.
    struct IdentityRecord {
        QString uid;
        std::optional<QString> phoneNumber;
        std::optional<QString> email;
        std::optional<QString> displayName;
    };

    QString id;
    std::optional<QString> phoneNumber;
    std::optional<QString> email;
    std::optional<QString> displayName;

    // Nothing without a record, and nothing (with a console line) for a record without a phone number.
    static std::optional<User> fromIdentityRecord(const std::optional<IdentityRecord>& record);

    // Both e-mail and display name are given and not empty.
    bool hasDetails() const;
    // The four labelled lines written when the user changes.
    QString description() const;

    friend bool operator==(const User&, const User&) = default;
};

} // namespace model
