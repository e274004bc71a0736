/*
 * Sends the sample backend injected faults and faulty requests over HTTP and checks the status,
 * the client's error, the body and the console lines. Rules posted to /_control/faults act on
 * later requests until they are deleted or their count runs out, so a test must clear a lasting
 * rule before it relies on normal answers. Rules can also come from the command line, in a text
 * form whose parser is tested directly. A plain configuration request serves throughout as the
 * probe that the server still answers.
 */
#include "backend_fixture.h"
#include "fault_injector.h"

#include <QJsonArray>

namespace {

// Answers 200 when no fault applies. Rules for /api/app-config match it despite its query, so the
// query plays no part in the match.
const QString kConfig = QStringLiteral("/api/app-config?flavour=lumra");

} // namespace

using FaultsAndBadInput = BackendFixture;

// Each case installs one rule, makes the same request, then deletes the rule and asks again, so no
// fault reaches the next case.
TEST_F(FaultsAndBadInput, InjectedFaultsShowAsTheClientWouldMeetThem)
{
    // The status is 0 when the connection ends without an HTTP answer. The json field tells
    // whether the body must parse.
    struct Case {
        const char* name;
        QByteArray rule;
        int status;
        QNetworkReply::NetworkError error;
        bool json;
    };
    // Qt turns 503 and 401 into errors of their own, while a dropped connection shows as closed by
    // the remote host. The malformed case looks like a success at the HTTP level, with 200 and no
    // error, and only parsing the body reveals it.
    const QList<Case> cases = {
        {"status", R"({"path": "/api/app-config", "status": 503})", 503,
         QNetworkReply::ServiceUnavailableError, true},
        {"unauthorised", R"({"path": "/api/app-config", "status": 401})", 401,
         QNetworkReply::AuthenticationRequiredError, true},
        {"dropped", R"({"path": "/api/app-config", "drop": true})", 0, QNetworkReply::RemoteHostClosedError,
         false},
        {"malformed", R"({"path": "/api/app-config", "malformed": true})", 200, QNetworkReply::NoError,
         false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(send("POST", QStringLiteral("/_control/faults"), c.rule, Credentials::None).status, 200)
            << c.name;
        const Reply reply = get(kConfig);
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_EQ(reply.error, c.error) << c.name;
        EXPECT_EQ(reply.isJson(), c.json) << c.name << ": " << reply.body.toStdString();
        // The dropped case has no answer and the malformed one is a 200, so neither has an error
        // body to check.
        if (c.status >= 400) {
            EXPECT_TRUE(isErrorBody(reply.body)) << c.name;
        }
        EXPECT_EQ(send("DELETE", QStringLiteral("/_control/faults"), {}, Credentials::None).status, 200);
        EXPECT_EQ(get(kConfig).status, 200) << "cleared after " << c.name;
    }
}

TEST_F(FaultsAndBadInput, DelaysStallAndCountedFaultsWearOff)
{
    // A stall longer than the client waits is a time-out, not an answer.
    send("POST", QStringLiteral("/_control/faults"), R"({"path": "/api/journeys", "delayMs": 5000})",
         Credentials::None);
    // The last argument is the client's time limit, 200 ms against a delay of 5000 ms. Qt reports
    // a request given up by the client as cancelled, which tells it apart from a connection the
    // server closed.
    const Reply stalled = send("GET", QStringLiteral("/api/journeys"), {}, Credentials::Mobility, {}, 200);
    EXPECT_EQ(stalled.error, QNetworkReply::OperationCanceledError);
    // The delay has no count and would stay in force. It must go before the next rule is posted,
    // or the list read below would hold two.
    send("DELETE", QStringLiteral("/_control/faults"), {}, Credentials::None);

    // Only the matching method and path, and only as many times as asked.
    send("POST", QStringLiteral("/_control/faults"),
         R"([{"path": "/api/points-of-interest/", "method": "GET", "status": 500, "times": 2}])",
         Credentials::None);
    // Reading the list uses up none of the count, so times is still 2.
    const QJsonArray listed = send("GET", QStringLiteral("/_control/faults"), {}, Credentials::None)
                                  .json()
                                  .value(u"faults")
                                  .toArray();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().toObject().value(u"times").toInt(), 2);
    // A request to another path must not use up a count either. The two 500s that follow prove
    // that both were left, and the third request gets through without the rule being deleted.
    EXPECT_EQ(get(kConfig).status, 200);
    EXPECT_EQ(get(QStringLiteral("/api/points-of-interest/10007")).status, 500);
    EXPECT_EQ(get(QStringLiteral("/api/points-of-interest/10007")).status, 500);
    EXPECT_EQ(get(QStringLiteral("/api/points-of-interest/10007")).status, 200);

    // Identity faults come in the identity protocol's own error form.
    send("POST", QStringLiteral("/_control/faults"), R"({"path": "/identity/", "status": 503, "times": 1})",
         Credentials::None);
    const Reply identity =
        post(QStringLiteral("/identity/v1/verifications"),
             {{QStringLiteral("phoneNumber"), QStringLiteral("+61400000000")}}, Credentials::None);
    EXPECT_EQ(identity.status, 503);
    // The code is a number inside the body's error object, separate from the HTTP status of 503.
    EXPECT_EQ(identity.json().value(u"error").toObject().value(u"code").toInt(), 17020);
}

