/*
 * Runs the sign-in service, the token exchange and the favourites store of the backend end to end,
 * through the fixture's HTTP calls. Most tests follow one chain: signIn() gives an identity token
 * and a refresh token, /api/authenticate turns the identity token into a second token, and that
 * one goes as the bearer on favourites requests. The identity endpoints are called without client
 * credentials and answer errors in their own shape, which identityErrorCode() reads. Time is moved
 * through /_control/clock instead of waiting, and startBackend() in mid-test serves as a restart.
 * The last test looks at the modes of the files the server writes.
 */
#include "backend_fixture.h"
#include "wire_checks.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <sys/stat.h>

using namespace wirecheck;

namespace {

// The identity protocol's error: {"error": {"domain", "code", "message"}}.
int identityErrorCode(const QByteArray& body)
{
    // Gives -1 when the shape is wrong: a body that is no JSON object, a domain or message that is
    // no string, or a code that is no number. Comparing the result with an expected code thus
    // checks the whole error object as well.
    const QJsonObject error = QJsonDocument::fromJson(body).object().value(u"error").toObject();
    if (!error.value(u"domain").isString() || !error.value(u"message").isString())
        return -1;
    return error.value(u"code").toInt(-1);
}

// The extra headers for send(). A value that is not a string turns into an empty one, so a failed
// exchange shows up as a refused request later and not here.
QList<QPair<QByteArray, QByteArray>> bearer(const QJsonValue& token)
{
    return {{"Authorization", "Bearer " + token.toString().toLatin1()}};
}

// Permission bits of a path, 0 when it is not there.
int modeOf(const QString& path)
{
    // The word struct is needed because stat is also the name of the function. The mask 07777
    // keeps the set-id and sticky bits beside the usual nine, so a stray one of those counts as a
    // difference too.
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : 0;
}

// Each file and folder below `root` that is not of the owner alone, with its mode.
QStringList openToOthers(const QString& root)
{
    QStringList found;
    // Hidden entries are listed as well, so a dot file left by the server would be seen. The root
    // itself is not among the results, so callers check its mode separately.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The match is exact: a mode narrower than expected, such as 0400 on a file, is reported
        // too. A file of mode 0644 appears as its relative path followed by 644, in octal.
        const int expected = it.fileInfo().isDir() ? 0700 : 0600;
        if (modeOf(path) != expected)
            found.append(QDir(root).relativeFilePath(path) + QStringLiteral(" ") +
                         QString::number(modeOf(path), 8));
    }
    return found;
}

} // namespace

using IdentityAndFavourites = BackendFixture;

TEST_F(IdentityAndFavourites, SignInExchangeAndFavouritesRoundTripSurvivingARestart)
{
    const QJsonObject session = signIn(QStringLiteral("+61400000000"));
    EXPECT_TRUE(m_log.contains(QStringLiteral("[identity] code for +61400000000: 123456")));
    const QJsonObject user = session.value(u"user").toObject();
    EXPECT_TRUE(user.value(u"uid").isString());
    EXPECT_EQ(user.value(u"phoneNumber"), QStringLiteral("+61400000000"));
    // isNull() is false for a key that is missing, so these two lines require the keys to be
    // present with the value null.
    EXPECT_TRUE(user.value(u"displayName").isNull());
    EXPECT_TRUE(user.value(u"email").isNull());
    EXPECT_EQ(session.value(u"expiresIn").toInt(), 3600);
    EXPECT_TRUE(isWireDate(session.value(u"expiresAt")));
    EXPECT_TRUE(session.value(u"refreshToken").isString());

    // The identity token is not accepted by the favourites endpoints itself; it is traded here for
    // the token they take. Both travel under the name jwtToken, one in the request and one in the
    // answer.
    const Reply exchange = post(QStringLiteral("/api/authenticate"),
                                {{QStringLiteral("method"), QStringLiteral("maas-firebase")},
                                 {QStringLiteral("jwtToken"), session.value(u"idToken")}},
                                Credentials::Security);
    ASSERT_EQ(exchange.status, 200) << exchange.body.toStdString();
    const QJsonValue jwt = exchange.json().value(u"jwtToken");
    ASSERT_TRUE(jwt.isString());

    const Reply empty =
        send("GET", QStringLiteral("/api/user/favourites"), {}, Credentials::Security, bearer(jwt));
    ASSERT_EQ(empty.status, 200);
    EXPECT_EQ(empty.json().value(u"favourites").toArray(), QJsonArray());

    // Whatever list the app sends comes back as it was sent.
    const QByteArray list =
        R"([{"label":"Home","type":"home","address":"","coordinate":{"latitude":-37.8136,"longitude":144.9631},"order":1},{"label":"Central","type":"public-transport","order":1,"routes":[{"id":"R-19"}],"stopId":"10007"}])";
    const Reply saved =
        send("PUT", QStringLiteral("/api/user/favourites"), list, Credentials::Security, bearer(jwt));
    EXPECT_EQ(saved.status, 200);
    // Compares parsed lists, so spacing and the order of keys in the answer to the save do not
    // matter here.
    const auto favouritesOf = [](const Reply& reply) {
        return QJsonDocument::fromJson(reply.body).object().value(u"favourites").toArray();
    };
    EXPECT_EQ(favouritesOf(saved), QJsonDocument::fromJson(list).array());

    // Restarts the backend. The token issued before is used again afterwards, so what the server
    // needs to check it has to outlast the process just as the list does.
    startBackend();
    const Reply afterRestart =
        send("GET", QStringLiteral("/api/user/favourites"), {}, Credentials::Security, bearer(jwt));
    ASSERT_EQ(afterRestart.status, 200);
    // Stricter than the comparison above: the stored list has to come back with the very bytes
    // that were sent.
    EXPECT_TRUE(afterRestart.body.contains(list));

    // Another user sees only their own list.
    const QJsonObject other = signIn(QStringLiteral("+61400000002"));
    const QJsonValue otherJwt = post(QStringLiteral("/api/authenticate"),
                                     {{QStringLiteral("method"), QStringLiteral("maas-firebase")},
                                      {QStringLiteral("jwtToken"), other.value(u"idToken")}},
                                     Credentials::Security)
                                    .json()
                                    .value(u"jwtToken");
    EXPECT_EQ(favouritesOf(send("GET", QStringLiteral("/api/user/favourites"), {}, Credentials::Security,
                                bearer(otherJwt))),
              QJsonArray());
}

