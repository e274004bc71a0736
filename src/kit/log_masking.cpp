#include "kit/log_masking.h"

#include "platform/console.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLatin1StringView>

namespace kit {

const QByteArray LogMasking::mask = QByteArrayLiteral("********");

namespace {

const QString kHidden = QStringLiteral("***");

// The first character of the text, a whole surrogate pair when it starts with one.
QString firstCharacter(const QString& text)
{
    if (text.size() >= 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
        return text.left(2);
    return text.left(1);
}

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype skipSpace(const QByteArray& json, qsizetype i)
{
    while (i < json.size() && isJsonSpace(json.at(i)))
        ++i;
    return i;
}

// From the opening quote at i, the index just past the closing one (in bytes or in UTF-16 units).
template <class Text>
qsizetype endOfString(const Text& json, qsizetype i)
{
    for (++i; i < json.size(); ++i) {
        if (json.at(i) == u'\\')
            ++i;
        else if (json.at(i) == u'"')
            return i + 1;
    }
    return json.size();
}

// From the first character of a value at i, the index just past it.
qsizetype endOfValue(const QByteArray& json, qsizetype i)
{
    const char first = i < json.size() ? json.at(i) : '\0';
    if (first == '"')
        return endOfString(json, i);
    if (first == '{' || first == '[') {
        int depth = 0;
        while (i < json.size()) {
            const char c = json.at(i);
            if (c == '"') {
                i = endOfString(json, i);
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return i + 1;
            ++i;
        }
        return i;
    }
    while (i < json.size() && !isJsonSpace(json.at(i)) && json.at(i) != ',' && json.at(i) != '}' &&
           json.at(i) != ']')
        ++i;
    return i;
}

// The text of a quoted key, its escapes resolved.
QString keyText(const QByteArray& quoted)
{
    if (!quoted.contains('\\'))
        return QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
    return QJsonDocument::fromJson('[' + quoted + ']').array().at(0).toString();
}

} // namespace

QString LogMasking::escaped(const QString& text)
{
    return platform::Console::escaped(text);
}

bool LogMasking::namesSecret(QStringView name)
{
    // "api_key", "API-Key" and "apikey" alike.
    QString folded = name.toString().toLower();
    folded.remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    static const QLatin1StringView kParts[] = {
        QLatin1StringView("token"),
        QLatin1StringView("secret"),
        QLatin1StringView("password"),
        QLatin1StringView("apikey"),
        QLatin1StringView("cookie"),
        QLatin1StringView("verificationid"),
        QLatin1StringView("verificationcode"),
    };
    for (const auto part : kParts) {
        if (folded.contains(part))
            return true;
    }
    // The one-time code of a sign-in.
    return folded == QLatin1String("code");
}

bool LogMasking::namesPlace(QStringView name)
{
    // Where a user lives or is: a favourite's address and nickname, a position of a trip.
    QString folded = name.toString().toLower();
    folded.remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    static const QLatin1StringView kNames[] = {
        QLatin1StringView("address"),     QLatin1StringView("label"),    QLatin1StringView("coordinate"),
        QLatin1StringView("coordinates"), QLatin1StringView("latitude"), QLatin1StringView("longitude"),
        QLatin1StringView("lat"),         QLatin1StringView("lng"),      QLatin1StringView("lon"),
        // A trip's direction step names its longitude so.
        QLatin1StringView("long"),
    };
    for (const auto known : kNames) {
        if (folded == known)
            return true;
    }
    return false;
}

QByteArray LogMasking::maskedHeaderValue(const QByteArray& name, const QByteArray& value)
{
    const QString text = QString::fromLatin1(name);
    if (text.compare(u"Authorization", Qt::CaseInsensitive) == 0 ||
        text.compare(u"Proxy-Authorization", Qt::CaseInsensitive) == 0) {
        const qsizetype blank = value.indexOf(' ');
        return blank >= 0 ? value.left(blank + 1) + mask : mask;
    }
    return namesSecret(text) ? mask : value;
}

QByteArray LogMasking::maskedJsonBody(const QByteArray& body)
{
    // A body that does not parse cannot be searched for its keys: none of it is shown.
    QJsonParseError error;
    QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QByteArrayLiteral("<") + QByteArray::number(body.size()) +
               QByteArrayLiteral(" bytes, not JSON>");

    // Well-formed JSON from here: a string followed by a colon is a key.
    const QByteArray maskedValue = '"' + mask + '"';
    QByteArray out;
    out.reserve(body.size());
    qsizetype i = 0;
    while (i < body.size()) {
        if (body.at(i) != '"') {
            out += body.at(i++);
            continue;
        }
        const qsizetype end = endOfString(body, i);
        const QByteArray quoted = body.mid(i, end - i);
        out += quoted;
        i = end;
        const qsizetype colon = skipSpace(body, i);
        if (colon < body.size() && body.at(colon) == ':' &&
            (namesSecret(keyText(quoted)) || namesPlace(keyText(quoted)))) {
            const qsizetype value = skipSpace(body, colon + 1);
            out += body.mid(i, value - i);
            out += maskedValue;
            i = endOfValue(body, value);
        }
    }
    // The parser takes hidden characters, controls too, standing unescaped in a text, where they would
    // break, clear or reverse the console line: they are written as their escapes, which read as the
    // same JSON. Outside texts only blanks may stand: line breaks and tabs there become spaces.
    const QString text = QString::fromUtf8(out);
    QString shown;
    shown.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        if (text.at(at) == u'"') {
            const qsizetype end = endOfString(text, at);
            shown += platform::Console::withHiddenEscaped(QStringView(text).mid(at, end - at));
            at = end;
            continue;
        }
        const QChar c = text.at(at++);
        shown += c == u'\n' || c == u'\r' || c == u'\t' ? QChar(u' ') : c;
    }
    return shown.toUtf8();
}

QString LogMasking::maskedPhoneNumber(const QString& phoneNumber)
{
    qsizetype digits = 0;
    for (const QChar c : phoneNumber)
        digits += c.isDigit() ? 1 : 0;
    // A number too short to hide anything but its last digits is hidden whole.
    qsizetype toHide = digits > 3 ? digits - 3 : digits;
    QString out = phoneNumber;
    for (QChar& c : out) {
        if (toHide > 0 && c.isDigit()) {
            c = QLatin1Char('*');
            --toHide;
        } else if (!c.isDigit() && c.isLetterOrNumber()) {
            c = QLatin1Char('*');
        }
    }
    return escaped(out);
}

QString LogMasking::maskedEmail(const QString& email)
{
    const qsizetype at = email.lastIndexOf(QLatin1Char('@'));
    if (at < 0)
        return maskedName(email);
    return escaped(firstCharacter(email.left(at))) + kHidden + escaped(email.mid(at));
}

QString LogMasking::maskedName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return escaped(name);
    return escaped(firstCharacter(trimmed)) + kHidden;
}

model::User LogMasking::maskedUser(const model::User& user)
{
    model::User shown = user;
    shown.id = escaped(shown.id);
    if (shown.phoneNumber)
        shown.phoneNumber = maskedPhoneNumber(*shown.phoneNumber);
    if (shown.email)
        shown.email = maskedEmail(*shown.email);
    if (shown.displayName)
        shown.displayName = maskedName(*shown.displayName);
    return shown;
}

} // namespace kit