TEST_F(FaultsAndBadInput, FaultsFromTheCommandLineAndBadFaultRules)
{
    // The text form is a path, a colon, then settings parted by commas. With times=1 the first
    // request gets 502 and the second is answered normally.
    startBackend({QStringLiteral("--fault"), QStringLiteral("/api/app-config:status=502,times=1")});
    EXPECT_EQ(get(kConfig).status, 502);
    EXPECT_EQ(get(kConfig).status, 200);

    struct Case {
        QString text;
        bool valid;
    };
    // The first colon ends the path, so those inside a redirect's URL belong to its value. Unknown
    // settings, a count of 0 and statuses that are out of range or not numbers are refused. A
    // redirect goes alone or with a redirect status such as 307, not with 503 or a drop, and its
    // target may end in a slash but hold no further path.
    const QList<Case> texts = {
        {QStringLiteral("/api/journeys:status=503"), true},
        {QStringLiteral("/api/journeys:drop"), true},
        {QStringLiteral("/api:delayMs=1500,malformed"), true},
        {QStringLiteral("/api/journeys"), false},           // nothing to do
        {QStringLiteral("api/journeys:status=503"), false}, // not a path
        {QStringLiteral("/api/journeys:status=99"), false},
        {QStringLiteral("/api/journeys:status=abc"), false},
        {QStringLiteral("/api/journeys:times=0,status=500"), false},
        {QStringLiteral("/api/journeys:colour=red"), false},
        {QStringLiteral("/api:redirect=http://127.0.0.2:9000"), true},
        {QStringLiteral("/identity/:status=307,redirect=http://127.0.0.2:9000/"), true},
        {QStringLiteral("/api:status=503,redirect=http://127.0.0.2:9000"), false}, // not a redirect
        {QStringLiteral("/api:redirect=ftp://127.0.0.2"), false},
        {QStringLiteral("/api:redirect=http://127.0.0.2:9000/elsewhere"), false}, // an origin only
        {QStringLiteral("/api:drop,redirect=http://127.0.0.2:9000"), false},
    };
    for (const Case& c : texts) {
        QString error;
        EXPECT_EQ(sample::FaultInjector::fromText(c.text, &error).has_value(), c.valid)
            << c.text.toStdString();
        // A refused rule must also say why. For an accepted one the error text is left unchecked.
        if (!c.valid) {
            EXPECT_FALSE(error.isEmpty()) << c.text.toStdString();
        }
    }
    // In turn: no path, a drop that is not a boolean, a list whose entry is not an object, and
    // text that is not JSON. A list as such is allowed, as the counted fault above is posted in
    // one.
    for (const QByteArray& body :
         {QByteArray(R"({"status": 500})"), QByteArray(R"({"path": "/api", "drop": "yes"})"),
          QByteArray("[1]"), QByteArray("nonsense")})
        EXPECT_EQ(send("POST", QStringLiteral("/_control/faults"), body, Credentials::None).status, 400)
            << body.toStdString();
}