TEST_F(IdentityAndFavourites, AFavouritesSaveOnAStaleReadIsRefused)
{
    const QJsonObject session = signIn(QStringLiteral("+61400000000"));
    const QJsonValue jwt = post(QStringLiteral("/api/authenticate"),
                                {{QStringLiteral("method"), QStringLiteral("maas-firebase")},
                                 {QStringLiteral("jwtToken"), session.value(u"idToken")}},
                                Credentials::Security)
                               .json()
                               .value(u"jwtToken");
    const QString path = QStringLiteral("/api/user/favourites");
    // An empty ifMatch sends no If-Match header at all, which is the case of a client that does
    // not take part in the check.
    const auto put = [&](const QByteArray& list, const QByteArray& ifMatch) {
        auto headers = bearer(jwt);
        if (!ifMatch.isEmpty())
            headers.append({"If-Match", ifMatch});
        return send("PUT", path, list, Credentials::Security, headers);
    };
    const QByteArray home =
        R"([{"label":"Home","type":"home","address":"","coordinate":{"latitude":-37.8,"longitude":144.9},"order":1}])";
    const QByteArray work =
        R"([{"label":"Work","type":"work","address":"","coordinate":{"latitude":-37.7,"longitude":144.9},"order":1}])";

    // Both devices read the same list, with the same tag.
    const Reply read = send("GET", path, {}, Credentials::Security, bearer(jwt));
    ASSERT_EQ(read.status, 200);
    // Starting with a quote rules out the W/ prefix, so the tag is a strong one, as If-Match
    // needs.
    ASSERT_TRUE(read.entityTag.startsWith('"') && read.entityTag.endsWith('"')) << read.entityTag.constData();
    // Reading alone must not change the tag, or the second of two devices would be refused without
    // any save in between.
    EXPECT_EQ(send("GET", path, {}, Credentials::Security, bearer(jwt)).entityTag, read.entityTag);

    // The first save on it is taken and gives the new list's tag; the second is refused and changes nothing.
    const Reply first = put(home, read.entityTag);
    ASSERT_EQ(first.status, 200) << first.body.toStdString();
    EXPECT_NE(first.entityTag, read.entityTag);
    EXPECT_FALSE(first.entityTag.isEmpty());
    // Uses the tag from before the first save, which no longer describes the stored list.
    const Reply stale = put(work, read.entityTag);
    EXPECT_EQ(stale.status, 412);
    EXPECT_TRUE(isErrorBody(stale.body)) << stale.body.toStdString();
    const Reply now = send("GET", path, {}, Credentials::Security, bearer(jwt));
    // Both the tag and the content are compared with the first save, so a refused save that wrote
    // the list, or just altered its tag, is noticed.
    EXPECT_EQ(now.entityTag, first.entityTag);
    EXPECT_TRUE(now.body.contains(home));

    // A tag among others, or "*", matches; a client that sends none saves as before.
    EXPECT_EQ(put(work, "\"other\", " + first.entityTag).status, 200);
    EXPECT_EQ(put(home, "*").status, 200);
    // The tag is read again right before the save, which leaves the W/ prefix as the one reason
    // for the 412.
    EXPECT_EQ(put(work, "W/" + send("GET", path, {}, Credentials::Security, bearer(jwt)).entityTag).status,
              412)
        << "a weak tag never matches";
    // The list stored at this point is home, so finding work afterwards proves that the save
    // without a tag went through.
    EXPECT_EQ(put(work, {}).status, 200);
    EXPECT_TRUE(send("GET", path, {}, Credentials::Security, bearer(jwt)).body.contains(work));
}

