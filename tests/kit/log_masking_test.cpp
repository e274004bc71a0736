/*
 * Checks what headers, JSON bodies and user details look like once they are masked for the
 * console. Two rules run through the tests: secrets and personal data shrink to a fixed mask or a
 * short hint, and whatever remains is escaped so that it cannot break, reorder or hide part of a
 * log line. Most tests are tables of input and expected output, printing the input when a case
 * fails. The body tests compare raw bytes, because the layout of the JSON has to survive as well.
 */
#include "kit/log_masking.h"

#include "qt_printers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>
#include <vector>

using kit::LogMasking;

namespace {

TEST(LogMasking, HeadersNamingCredentialsAreMaskedInAnyCase)
{
    struct Case {
        QByteArray name;
        QByteArray value;
        QByteArray shown;
    };
    // The mask has eight asterisks whatever the length, so "k" and "s3cret" look alike. For the
    // authorization headers a scheme word before a blank is kept: "Bearer eyJ.abc" shows "Bearer
    // ********", while a value without a blank is masked whole. Cookies get no such treatment, so
    // "session=abc; HttpOnly" disappears entirely. Names such as client_id, which identify but
    // don't authenticate, pass through.
    const std::vector<Case> cases = {
        {"Authorization", "Bearer eyJ.abc", "Bearer ********"},
        {"authorization", "Bearer eyJ.abc", "Bearer ********"},
        {"Proxy-Authorization", "Basic dXNlcjpwdw==", "Basic ********"},
        {"PROXY-AUTHORIZATION", "dXNlcjpwdw==", "********"},
        {"client_secret", "s3cret", "********"},
        {"CLIENT_SECRET", "s3cret", "********"},
        {"X-Refresh-Token", "r.t", "********"},
        {"x-api-secret-key", "k", "********"},
        {"client_id", "4c75", "4c75"},
        {"Content-Type", "application/json", "application/json"},
        {"deviceName", "Ann's phone", "Ann's phone"},
        {"Cookie", "session=abc", "********"},
        {"set-cookie", "session=abc; HttpOnly", "********"},
        {"X-Api-Key", "k1", "********"},
        {"x_api_key", "k1", "********"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogMasking::maskedHeaderValue(c.name, c.value), c.shown) << c.name.constData();
}

TEST(LogMasking, BodyKeysNamingTokensOrSecretsAreMaskedAtAnyDepthAndTheRestKeptByteForByte)
{
    // Each pair is the body as sent and as shown. Line breaks and tabs between values become one
    // blank per character, so "\r\n" and two spaces give four blanks. Masked objects, arrays,
    // numbers and null turn into a JSON string, which keeps the result parseable. A key is decoded
    // before it is matched but printed as sent. Matching on short words is not by substring:
    // "code" is masked while "postcode" stays, and "long" is masked while "longest" stays. Some
    // literals are split because a hex escape would swallow a following "b" or "e" as another
    // digit.
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {R"({"jwtToken":"id.token","product":"lumra"})", R"({"jwtToken":"********","product":"lumra"})"},
        // Key order and spacing stay as sent, but for line breaks and tabs between values, which would
        // break the console line: they read as blanks, the same JSON.
        {"{\n  \"z\" : 1,\r\n  \"jwtToken\" : \"id.token\" ,\n\t\"a\": 2\n}",
         "{   \"z\" : 1,    \"jwtToken\" : \"********\" ,  \"a\": 2 }"},
        {R"({"session":{"user":{"refreshToken":"r.t"},"uid":"u1"}})",
         R"({"session":{"user":{"refreshToken":"********"},"uid":"u1"}})"},
        {R"([{"idToken":"a"},{"name":"b","list":[{"client_secret":"c"}]}])",
         R"([{"idToken":"********"},{"name":"b","list":[{"client_secret":"********"}]}])"},
        // A whole value under a secret key, whatever its kind.
        {R"({"secrets":{"a":[1,{"b":"}"}]},"after":true,"TOKEN":null,"n":[1]})",
         R"({"secrets":"********","after":true,"TOKEN":"********","n":[1]})"},
        {R"({"jwtToken":"a\"b\\","x":"y"})", R"({"jwtToken":"********","x":"y"})"},
        {R"({"jwt\u0054oken":"id.token"})", R"({"jwt\u0054oken":"********"})"},
        // Texts that only mention a token are not keys.
        {R"({"note":"token: abc","quoted":"\"jwtToken\":\"x\"","list":["secret"]})",
         R"({"note":"token: abc","quoted":"\"jwtToken\":\"x\"","list":["secret"]})"},
        {R"({"score":10})", R"({"score":10})"},
        // Credentials by other names, and the sign-in's one-time code and its verification.
        {R"({"apikey":"k","api_key":"k","password":"p","Password2":"p","code":"123456","verificationId":"v"})",
         R"({"apikey":"********","api_key":"********","password":"********","Password2":"********","code":"********","verificationId":"********"})"},
        {R"({"countryCode":"AU","postcode":"3000"})", R"({"countryCode":"AU","postcode":"3000"})"},
        // A favourite's address, nickname and position, and a trip's positions, are a user's whereabouts.
        {R"([{"label":"Mum's","type":"home","address":"1 Quarry Road","coordinate":{"latitude":-37.8,"longitude":144.9},"order":1}])",
         R"([{"label":"********","type":"home","address":"********","coordinate":"********","order":1}])"},
        {R"({"positions":[{"lat":-37.81,"lng":144.96,"speed":4}]})",
         R"({"positions":[{"lat":"********","lng":"********","speed":4}]})"},
        {R"({"currentDirectionStep":{"lat":-37.81,"long":144.96,"lon":1,"longest":2}})",
         R"({"currentDirectionStep":{"lat":"********","long":"********","lon":"********","longest":2}})"},
        // Line separators that JSON allows unescaped are escaped, and still read the same.
        {"{\"name\":\"a\xE2\x80\xA8"
         "b\xC2\x85\"}",
         R"({"name":"a\u2028b\u0085"})"},
        // So are the controls and format characters the parser takes unescaped in a text: a screen clear,
        // a bell, a forged line, an override that reverses the line, isolates and invisible marks.
        {"{\"name\":\"\x1b[2J\x1b[H\x07\rok\nForged line\t\x7f\"}",
         R"({"name":"\u001b[2J\u001b[H\u0007\rok\nForged line\t\u007f"})"},
        {"{\"name\":\"gpj.\xE2\x80\xAE"
         "exe \xE2\x81\xA6x\xE2\x81\xA9 \xE2\x80\x8B\xEF\xBB\xBF\"}",
         R"({"name":"gpj.\u202eexe \u2066x\u2069 \u200b\ufeff"})"},
    };
    for (const auto& [body, shown] : cases)
        EXPECT_EQ(LogMasking::maskedJsonBody(body), shown) << body.constData();
}

