/*
 * Turns an identity record into a user and reports on its optional fields.
 */
#include "model/user.h"

#include "platform/console.h"

namespace model {

std::optional<User> User::fromIdentityRecord(const std::optional<IdentityRecord>& record)
{
    if (!record)
        return std::nullopt;
    // Only absence is tested: a phone number that is present but empty still yields a user.
    if (!record->phoneNumber) {
        platform::Console::print(QStringLiteral("ERROR: Firebase User Phone Number Nil"));
        return std::nullopt;
    }
    return User{record->uid, record->phoneNumber, record->email, record->displayName};
}

bool User::hasDetails() const
{
    // An absent value counts as an empty one; text made of blanks passes, as nothing is trimmed.
    return !email.value_or(QString()).isEmpty() && !displayName.value_or(QString()).isEmpty();
}

QString User::description() const
{
    return QStringLiteral("\nUser Id         : ") + id + QStringLiteral("\nPhone Number    : ") +
           phoneNumber.value_or(QString()) + QStringLiteral("\nEmail Address   : ") +
           email.value_or(QString()) + QStringLiteral("\nDisplay Name    : ") +
           displayName.value_or(QString()) + QLatin1Char('\n');
}

} // namespace model