// A save meant to create the list (after a read that found none) must not replace one made meanwhile.
TEST_F(IdentityAndFavourites, AFavouritesSaveThatOnlyCreatesIsRefusedWhereAListExists)
{
    const QJsonObject session = signIn(QStringLiteral("+61400000000"));
    const QJsonValue jwt = post(QStringLiteral("/api/authenticate"),
                                {{QStringLiteral("method"), QStringLiteral("maas-firebase")},
                                 {QStringLiteral("jwtToken"), session.value(u"idToken")}},
                                Credentials::Security)
                               .json()
                               .value(u"jwtToken");
    const QString path = QStringLiteral("/api/user/favourites");
    // Sends the header in each call, unlike the If-Match helper of the test before. With "*" the
    // save is meant to succeed only where no list is stored.
    const auto put = [&](const QByteArray& list, const QByteArray& ifNoneMatch) {
        auto headers = bearer(jwt);
        headers.append({"If-None-Match", ifNoneMatch});
        return send("PUT", path, list, Credentials::Security, headers);
    };
    // Asks the server at each call, so the checks in the loop see the list as it is after that
    // row's save.
    const auto stored = [&] { return send("GET", path, {}, Credentials::Security, bearer(jwt)); };
    const QByteArray home =
        R"([{"label":"Home","type":"home","address":"","coordinate":{"latitude":-37.8,"longitude":144.9},"order":1}])";
    const QByteArray work =
        R"([{"label":"Work","type":"work","address":"","coordinate":{"latitude":-37.7,"longitude":144.9},"order":1}])";

    // None saved yet: created once.
    const Reply created = put(home, "*");
    ASSERT_EQ(created.status, 200) << created.body.toStdString();
    // Taken once, while home is stored. The rows that use it come before the one that saves, so it
    // is still the current tag for each of them.
    const QByteArray tag = stored().entityTag;
    const struct {
        const char* label;
        QByteArray ifNoneMatch;
        int status;
    } cases[] = {
        {"a list exists", "*", 412},
        {"its tag", tag, 412},
        {"its tag among others", "\"other\", " + tag, 412},
        {"its tag, weak", "W/" + tag, 412},
        {"another tag", "\"other\"", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Reply reply = put(work, c.ifNoneMatch);
        EXPECT_EQ(reply.status, c.status) << reply.body.toStdString();
        // A refused save must leave home in place; the accepted one must have put work there.
        EXPECT_TRUE(stored().body.contains(c.status == 200 ? work : home));
        // Puts home back after a row that saved, without a condition, so that a row added after it
        // would start from the same list.
        if (c.status == 200)
            ASSERT_EQ(send("PUT", path, home, Credentials::Security, bearer(jwt)).status, 200);
        else
            EXPECT_TRUE(isErrorBody(reply.body)) << reply.body.toStdString();
    }
}

TEST_F(IdentityAndFavourites, FavouritesAndTheExchangeRefuseBadTokensAndBodies)
{
    const QJsonObject session = signIn();
    const auto exchange = [this](const QJsonObject& body) {
        return post(QStringLiteral("/api/authenticate"), body, Credentials::Security);
    };
    EXPECT_EQ(exchange({{QStringLiteral("method"), QStringLiteral("maas-firebase")},
                        {QStringLiteral("jwtToken"), QStringLiteral("lid1.forged.token")}})
                  .status,
              401);
    // The token in this request is a good one, so the 400 is for the method. The request before
    // has a known method and a bad token, and gets 401.
    EXPECT_EQ(exchange({{QStringLiteral("method"), QStringLiteral("password")},
                        {QStringLiteral("jwtToken"), session.value(u"idToken")}})
                  .status,
              400);
    const QJsonValue jwt = exchange({{QStringLiteral("method"), QStringLiteral("maas-firebase")},
                                     {QStringLiteral("jwtToken"), session.value(u"idToken")}})
                               .json()
                               .value(u"jwtToken");

    const QString path = QStringLiteral("/api/user/favourites");
    EXPECT_EQ(send("GET", path, {}, Credentials::Security).status, 401);
    EXPECT_EQ(send("GET", path, {}, Credentials::Security, bearer(session.value(u"idToken"))).status, 401)
        << "an identity token is no bearer token";
    // This is the shape in which a read returns the list. A save takes the bare array, so sending
    // a read's answer back unchanged is refused.
    const Reply notAList = send("PUT", path, R"({"favourites": []})", Credentials::Security, bearer(jwt));
    EXPECT_EQ(notAList.status, 400);
    EXPECT_TRUE(isErrorBody(notAList.body));
    EXPECT_EQ(send("PUT", path, "[{", Credentials::Security, bearer(jwt)).status, 400);

    // Both tokens run out.
    EXPECT_EQ(send("POST", QStringLiteral("/_control/clock"), R"({"advanceSeconds": 3601})").status, 200);
    // The clock went forward 3601 seconds, one more than the 3600 a token lasts. The bearer token
    // and the identity token are each tried at their own endpoint.
    EXPECT_EQ(send("GET", path, {}, Credentials::Security, bearer(jwt)).status, 401);
    EXPECT_EQ(exchange({{QStringLiteral("method"), QStringLiteral("maas-firebase")},
                        {QStringLiteral("jwtToken"), session.value(u"idToken")}})
                  .status,
              401);
}

TEST_F(IdentityAndFavourites, FavouritesTheAppCouldNotReadAreRefused)
{
    const QJsonValue jwt = post(QStringLiteral("/api/authenticate"),
                                {{QStringLiteral("method"), QStringLiteral("maas-firebase")},
                                 {QStringLiteral("jwtToken"), signIn().value(u"idToken")}},
                                Credentials::Security)
                               .json()
                               .value(u"jwtToken");
    const QString path = QStringLiteral("/api/user/favourites");
    // Joins the JSON as text rather than through QJsonDocument, so that broken escapes and raw
    // bytes reach the server as written. The order is inserted without quotes: the default gives
    // the number 1, while "\"first\"" gives a string where a number belongs.
    const auto entry = [](const QByteArray& label, const QByteArray& order = "1") {
        return R"({"label":")" + label +
               R"(","type":"home","address":"","coordinate":{"latitude":-37.8,"longitude":144.9},"order":)" +
               order + '}';
    };
    // The accepted counterpart to the cases below: an escaped letter, a complete surrogate pair
    // and a letter in plain UTF-8. It is stored first, so there is something a refused save could
    // damage.
    const QByteArray kept = '[' + entry("Caf\\u00e9 \\ud83d\\ude00 Straße") + ']';
    ASSERT_EQ(send("PUT", path, kept, Credentials::Security, bearer(jwt)).status, 200);

    struct Case {
        const char* name;
        QByteArray body;
    };
    // The first row is the accepted list with three bytes put before it, so those bytes alone
    // cause the refusal. The surrogate rows are valid as escapes but stand for no character
    // without their other half.
    const QList<Case> cases = {
        {"byte-order mark", "\xEF\xBB\xBF" + kept},
        {"lone high surrogate", R"(["\ud800"])"},
        {"lone low surrogate in an entry", '[' + entry("\\udc00x") + ']'},
        {"high surrogate without its pair", '[' + entry("\\ud83dx") + ']'},
        {"bytes that are not UTF-8", '[' + entry("\xff\xfe") + ']'},
        {"an entry the app cannot read", '[' + entry("Home", "\"first\"") + ']'},
    };
    for (const Case& c : cases) {
        const Reply refused = send("PUT", path, c.body, Credentials::Security, bearer(jwt));
        EXPECT_EQ(refused.status, 400) << c.name;
        EXPECT_TRUE(isErrorBody(refused.body)) << c.name << ": " << refused.body.toStdString();
    }
    // What was stored before is untouched.
    const Reply stored = send("GET", path, {}, Credentials::Security, bearer(jwt));
    EXPECT_EQ(stored.body, QByteArray("{\"favourites\":") + kept + '}');
}