TEST(LogMasking, ABodyThatDoesNotParseShowsOnlyItsLength)
{
    // Valid JSON, but nested deeper than the parser accepts, so it must be handled like broken
    // input. Its size is 2000 + 22 + 2000, which shows as "<4022 bytes, not JSON>".
    const QByteArray deep = QByteArray(2000, '[') + R"({"refreshToken":"r.t"})" + QByteArray(2000, ']');
    // These bodies have no reliable structure in which to find the secret keys: form data, an
    // unterminated string, a trailing comma, invalid UTF-8, excessive depth and plain text. Not
    // even a part that looks harmless is shown.
    const std::vector<QByteArray> bodies = {
        "jwtToken=abc&x=1",
        R"({"jwtToken":"unterminated)",
        R"({"refreshToken":"r.t",})",
        "{\"refreshToken\":\"r.t\",\"name\":\"\xff\xfe\"}",
        deep,
        "plain text",
    };
    for (const auto& body : bodies) {
        const QByteArray shown = LogMasking::maskedJsonBody(body);
        // The count is in bytes of the raw body. The failure message prints just the first 60,
        // since the nested case is thousands of bytes long.
        EXPECT_EQ(shown, "<" + QByteArray::number(body.size()) + " bytes, not JSON>")
            << body.left(60).constData();
        EXPECT_FALSE(shown.contains("r.t"));
    }
}

TEST(LogMasking, MaskedValuesCannotSplitOrForgeAConsoleLine)
{
    EXPECT_EQ(LogMasking::escaped(u"a\\b\n\r\t\u0007\u2028\u2029\u0085c"_qs),
              u"a\\\\b\\n\\r\\t\\u0007\\u2028\\u2029\\u0085c"_qs);
    // The part from the @ onwards is shown unmasked, so a line break hidden there has to be
    // escaped or the rest would start a log line of its own.
    EXPECT_EQ(LogMasking::maskedEmail(u"ada@evil.org\nUPDATED USER admin"_qs),
              u"a***@evil.org\\nUPDATED USER admin"_qs);
    // The hint is the first character of the value, here a line separator. It must be picked
    // before escaping; otherwise the hint would be a lone backslash.
    EXPECT_EQ(LogMasking::maskedEmail(u"\u2028x@a.org"_qs), u"\\u2028***@a.org"_qs);
    // A name made up of blanks has no visible character to use as a hint, so it is escaped without
    // any mask.
    EXPECT_EQ(LogMasking::maskedName(u"\r\n"_qs), u"\\r\\n"_qs);
    // The last three digits are kept and other characters hold their place, so the break appears
    // between the masked part and "123".
    EXPECT_EQ(LogMasking::maskedPhoneNumber(u"+61 400\n123"_qs), u"+** ***\\n123"_qs);
    // The fields are id, phone number, email and display name. The id is needed to tell users
    // apart, so it is escaped but not masked.
    const model::User user{u"u\n1"_qs, std::nullopt, u"ada@ex\u2029ample.org"_qs, u"\u0007Ada"_qs};
    const model::User shown = LogMasking::maskedUser(user);
    EXPECT_EQ(shown.id, u"u\\n1"_qs);
    EXPECT_EQ(shown.email, u"a***@ex\\u2029ample.org"_qs);
    EXPECT_EQ(shown.displayName, u"\\u0007***"_qs);
}