TEST_F(FaultsAndBadInput, BadRequestsGetAnErrorBodyAndTheServerCarriesOn)
{
    struct Case {
        QByteArray method;
        QString path;
        QByteArray body;
        int status;
    };
    // An unknown path, or a known one with an extra segment, gives 404. A known path with the
    // wrong method gives 405. A missing or unusable parameter or body gives 400, which covers
    // well-formed numbers that make no sense, such as longitude 200 or a north bound of -37.9
    // below a south bound of -37.7.
    const QList<Case> cases = {
        {"GET", QStringLiteral("/api/nowhere"), {}, 404},
        {"GET", QStringLiteral("/"), {}, 404},
        {"GET", QStringLiteral("/api/points-of-interest/10007/departures/extra"), {}, 404},
        {"DELETE", QStringLiteral("/api/user/favourites"), {}, 405},
        {"POST", kConfig, "{}", 405},
        {"GET", QStringLiteral("/api/points-of-interest?location=abc&radius=500&zoom=14.0"), {}, 400},
        {"GET", QStringLiteral("/api/points-of-interest?location=-37.8,200&radius=500&zoom=14.0"), {}, 400},
        {"GET", QStringLiteral("/api/points-of-interest?location=-37.8,144.9&zoom=14.0"), {}, 400},
        {"GET", QStringLiteral("/api/points-of-interest?location=-37.8,144.9&radius=500"), {}, 400},
        {"GET",
         QStringLiteral("/api/points-of-interest?type=cable_car&location=-37.8,144.9&radius=500&zoom=14"),
         {},
         400},
        {"GET", QStringLiteral("/api/points-of-interest/10007/departures?limit=many"), {}, 400},
        {"GET", QStringLiteral("/api/places/search?location=nowhere&query=park"), {}, 400},
        {"GET", QStringLiteral("/api/places/search?location=-37.8,144.9"), {}, 400},
        {"GET", QStringLiteral("/api/places/at"), {}, 400},
        {"GET", QStringLiteral("/api/parking/locations?type=parking&location=-37.8,144.9&zoom=14"), {}, 400},
        {"GET",
         QStringLiteral("/api/parking/locations?type=cars&location=-37.8,144.9&bound.north=-37.7"
                        "&bound.east=145&bound.south=-37.9&bound.west=144.8&zoom=14"),
         {},
         400},
        {"GET",
         QStringLiteral("/api/parking/locations?type=parking&location=-37.8,144.9&bound.north=-37.9"
                        "&bound.east=145&bound.south=-37.7&bound.west=144.8&zoom=14"),
         {},
         400},
        {"GET", QStringLiteral("/api/parking/locations/off_street/501?arriveBy=soon"), {}, 400},
        {"GET", QStringLiteral("/api/parking/locations/off_street/501?location=1,2,3"), {}, 400},
        {"POST", QStringLiteral("/api/routes/J-1/locations"), "not json", 400},
        {"POST", QStringLiteral("/api/routes/J-1/locations"),
         R"({"routeId": 5, "rerouteIndex": 0, "breadcrumbs": []})", 400},
        {"POST", QStringLiteral("/api/routes/J-1/feedback"),
         R"({"score": "ten", "code": "", "comments": ""})", 400},
        {"POST", QStringLiteral("/api/routes/J-1/feedback"), R"({"score": 7, "code": "", "comments": ""})",
         400},
        {"POST", QStringLiteral("/api/authenticate"), "[]", 400},
    };
    for (const Case& c : cases) {
        // Favourites and authentication are sent with the security credentials and the rest with
        // the mobility ones, so that the refusal comes from the request itself and not from the
        // wrong credentials.
        const bool security = c.path.contains(u"favourites") || c.path.contains(u"authenticate");
        const Reply reply =
            send(c.method, c.path, c.body, security ? Credentials::Security : Credentials::Mobility);
        EXPECT_EQ(reply.status, c.status) << c.method.toStdString() << ' ' << c.path.toStdString();
        EXPECT_TRUE(isErrorBody(reply.body)) << c.path.toStdString() << ": " << reply.body.toStdString();
    }
    // After the whole run of bad requests the same server must still answer a good one.
    EXPECT_EQ(get(kConfig).status, 200);
}

TEST_F(FaultsAndBadInput, RequestTextCannotWriteConsoleLinesOfItsOwn)
{
    // Drops the lines logged so far, so that the count and the index below refer to these three
    // requests alone.
    m_log.clear();
    get(QStringLiteral("/api/nowhere%0a[api] GET /api/app-config?flavour=lumra -> 200"));
    get(QStringLiteral("/api/nowhere%0d%1b[2J%e2%80%a8%c2%85"));
    send("POST", QStringLiteral("/identity/v1/verifications%0aforged"), "{}", Credentials::None);
    // One line for each request: a decoded %0a written out raw would split its line in two. It
    // also makes sure m_log[0] exists for the last check.
    ASSERT_EQ(m_log.size(), 3);
    // The control category covers line feed, carriage return, escape and U+0085. U+2028, sent as
    // %e2%80%a8, is a line separator and not a control character, so the separator categories are
    // tested as well.
    for (const QString& line : m_log) {
        for (const QChar c : line)
            EXPECT_FALSE(c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                         c.category() == QChar::Separator_Paragraph)
                << "U+" << QString::number(c.unicode(), 16).toStdString() << " in " << line.toStdString();
    }
    // The text stays readable, escaped.
    EXPECT_TRUE(m_log[0].contains(QStringLiteral("/api/nowhere\\n[api] GET"))) << m_log[0].toStdString();
}