TEST_F(IdentityAndFavourites, TokensRefreshOnlyWhenForcedOrOld)
{
    const QJsonObject session = signIn();
    // Always presents the refresh token of the first sign-in, so the test also relies on that
    // token staying usable after a refresh.
    const auto token = [this, &session](bool force) {
        return post(QStringLiteral("/identity/v1/token"),
                    {{QStringLiteral("refreshToken"), session.value(u"refreshToken")},
                     {QStringLiteral("forceRefresh"), force}},
                    Credentials::None);
    };
    const Reply same = token(false);
    ASSERT_EQ(same.status, 200);
    // A fresh token has nearly its full hour left, so the same one is handed out again.
    EXPECT_EQ(same.json().value(u"idToken"), session.value(u"idToken"));
    const Reply forced = token(true);
    EXPECT_NE(forced.json().value(u"idToken"), session.value(u"idToken"));
    // With less than five minutes left a new token comes without forcing.
    send("POST", QStringLiteral("/_control/clock"), R"({"advanceSeconds": 3400})");
    // The forced token was good for 3600 seconds and the clock moved by 3400, which leaves at most
    // 200, below the five minutes at which a new one is given.
    const Reply renewed = token(false);
    EXPECT_NE(renewed.json().value(u"idToken"), forced.json().value(u"idToken"));
    EXPECT_EQ(renewed.json().value(u"expiresIn").toInt(), 3600);

    // Signing out ends the session: no more tokens, and its identity tokens stop working.
    EXPECT_EQ(post(QStringLiteral("/identity/v1/sign-out"),
                   {{QStringLiteral("refreshToken"), session.value(u"refreshToken")}}, Credentials::None)
                  .status,
              200);
    const Reply afterSignOut = token(false);
    EXPECT_EQ(afterSignOut.status, 401);
    EXPECT_EQ(identityErrorCode(afterSignOut.body), 17017);
    // The renewed token is far from running out, so this 401 comes from the ended session and not
    // from its age.
    EXPECT_EQ(send("GET", QStringLiteral("/identity/v1/user"), {}, Credentials::None,
                   bearer(renewed.json().value(u"idToken")))
                  .status,
              401);
}