TEST(LogMasking, FormatCharactersCannotReverseOrHideTheRestOfAConsoleLine)
{
    // Right-to-left override, isolates, a mark, a zero-width joiner, a byte-order mark and a tag
    // character beyond the basic plane; letters and emoji of any script stay as they are.
    const struct {
        QString value;
        QString shown;
    } names[] = {
        {u"\u202Eevil"_qs, u"\\u202e***"_qs},         {u"\u2066x"_qs, u"\\u2066***"_qs},
        {u"\U000E0001x"_qs, u"\\udb40\\udc01***"_qs}, {u"\u00C9lodie"_qs, u"\u00C9***"_qs},
        {u"\U0001F600x"_qs, u"\U0001F600***"_qs},
    };
    for (const auto& c : names)
        EXPECT_EQ(LogMasking::maskedName(c.value), c.shown) << c.value.toStdString();
    EXPECT_EQ(LogMasking::maskedEmail(u"ada@\u202Egro.elpmaxe"_qs), u"a***@\\u202egro.elpmaxe"_qs);
    EXPECT_EQ(LogMasking::escaped(u"a\u200Fb\u200Dc\uFEFFd\u00ADe"_qs),
              u"a\\u200fb\\u200dc\\ufeffd\\u00ade"_qs);
    const model::User user{u"u\u202E1"_qs, std::nullopt, u"\u2067a@b.org"_qs, u"Ada"_qs};
    EXPECT_EQ(LogMasking::maskedUser(user).id, u"u\\u202e1"_qs);
    EXPECT_EQ(LogMasking::maskedUser(user).email, u"\\u2067***@b.org"_qs);

    // In a body too, where the escape reads the same to a JSON reader.
    const QByteArray body = QStringLiteral(u"{\"name\":\"\u202Eab\U000E0001\u00E9\"}").toUtf8();
    const QByteArray shown = LogMasking::maskedJsonBody(body);
    EXPECT_EQ(shown, QStringLiteral(u"{\"name\":\"\\u202eab\\udb40\\udc01\u00E9\"}").toUtf8());
    // "name" is not a masked key, so escaping is the sole change and both texts must parse to the
    // same document.
    EXPECT_EQ(QJsonDocument::fromJson(shown), QJsonDocument::fromJson(body));
}

TEST(LogMasking, PersonalDataKeepsOnlyAHint)
{
    // Digits become asterisks except the last three, and the plus sign, blanks and hyphens keep
    // their places. In "0400-123 45x6" the digits 4, 5 and 6 stay and the letter between them is
    // masked, giving "45*6". A number of just three digits is masked completely, since the hint
    // would reveal all of it, and an empty one stays empty.
    const std::vector<std::pair<QString, QString>> phones = {
        {u"+61400000123"_qs, u"+********123"_qs},
        {u"+61 400 000 123"_qs, u"+** *** *** 123"_qs},
        {u"0400-123 45x6"_qs, u"****-*** 45*6"_qs},
        {u"123"_qs, u"***"_qs},
        {QString(), QString()},
    };
    for (const auto& [phone, shown] : phones)
        EXPECT_EQ(LogMasking::maskedPhoneNumber(phone), shown) << phone.toStdString();

    EXPECT_EQ(LogMasking::maskedEmail(u"ada@example.org"_qs), u"a***@example.org"_qs);
    // Without a character before the @ there is nothing to hint at, so the mask stands alone. Text
    // without an @ has no domain to show and keeps its first letter only.
    EXPECT_EQ(LogMasking::maskedEmail(u"@example.org"_qs), u"***@example.org"_qs);
    EXPECT_EQ(LogMasking::maskedEmail(u"not-an-address"_qs), u"n***"_qs);
    EXPECT_EQ(LogMasking::maskedName(u"  Ada Lovelace"_qs), u"A***"_qs);
    // The emoji takes two UTF-16 units; cutting after the first would leave an invalid half in the
    // log.
    EXPECT_EQ(LogMasking::maskedName(u"\U0001F600 Smile"_qs), u"\U0001F600***"_qs);
    EXPECT_EQ(LogMasking::maskedName(QString()), QString());

    const model::User user{u"uid-1"_qs, u"+61400000123"_qs, u"ada@example.org"_qs, u"Ada"_qs};
    EXPECT_EQ(LogMasking::maskedUser(user),
              (model::User{u"uid-1"_qs, u"+********123"_qs, u"a***@example.org"_qs, u"A***"_qs}));
    // An absent email must remain absent, so that the log doesn't suggest a value the user never
    // gave.
    const model::User bare{u"uid-2"_qs, u"+61400000123"_qs, std::nullopt, std::nullopt};
    EXPECT_EQ(LogMasking::maskedUser(bare).email, std::nullopt);
}

} // namespace
