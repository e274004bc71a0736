#pragma once

#include "model/user.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace kit {

// What the console shows in place of secrets and personal data. Credentials are replaced by the
// mask; personal data keeps only enough to tell two values apart.
class LogMasking {
public:
    // The text written in place of a secret.
    static const QByteArray mask;

    // A header or body key that names a credential or a one-time code (any case, "-" and "_"
    // ignored): "client_secret", "jwtToken", "X-Api-Key", "Set-Cookie", "password", "code".
    static bool namesSecret(QStringView name);
    // A body key that names where a user lives or is (an address, a nickname of a place, a coordinate or
    // one of its parts): "address", "label", "coordinate", "latitude", "lng", "long".
    static bool namesPlace(QStringView name);
    // The header's value as the console shows it: an authorisation keeps its scheme
    // ("Bearer ********"), a header naming a secret is masked whole.
    static QByteArray maskedHeaderValue(const QByteArray& name, const QByteArray& value);
    // The JSON body with the value of every key naming a secret or a place masked, at any depth; the rest
    // stays byte for byte. A body that is not JSON (or too deep to read) shows only its length.
    static QByteArray maskedJsonBody(const QByteArray& body);

    // The text as the console shows a text from outside (platform::Console::escaped): backslashes,
    // controls, line separators and format characters escaped ("\\n", "\\u202e"), so a value cannot
    // forge, split or reverse a console line. Every masked value is.
    static QString escaped(const QString& text);

    // "+61 400 000 123" as "+** *** *** 123": only the last three digits are shown.
    static QString maskedPhoneNumber(const QString& phoneNumber);
    // "ada@example.org" as "a***@example.org".
    static QString maskedEmail(const QString& email);
    // "Ada Lovelace" as "A***".
    static QString maskedName(const QString& name);
    // The user with phone number, e-mail and display name masked (the id stays, escaped).
    static model::User maskedUser(const model::User& user);
};

} // namespace kit