TEST_F(IdentityAndFavourites, SigningOutHoldsAcrossARestartAndEndsOnlyThatSession)
{
    // Two sign-ins with the same default number are two sessions of one user. This is what makes
    // it possible to check that ending one leaves the other alone.
    const QJsonObject phone = signIn();
    const QJsonObject tablet = signIn();
    const auto refresh = [this](const QJsonObject& session) {
        return post(QStringLiteral("/identity/v1/token"),
                    {{QStringLiteral("refreshToken"), session.value(u"refreshToken")}}, Credentials::None);
    };
    ASSERT_EQ(post(QStringLiteral("/identity/v1/sign-out"),
                   {{QStringLiteral("refreshToken"), phone.value(u"refreshToken")}}, Credentials::None)
                  .status,
              200);
    // The first pass checks the running server, the second the one started at the end of the
    // first. A sign-out held in memory alone would pass the first and fail the second.
    for (int restarts = 0; restarts < 2; ++restarts) {
        const Reply signedOut = refresh(phone);
        EXPECT_EQ(signedOut.status, 401) << "restarts: " << restarts;
        EXPECT_EQ(identityErrorCode(signedOut.body), 17017) << "restarts: " << restarts;
        EXPECT_EQ(send("GET", QStringLiteral("/identity/v1/user"), {}, Credentials::None,
                       bearer(phone.value(u"idToken")))
                      .status,
                  401)
            << "restarts: " << restarts;
        EXPECT_EQ(refresh(tablet).status, 200) << "restarts: " << restarts;
        startBackend();
    }
}

TEST_F(IdentityAndFavourites, MovingTheClockBackRevivesNothingThatExpired)
{
    const QJsonObject session = signIn();
    const auto exchange = [this](const QJsonValue& idToken) {
        return post(QStringLiteral("/api/authenticate"),
                    {{QStringLiteral("method"), QStringLiteral("maas-firebase")},
                     {QStringLiteral("jwtToken"), idToken}},
                    Credentials::Security);
    };
    const auto favourites = [this](const QJsonValue& jwt) {
        return send("GET", QStringLiteral("/api/user/favourites"), {}, Credentials::Security, bearer(jwt))
            .status;
    };
    const auto user = [this](const QJsonValue& idToken) {
        return send("GET", QStringLiteral("/identity/v1/user"), {}, Credentials::None, bearer(idToken));
    };
    const auto setClock = [this](const QByteArray& body) {
        return send("POST", QStringLiteral("/_control/clock"), body).status;
    };
    // Both tokens are made by the first backend at its starting time. The rest of the test
    // presents this same pair under different clocks.
    const QJsonValue jwt = exchange(session.value(u"idToken")).json().value(u"jwtToken");
    ASSERT_EQ(favourites(jwt), 200);

    // Tokens from the server's future: after a restart at an earlier time they are refused, until
    // the clock has moved forward past the time they were issued.
    startBackend({QStringLiteral("--now"), QStringLiteral("2026-03-02T07:00:00+11:00")});
    // The server now stands an hour earlier, at 07:00:00, so the tokens' time of issue lies ahead
    // of it. Their signature and expiry alone would not give a reason to refuse them.
    EXPECT_EQ(favourites(jwt), 401);
    EXPECT_EQ(identityErrorCode(user(session.value(u"idToken")).body), 17021);
    ASSERT_EQ(setClock(R"({"advanceSeconds": 3601})"), 200);
    // 07:00:00 plus 3601 seconds is 08:00:01, just past the time of issue, so the same tokens work
    // again. Being refused early did not use them up.
    EXPECT_EQ(favourites(jwt), 200);
    EXPECT_EQ(user(session.value(u"idToken")).status, 200);

    // Both run out; turning the clock back to when they were fresh does not renew them.
    ASSERT_EQ(setClock(R"({"advanceSeconds": 3601})"), 200);
    EXPECT_EQ(favourites(jwt), 401);
    ASSERT_EQ(setClock(R"({"now": "2026-03-02T08:00:30+11:00"})"), 200);
    // At 08:00:30 the tokens are within their hour by their own dates. The refusal therefore needs
    // the server to take account of the clock having been moved back, not just to compare dates.
    EXPECT_EQ(favourites(jwt), 401);
    EXPECT_EQ(identityErrorCode(user(session.value(u"idToken")).body), 17021);
    EXPECT_EQ(exchange(session.value(u"idToken")).status, 401);

    // The session goes on: the refresh token gives a token of the clock as it now stands; but the
    // sign-in behind it is not made recent again.
    const Reply renewed = post(QStringLiteral("/identity/v1/token"),
                               {{QStringLiteral("refreshToken"), session.value(u"refreshToken")},
                                {QStringLiteral("forceRefresh"), false}},
                               Credentials::None);
    ASSERT_EQ(renewed.status, 200);
    // The request did not force a refresh, yet the old token must not be handed out again, because
    // it would be refused everywhere.
    EXPECT_NE(renewed.json().value(u"idToken"), session.value(u"idToken"));
    EXPECT_EQ(renewed.json().value(u"expiresIn").toInt(), 3600);
    EXPECT_EQ(user(renewed.json().value(u"idToken")).status, 200);
    const Reply stale =
        send("POST", QStringLiteral("/identity/v1/profile"), R"({"email": "ada@example.org"})",
             Credentials::None, bearer(renewed.json().value(u"idToken")));
    // By the clock the sign-in was only seconds ago, so a plain comparison of times would let the
    // address change through. Code 17014 is the demand for a fresh sign-in.
    EXPECT_EQ(identityErrorCode(stale.body), 17014);
    // A new exchange with the renewed identity token leads to a working bearer token, so the user
    // is not locked out after the move.
    EXPECT_EQ(favourites(exchange(renewed.json().value(u"idToken")).json().value(u"jwtToken")), 200);

    // A move back by a little is a move back all the same.
    const QJsonValue current = exchange(renewed.json().value(u"idToken")).json().value(u"jwtToken");
    ASSERT_EQ(setClock(R"({"advanceSeconds": -1})"), 200);
    EXPECT_EQ(favourites(current), 401);
}

TEST_F(IdentityAndFavourites, ProfileChangesAndTheirErrors)
{
    const QJsonObject session = signIn();
    // Uses the identity token from the sign-in throughout. It lasts an hour, so it is still good
    // after the ten minutes the clock moves at the end.
    const auto update = [this, &session](const QJsonObject& body) {
        return send("POST", QStringLiteral("/identity/v1/profile"), QJsonDocument(body).toJson(),
                    Credentials::None, bearer(session.value(u"idToken")));
    };
    const Reply named = update({{QStringLiteral("displayName"), QStringLiteral("Ada")},
                                {QStringLiteral("email"), QStringLiteral("ada@example.org")}});
    ASSERT_EQ(named.status, 200) << named.body.toStdString();
    EXPECT_EQ(named.json().value(u"user").toObject().value(u"displayName"), QStringLiteral("Ada"));
    EXPECT_EQ(named.json().value(u"user").toObject().value(u"email"), QStringLiteral("ada@example.org"));
    // Reads the user again, because the answer to the update could show the new values without
    // their having been stored.
    const Reply current = send("GET", QStringLiteral("/identity/v1/user"), {}, Credentials::None,
                               bearer(session.value(u"idToken")));
    EXPECT_EQ(current.json().value(u"user").toObject().value(u"email"), QStringLiteral("ada@example.org"));

    EXPECT_EQ(identityErrorCode(update({{QStringLiteral("email"), QStringLiteral("not an address")}}).body),
              17008);
    // Control, format and separator characters, which would break a line or hide in a log.
    for (const QString& bad :
         {QStringLiteral("ada@example.org\n"), QStringLiteral("ada\x1b[2J@example.org"),
          QStringLiteral("ada@exam\u0085ple.org"), QStringLiteral("ada@example.org\u2028"),
          QStringLiteral("ada@example.\u2029org"), QStringLiteral("a\u00a0da@example.org"),
          QStringLiteral("ada@exa\u200bmple.org"), QStringLiteral("ada@example.org\u202e"),
          QStringLiteral("ada\u0000@example.org")})
        EXPECT_EQ(identityErrorCode(update({{QStringLiteral("email"), bad}}).body), 17008)
            << bad.toUtf8().toHex().toStdString();
    // Letters beyond ASCII are no such characters.
    EXPECT_EQ(update({{QStringLiteral("email"), QStringLiteral("zo\u00eb@b\u00fccher.example")}}).status,
              200);
    // A value of the wrong type gets the general code 17999, apart from the 17008 for an address
    // that is text but not acceptable.
    EXPECT_EQ(identityErrorCode(update({{QStringLiteral("displayName"), 7}}).body), 17999);

    // Some minutes after signing in, a new e-mail address needs a fresh sign-in; the name does not.
    send("POST", QStringLiteral("/_control/clock"), R"({"advanceSeconds": 600})");
    const Reply stale = update({{QStringLiteral("email"), QStringLiteral("ada@example.net")}});
    // The token is valid but the sign-in behind it is too old for this change, hence 403 and not
    // 401.
    EXPECT_EQ(stale.status, 403);
    EXPECT_EQ(identityErrorCode(stale.body), 17014);
    EXPECT_EQ(update({{QStringLiteral("displayName"), QStringLiteral("Ada L")}}).status, 200);
}

TEST_F(IdentityAndFavourites, VerificationAndSignInErrors)
{
    struct Case {
        const char* name;
        QString path;
        QJsonObject body;
        int status;
        int code;
    };
    // One verification serves several rows below and the successful sign-in after them, so no row
    // may use it up.
    const Reply verification =
        post(QStringLiteral("/identity/v1/verifications"),
             {{QStringLiteral("phoneNumber"), QStringLiteral("+61400000003")}}, Credentials::None);
    const QJsonValue id = verification.json().value(u"verificationId");
    // The number with the line break is there because a pattern that ends in $ can match just
    // before a final line break, so a check written that way would let it pass. An unknown id has
    // its own code, 17046, apart from the 17044 for a known id with a wrong code.
    const QList<Case> cases = {
        {"local number",
         QStringLiteral("/identity/v1/verifications"),
         {{QStringLiteral("phoneNumber"), QStringLiteral("0400000000")}},
         400,
         17042},
        {"no number", QStringLiteral("/identity/v1/verifications"), {}, 400, 17042},
        {"number with a line break after it",
         QStringLiteral("/identity/v1/verifications"),
         {{QStringLiteral("phoneNumber"), QStringLiteral("+6140000000\n")}},
         400,
         17042},
        {"wrong code",
         QStringLiteral("/identity/v1/sign-in"),
         {{QStringLiteral("verificationId"), id}, {QStringLiteral("code"), QStringLiteral("000000")}},
         400,
         17044},
        {"unknown id",
         QStringLiteral("/identity/v1/sign-in"),
         {{QStringLiteral("verificationId"), QStringLiteral("abc")},
          {QStringLiteral("code"), QStringLiteral("123456")}},
         400,
         17046},
        {"missing code",
         QStringLiteral("/identity/v1/sign-in"),
         {{QStringLiteral("verificationId"), id}},
         400,
         17999},
        {"bad refresh token",
         QStringLiteral("/identity/v1/token"),
         {{QStringLiteral("refreshToken"), QStringLiteral("x")}},
         401,
         17017},
        {"unknown endpoint", QStringLiteral("/identity/v1/reset"), {}, 404, 17999},
    };
    for (const Case& c : cases) {
        const Reply reply = post(c.path, c.body, Credentials::None);
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_EQ(identityErrorCode(reply.body), c.code) << c.name << ": " << reply.body.toStdString();
    }
    // A wrong code does not use the verification up; an old one has expired.
    EXPECT_EQ(
        post(QStringLiteral("/identity/v1/sign-in"),
             {{QStringLiteral("verificationId"), id}, {QStringLiteral("code"), QStringLiteral("123456")}},
             Credentials::None)
            .status,
        200);
    // A second verification is needed, since the first one has been signed in with. It then gets
    // the correct code, so that its age is the only thing wrong.
    const QJsonValue late =
        post(QStringLiteral("/identity/v1/verifications"),
             {{QStringLiteral("phoneNumber"), QStringLiteral("+61400000003")}}, Credentials::None)
            .json()
            .value(u"verificationId");
    // Goes one second past ten minutes. The id is still recognised as expired, with 17051, and not
    // reported as unknown.
    send("POST", QStringLiteral("/_control/clock"), R"({"advanceSeconds": 601})");
    EXPECT_EQ(identityErrorCode(post(QStringLiteral("/identity/v1/sign-in"),
                                     {{QStringLiteral("verificationId"), late},
                                      {QStringLiteral("code"), QStringLiteral("123456")}},
                                     Credentials::None)
                                    .body),
              17051);
}

TEST_F(IdentityAndFavourites, DataFilesAreOfTheirOwnerAlone)
{
    // Made by the server in a folder it creates.
    const QString fresh = QDir(m_dataDir.path()).filePath(QStringLiteral("fresh/data"));
    // Neither "fresh" nor "data" exists yet, so the server has to create both folders on the way.
    startBackend({QStringLiteral("--data-dir"), fresh});
    const QJsonValue jwt = post(QStringLiteral("/api/authenticate"),
                                {{QStringLiteral("method"), QStringLiteral("maas-firebase")},
                                 {QStringLiteral("jwtToken"), signIn().value(u"idToken")}},
                                Credentials::Security)
                               .json()
                               .value(u"jwtToken");
    // These two requests make the server write favourites and a log, so the later check of modes
    // covers files made while serving and not only those made at the start.
    ASSERT_EQ(
        send("PUT", QStringLiteral("/api/user/favourites"), "[]", Credentials::Security, bearer(jwt)).status,
        200);
    ASSERT_EQ(
        post(QStringLiteral("/api/routes/J-1/locations"), {{QStringLiteral("routeId"), QStringLiteral("J-1")},
                                                           {QStringLiteral("rerouteIndex"), 0},
                                                           {QStringLiteral("breadcrumbs"), QJsonArray()}})
            .status,
        200);
    // Checked by itself, as openToOthers() looks only at what lies below the folder.
    EXPECT_EQ(modeOf(fresh), 0700);
    // Without this, a server that wrote its files elsewhere would pass the next check with an
    // empty folder.
    for (const char* name : {"server-secret", "identity-users.json", "locations.log"})
        EXPECT_TRUE(QFile::exists(QDir(fresh).filePath(QLatin1String(name)))) << name;
    EXPECT_EQ(openToOthers(fresh), QStringList());

    // Left open by an earlier server: tightened on start, and kept.
    const QString earlier = QDir(m_dataDir.path()).filePath(QStringLiteral("earlier"));
    // Creates the parent folder along with favourites.
    ASSERT_TRUE(QDir().mkpath(QDir(earlier).filePath(QStringLiteral("favourites"))));
    const QByteArray secret = QByteArray(64, 'a');
    const QList<QPair<QString, QByteArray>> files = {
        {QStringLiteral("server-secret"), secret},
        {QStringLiteral("identity-users.json"), "{}"},
        {QStringLiteral("favourites/0123.json"), "[]"},
        {QStringLiteral("feedback.log"), "{}\n"},
    };
    for (const auto& [name, content] : files) {
        QFile file(QDir(earlier).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // The mode is set explicitly because the umask of the test run may have made the file
        // narrower already, and then there would be nothing for the server to tighten.
        ASSERT_EQ(::chmod(QFile::encodeName(file.fileName()).constData(), 0644), 0);
    }
    // The folders are opened to 0755 for the same reason, the inner one too, so the server has to
    // go below the top level.
    ASSERT_EQ(::chmod(QFile::encodeName(earlier).constData(), 0755), 0);
    ASSERT_EQ(
        ::chmod(QFile::encodeName(QDir(earlier).filePath(QStringLiteral("favourites"))).constData(), 0755),
        0);
    startBackend({QStringLiteral("--data-dir"), earlier});
    EXPECT_EQ(modeOf(earlier), 0700);
    // Includes favourites/0123.json, which no request touches, so tightening has to happen at the
    // start and not when a file is next written.
    EXPECT_EQ(openToOthers(earlier), QStringList());
    QFile kept(QDir(earlier).filePath(QStringLiteral("server-secret")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The secret must still be the one written above: a server that reached the right mode by
    // making a new secret would fail here.
    EXPECT_EQ(kept.readAll(), secret);
}
