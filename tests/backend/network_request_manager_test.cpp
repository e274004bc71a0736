/*
 * Checks how a request becomes a console line, one or more sends, and in the end a body or a
 * BackendError. The RunnerFixture tests use a recording client: a test subscribes through run(),
 * hands in an answer or a UrlError with respond(), and moves the virtual clock to let retry delays
 * pass. That order matters, since a publisher sends nothing until it has a subscriber and a held
 * failure comes out when the clock reaches its time. The later tests put the real HTTP client
 * before a loopback server to cover compressed bodies and the size limit, and the last one calls
 * the decoder directly.
 */
#include "backend/network_request_manager.h"

#include "gzip_bodies.h"
#include "platform/body_inflater.h"
#include "platform/console_capture.h"
#include "platform/network_http_client.h"
#include "platform/recording_http_client.h"
#include "platform/string_table.h"
#include "rx/virtual_scheduler.h"
#include "support/backend_support.h"
#include "support/loopback_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <optional>

using backend::APIError;
using backend::BackendError;
using backend::NetworkRequestManager;
using backend::StatusCodeError;
using platform::HttpResponse;
using platform::UrlError;

namespace {

// The runner's outcome and the virtual time at which it ended.
struct Outcome : testsupport::Outcome<QByteArray> {
    // Minus one marks a run that has not ended; the virtual clock starts at zero, so an end at 0
    // ms stays distinguishable.
    rx::Scheduler::Duration at{-1};
};

// The test and the runner share one client, so a test can answer through http what the runner
// sent. http has to stay declared before runner, because members are initialised in declaration
// order.
struct RunnerFixture : testsupport::BackendTest {
    std::shared_ptr<platform::RecordingHttpClient> http = std::make_shared<platform::RecordingHttpClient>();
    NetworkRequestManager runner{http};

    // Carries one harmless header and two credentials, so a single console line shows both what
    // stays readable and what is masked.
    platform::HttpRequest makeRequest()
    {
        platform::HttpRequest r;
        r.url = QUrl(QStringLiteral("https://api.example/api/points-of-interest/1"));
        r.headers = {{"client_id", "abc"}, {"client_secret", "s3cret"}, {"Authorization", "Bearer tok.en"}};
        return r;
    }

    // Subscribing is what sends the request. The callbacks hold o by reference, so the Outcome
    // must outlive the subscription; the tests declare it before the Cancellable, which is
    // therefore destroyed first.
    rx::Cancellable run(const NetworkRequestManager::Result& p, Outcome& o)
    {
        return p.sink([&o](const QByteArray& v) { o.value = v; },
                      [&o, this](const rx::Completion<BackendError>& c) {
                          // Taken for success and failure alike, which lets a test tell an
                          // immediate end from one held back by the retry delay.
                          o.at = scheduler.now();
                          o.ended = true;
                          if (c.isFailure())
                              o.error = c.error();
                      });
    }

    // Counts logged failures, not repeated sends: a request with one retry that fails twice gives
    // 2, and one without retries that fails gives 1.
    int retryLines() const
    {
        return int(console.lines().filter(QStringLiteral("retryWithDelay error")).size());
    }
};

// An error status is still an answer and goes through here; a failure of the transport is given to
// respond() as a UrlError instead.
HttpResponse answer(int status, QByteArray body = {})
{
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

} // namespace

// The error parses the body itself and reads the two fields independently. With title "T" and
// detail 42, the title is kept and the message stays unset, because the number is not taken as
// text.
TEST(StatusCodeErrorTest, ReadsTitleAndDetailOfTheFirstErrorOnly)
{
    struct Case {
        const char* body;
        std::optional<QString> title;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {R"({"errors":[{"title":"T","detail":"D"},{"title":"X","detail":"Y"}]})", u"T"_qs, u"D"_qs},
        {R"({"errors":[{"detail":"only detail"}]})", std::nullopt, u"only detail"_qs},
        {R"({"errors":[{"title":"T","detail":42}]})", u"T"_qs, std::nullopt},
        {R"({"errors":[]})", std::nullopt, std::nullopt},
        // A list that is not all error objects is not read, not even its first entry.
        {R"({"errors":[{"title":"T","detail":"D"},5]})", std::nullopt, std::nullopt},
        {R"({"errors":[{"title":"T","detail":"D"},"E"]})", std::nullopt, std::nullopt},
        {R"({"errors":{"title":"T"}})", std::nullopt, std::nullopt},
        {R"([{"title":"T"}])", std::nullopt, std::nullopt},
        {"<html>oops</html>", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The empty literal gives a body that is present but empty, which is a different input
        // from the missing body checked after the loop.
        const StatusCodeError e(500, QByteArray(c.body));
        EXPECT_EQ(e.statusCode, 500);
        EXPECT_EQ(e.title, c.title);
        EXPECT_EQ(e.message, c.message);
    }
    EXPECT_EQ(StatusCodeError(404, std::nullopt).message, std::nullopt);
}

// The description is the status in brackets followed by the server's detail, or by the table's
// text when there is no detail. So 422 with detail "Nope" reads "[422] Nope", while 500 with an
// empty error list falls back to "Something went wrong".
TEST(APIErrorTest, DescriptionsUseTheStringTableAndTheDetailButNeverTheTitle)
{
    // The three other keys asked for below are left out, so their lookups show the fallback:
    // "[LOC_ERR] " followed by the key.
    platform::StringTable::loadJson(
        R"({"error_api_status_code": "Something went wrong", "error_api_bad_data": "Bad data"})");
    EXPECT_EQ(APIError::statusCode(StatusCodeError(500, QByteArray(R"({"errors":[]})"))).errorDescription(),
              u"[500] Something went wrong"_qs);
    EXPECT_EQ(APIError::statusCode(
                  StatusCodeError(422, QByteArray(R"({"errors":[{"title":"T","detail":"Nope"}]})")))
                  .errorDescription(),
              u"[422] Nope"_qs);
    EXPECT_EQ(APIError::badData().errorDescription(), u"Bad data"_qs);
    EXPECT_EQ(APIError::invalidURL(u"not a url"_qs).errorDescription(),
              u"[LOC_ERR] error_api_invalid_url"_qs);
    EXPECT_EQ(APIError::unauthorized().errorDescription(), u"[LOC_ERR] error_api_unauthorized"_qs);
    EXPECT_EQ(APIError::badResponse().errorDescription(), u"[LOC_ERR] error_api_bad_response"_qs);
    // The table is reached through static calls and outlives the test, so it is emptied here to
    // keep these texts out of later tests.
    platform::StringTable::install({});
}

// The status is weighed before the body. 401 becomes unauthorized even with a readable error body,
// 204 may come without bytes where 200 and 201 may not, and 304 counts as a status failure. Status
// 0 gives badResponse although a body is present.
TEST(NetworkRequestManagerTest, MapsAnswersToTheBodyOrAnAPIError)
{
    struct Case {
        int status;
        QByteArray body;
        // Comparing variants compares which alternative is held before its value, so the empty
        // body expected for 204 cannot pass for an error.
        std::variant<QByteArray, APIError> expected;
    };
    const QByteArray errorBody = R"({"errors":[{"title":"T","detail":"D"}]})";
    const Case cases[] = {
        {200, "{}", QByteArray("{}")},
        {200, {}, APIError::badData()},
        {201, {}, APIError::badData()},
        {204, {}, QByteArray()},
        {204, "x", QByteArray("x")},
        {401, errorBody, APIError::unauthorized()},
        {404, {}, APIError::statusCode(StatusCodeError(404, QByteArray()))},
        {500, errorBody, APIError::statusCode(StatusCodeError(500, errorBody))},
        {304, {}, APIError::statusCode(StatusCodeError(304, QByteArray()))},
        {0, "x", APIError::badResponse()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(NetworkRequestManager::tryMapApiErrors(answer(c.status, c.body)), c.expected);
    }
}

TEST_F(RunnerFixture, ConsoleLineIsWrittenOnceAtTheCallWithSecretAndBearerMasked)
{
    auto request = makeRequest();
    request.method = "POST";
    request.body = R"({"a":1})";
    // The publisher has no subscriber yet, so the line checked next belongs to the call of
    // request() and not to a send.
    const auto publisher = runner.request(request, 1);
    ASSERT_EQ(console.lines().size(), 1);
    const QString line = console.lines().first();
    EXPECT_TRUE(line.startsWith(u"curl -X 'POST' 'https://api.example/api/points-of-interest/1'"_qs))
        << line.toStdString();
    EXPECT_TRUE(line.contains(u"-H 'client_id: abc'"_qs));
    EXPECT_TRUE(line.contains(u"-H 'client_secret: ********'"_qs));
    // The scheme stays readable and just the credential behind it is replaced, whereas
    // client_secret loses its whole value.
    EXPECT_TRUE(line.contains(u"-H 'Authorization: Bearer ********'"_qs));
    EXPECT_TRUE(line.contains(u"--data '{\"a\":1}'"_qs));
    EXPECT_FALSE(line.contains(u"s3cret"_qs));
    EXPECT_FALSE(line.contains(u"tok.en"_qs));
    EXPECT_TRUE(http->requests().isEmpty()) << "building the publisher sends nothing";

    // Two subscribers send twice; the line stays one; the request goes out unmasked.
    Outcome a, b;
    auto ca = run(publisher, a);
    auto cb = run(publisher, b);
    ASSERT_EQ(http->requests().size(), 2);
    // Masking has to work on what is printed and leave the request alone; otherwise the server
    // would receive asterisks as credentials.
    EXPECT_EQ(http->requests().at(0).header("client_secret"), QByteArray("s3cret"));
    EXPECT_EQ(http->requests().at(0).header("Authorization"), QByteArray("Bearer tok.en"));
    EXPECT_EQ(console.lines().size(), 1);
}

// Masking also reaches into a JSON body, and goes by key: the value of jwtToken is replaced while
// its neighbour product stays readable.
TEST_F(RunnerFixture, TheTokenExchangesIdentityTokenIsMaskedInTheConsoleLineOnly)
{
    auto request = makeRequest();
    request.method = "POST";
    request.body = R"({"jwtToken":"id.token.secret","product":"lumra"})";
    const auto publisher = runner.request(request, 0);
    ASSERT_EQ(console.lines().size(), 1);
    const QString line = console.lines().first();
    EXPECT_FALSE(line.contains(u"id.token.secret"_qs)) << line.toStdString();
    EXPECT_TRUE(line.contains(u"\"jwtToken\":\"********\""_qs)) << line.toStdString();
    EXPECT_TRUE(line.contains(u"\"product\":\"lumra\""_qs));

    Outcome o;
    auto c = run(publisher, o);
    ASSERT_EQ(http->requests().size(), 1);
    EXPECT_EQ(http->requests().at(0).body, request.body) << "the request itself goes out as it is";
}

// Header names are matched without regard to case, and body keys are found at depth: jwtToken sits
// in an object inside an array, idToken at the top. Values that are not credentials, such as the
// name "Ada", stay as they are.
TEST_F(RunnerFixture, EveryCredentialIsMaskedWhateverItsCaseOrDepth)
{
    auto request = makeRequest();
    request.method = "PUT";
    // CLIENT_SECRET is added beside the client_secret from makeRequest(), so masking the first
    // header of that name would not be enough.
    request.headers += platform::HttpHeaders{{"proxy-authorization", "Basic cHc="},
                                             {"X-Refresh-Token", "refresh.secret"},
                                             {"CLIENT_SECRET", "other.secret"}};
    request.body = R"({"session":[{"jwtToken":"nested.secret","name":"Ada"}],"idToken":"top.secret"})";
    (void)runner.request(request, 0);
    ASSERT_EQ(console.lines().size(), 1);
    const QString line = console.lines().first();
    // Looks for the raw values anywhere in the line, which catches a secret that is masked in one
    // place but printed in another.
    for (const QString& secret :
         {u"cHc="_qs, u"refresh.secret"_qs, u"other.secret"_qs, u"nested.secret"_qs, u"top.secret"_qs})
        EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    EXPECT_TRUE(line.contains(u"-H 'proxy-authorization: Basic ********'"_qs)) << line.toStdString();
    EXPECT_TRUE(line.contains(u"-H 'X-Refresh-Token: ********'"_qs));
    // The keys keep their written order, session before idToken. Reading the body into a
    // QJsonObject and writing it back would sort them and fail this check.
    EXPECT_TRUE(line.contains(
        u"--data '{\"session\":[{\"jwtToken\":\"********\",\"name\":\"Ada\"}],\"idToken\":\"********\"}'"_qs))
        << line.toStdString();
}

// A body may carry what a user typed or a server sent. Controls and format characters in its texts are
// written as their JSON escapes, and line breaks between its values as blanks: the request stays one
// console line that reads as the same JSON, and nothing in it reaches the terminal raw.
TEST_F(RunnerFixture, ARequestBodyWithHiddenCharactersIsOneLineThatReadsAsTheSameJson)
{
    auto request = makeRequest();
    request.method = "POST";
    // Without headers the whole line is short enough to be compared exactly, so an extra or
    // missing character fails the test too.
    request.headers.clear();
    // Breaks between values are replaced one for one: the newline and two blanks after the brace
    // come out as three blanks, and so do the carriage return, newline and tab after the comma.
    // Inside the text a blank would change the value, so there the same characters become escapes.
    request.body = "{\n  \"name\" : \"\x1b[2J\x07\rHome\nForged line\xE2\x80\xAE\",\r\n\t\"n\" : 1\n}";
    (void)runner.request(request, 0);
    EXPECT_EQ(
        console.lines(),
        QStringList{u"curl -X 'POST' 'https://api.example/api/points-of-interest/1' --data "
                    u"'{   \"name\" : \"\\u001b[2J\\u0007\\rHome\\nForged line\\u202e\",   \"n\" : 1 }'"_qs});
}

// The server's title and detail, the transport's text (which may quote the server's reason phrase) and
// the identity service's message reach the "Error :" and retry lines escaped.
TEST_F(RunnerFixture, TheServersTextsInErrorLinesAreEscaped)
{
    // Mixes a terminal control sequence, a line break that would start a false "Error :" line,
    // invisible and direction-changing characters, and a backslash.
    const QString hostile =
        QString::fromUtf8("\x1b[2J\nError : forged\r\xE2\x80\xAE\xE2\x81\xA6\xE2\x80\x8B\xEF\xBB\xBF\\");
    // The backslash is doubled as well. Otherwise a server's literal backslash followed by n would
    // look the same as an escaped line break.
    const QString shown = uR"(\u001b[2J\nError : forged\r\u202e\u2066\u200b\ufeff\\)"_qs;

    Outcome o;
    auto c = run(runner.request(makeRequest(), 0), o);
    QJsonObject first{{"title", hostile}, {"detail", hostile}};
    // toJson() escapes what JSON requires, but parsing the body turns that back into raw
    // characters. The escaping seen below must therefore happen after the error has been read.
    http->respond(answer(422, QJsonDocument(QJsonObject{{"errors", QJsonArray{first}}}).toJson()));
    ASSERT_TRUE(o.error);
    platform::Console::print("Error :", o.error->description());
    EXPECT_EQ(console.lines().last(),
              "Error : APIError.statusCode(422, title: " + shown + ", message: " + shown + ")");

    Outcome t;
    auto ct = run(runner.request(makeRequest(), 0), t);
    http->respond(UrlError(UrlError::BadServerResponse, hostile));
    EXPECT_EQ(console.lines().last(), "retryWithDelay error -1011 " + shown);
    ASSERT_TRUE(t.error);
    // Compares the description with no console in between, so the escaping is part of the
    // description itself.
    EXPECT_EQ(t.error->description(), "LumraURLErrorDomain -1011 " + shown);

    EXPECT_EQ(BackendError(backend::IdentityServiceError{hostile, 17020, hostile}).description(),
              shown + " 17020 " + shown);
    EXPECT_EQ(BackendError(APIError::invalidURL(hostile)).description(),
              "APIError.invalidURL(" + shown + ")");
}

// The first failure comes at 0 ms and leads to the second send at 1000 ms. The second failure
// comes at 1000 ms and reaches the subscriber at 2000 ms: the last one waits its second too,
// although no try follows it.
TEST_F(RunnerFixture, RetryCountOneTriesTwiceAndHoldsEachFailureForASecond)
{
    Outcome o;
    auto c = run(runner.request(makeRequest(), 1), o);
    ASSERT_EQ(http->requests().size(), 1);
    http->respond(UrlError(UrlError::TimedOut));
    EXPECT_EQ(retryLines(), 1);
    EXPECT_EQ(console.lines().last(),
              u"retryWithDelay error -1001 "_qs + UrlError::describe(UrlError::TimedOut));

    // 999 ms and then 1 ms pin the delay to exactly one second from both sides.
    scheduler.advance(999);
    EXPECT_EQ(http->requests().size(), 1);
    scheduler.advance(1);
    ASSERT_EQ(http->requests().size(), 2);
    EXPECT_EQ(http->requests().at(0), http->requests().at(1)) << "the identical request is sent again";

    http->respond(UrlError(UrlError::NetworkConnectionLost));
    EXPECT_EQ(retryLines(), 2);
    // The second failure is in the console at once but is still being held back from the
    // subscriber.
    EXPECT_FALSE(o.error);
    scheduler.advance(999);
    EXPECT_FALSE(o.error);
    scheduler.advance(1);
    ASSERT_TRUE(o.error);
    ASSERT_TRUE(o.error->urlError());
    // The subscriber gets the failure of the last try; the earlier timeout shows up in the console
    // line alone.
    EXPECT_EQ(o.error->urlError()->code, UrlError::NetworkConnectionLost);
    EXPECT_EQ(o.at, std::chrono::milliseconds(2000));
    EXPECT_EQ(http->requests().size(), 2);
    EXPECT_EQ(console.lines().filter(u"curl "_qs).size(), 1);
}

// With a count of zero the delay is skipped altogether: the failure arrives at 0 ms and leaves no
// timer behind, unlike the last failure of a request that had a retry.
TEST_F(RunnerFixture, RetryCountZeroFailsAtOnceAndStillLogs)
{
    Outcome o;
    auto c = run(runner.request(makeRequest(), 0), o);
    http->respond(UrlError(UrlError::Cancelled));
    ASSERT_TRUE(o.error);
    EXPECT_TRUE(o.error->isCancelledURLError());
    EXPECT_EQ(o.at, std::chrono::milliseconds(0));
    EXPECT_EQ(retryLines(), 1);
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

// Retries are for failures of the transport. A 503 is a complete answer, so it ends the request
// even with a retry left.
TEST_F(RunnerFixture, SuccessAfterARetryAndStatusFailuresAreNeverRetried)
{
    Outcome o;
    auto c = run(runner.request(makeRequest(), 1), o);
    http->respond(UrlError(UrlError::Cancelled)); // a cancelled task is retried like any other
    scheduler.advance(1000);
    http->respond(answer(200, "body"));
    EXPECT_EQ(o.value, QByteArray("body"));
    EXPECT_TRUE(o.finished());

    Outcome s;
    auto c2 = run(runner.request(makeRequest(), 1), s);
    http->respond(answer(503, {}));
    ASSERT_TRUE(s.error);
    EXPECT_EQ(s.error->statusCode(), 503);
    // Five seconds are well past the one-second delay, so a second try would have shown by now.
    // The total is two sends for the first request and one for the 503.
    scheduler.advance(5000);
    EXPECT_EQ(http->requests().size(), 3);
}

// An oversized answer ends the request whatever the retry count, since asking again would load the
// same large body once more. It also skips the one-second hold that other failures get when
// retries are allowed.
TEST_F(RunnerFixture, AnAnswerOverTheLimitFailsAtOnceAndIsNeverTriedAgain)
{
    for (const int retries : {0, 1, 3}) {
        SCOPED_TRACE(retries);
        // The client keeps the requests of earlier rounds, so the count is compared with its value
        // at the start of the round.
        const auto before = http->requests().size();
        Outcome o;
        auto c = run(runner.request(makeRequest(), retries), o);
        http->respond(platform::BodyInflater::tooLarge(platform::HttpClient::maxBodyBytes));
        ASSERT_TRUE(o.error);
        EXPECT_TRUE(o.error->isAnswerTooLarge());
        // Compared with the current time and not with zero, because earlier rounds have moved the
        // clock: the second round starts at 10000 ms.
        EXPECT_EQ(o.at, scheduler.now()) << "held back for a retry";
        EXPECT_EQ(scheduler.pendingTimers(), 0u);
        scheduler.advance(10000);
        EXPECT_EQ(http->requests().size(), before + 1);
    }
    // Any other failure of the same request is still tried again.
    Outcome o;
    auto c = run(runner.request(makeRequest(), 1), o);
    http->respond(UrlError(UrlError::BadServerResponse));
    scheduler.advance(1000);
    // This arrives on the last try and is checked without moving the clock, so the hold is skipped
    // here as well.
    http->respond(platform::BodyInflater::tooLarge(platform::HttpClient::maxBodyBytes));
    ASSERT_TRUE(o.error);
    EXPECT_TRUE(o.error->isAnswerTooLarge());
}

// Cancels at two moments: while a failure is held for its retry, and while a request is still in
// flight.
TEST_F(RunnerFixture, CancellingDropsTheHeldFailureAndTheNextTry)
{
    Outcome o;
    auto c = run(runner.request(makeRequest(), 1), o);
    http->respond(UrlError(UrlError::TimedOut));
    c.cancel();
    scheduler.advance(5000);
    EXPECT_EQ(http->requests().size(), 1);
    EXPECT_FALSE(o.error);

    Outcome p;
    auto c2 = run(runner.request(makeRequest(), 1), p);
    c2.cancel();
    // The count is 1 and not 2, because the first request had already failed when its subscription
    // was cancelled and there was nothing left to stop at the client.
    EXPECT_EQ(http->cancelledCount(), 1u);
}

namespace {

using namespace std::chrono_literals;
using testsupport::gzipped;
using testsupport::gzippedZeros;
using testsupport::LoopbackServer;
using testsupport::twoLetterNoise;

// The runner on a real HTTP client against a loopback server, both with the same body limit.
struct LoopbackRunnerFixture : testsupport::BackendTest {
    // 64 * 1024 is 65536, the figure the error text is expected to name.
    static constexpr qint64 limit = 64 * 1024;

    LoopbackServer server;
    NetworkRequestManager runner{
        std::make_shared<platform::NetworkHttpClient>(platform::NetworkHttpClient::Limits{20s, 20s, limit}),
        limit};

    // The answer must be in place before the request goes out, as waiting for the outcome leaves
    // no later chance to set it.
    testsupport::Outcome<QByteArray> fetch(const LoopbackServer::Answer& answer, int retries = 0)
    {
        server.setAnswer(u"/pois"_qs, answer);
        platform::HttpRequest request;
        request.url = server.url(u"/pois"_qs);
        return await(runner.request(request, retries));
    }
};

// ru_maxrss is a high-water mark, counted in KiB on Linux. It does not fall when memory is freed,
// so the difference of two readings shows just the growth beyond the earlier peak.
long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

TEST_F(LoopbackRunnerFixture, AGzipAnswerReadsAsThePlainOneAndFailsAsItWouldOverTheLimit)
{
    const QByteArray json = R"({"type":"FeatureCollection","features":[]})";
    const LoopbackServer::Headers gzip = {{"Content-Encoding", "gzip"}};
    // Also the raw material for the damaged cases. chopped(10) removes the 8-byte gzip trailer and
    // two bytes before it; the corrupted one overwrites bytes 12 to 14, behind the fixed 10-byte
    // header, and keeps its length.
    const QByteArray small = gzipped(json);
    // 262144 bytes when inflated, yet below 65536 when compressed, since two letters carry little
    // information per byte. That separates the size on the wire from the size that counts.
    const QByteArray noise = twoLetterNoise(4 * limit);
    // The two failures must stay apart: tooLarge ends a request at once, while unreadable is a
    // BadServerResponse, which is tried again when retries are allowed.
    enum class Result { body, tooLarge, unreadable };
    struct Case {
        const char* what;
        LoopbackServer::Answer answer;
        Result result;
        QByteArray body{};
    };
    // The limit is inclusive and applies to the inflated size: 65536 bytes pass and 65537 fail.
    // Size is judged before status, so an oversized 500 is reported as too large and not as a
    // status error. Concatenated gzip members are joined into one body, but trailing bytes that
    // form no member make the whole answer unreadable.
    const std::vector<Case> cases = {
        {"plain within the limit", LoopbackServer::Answer::respond(200, json), Result::body, json},
        {"plain over the limit", LoopbackServer::Answer::respond(200, noise), Result::tooLarge},
        {"gzip within the limit", LoopbackServer::Answer::respond(200, small, gzip), Result::body, json},
        {"gzip exactly at the limit", LoopbackServer::Answer::respond(200, gzipped(noise.left(limit)), gzip),
         Result::body, noise.left(limit)},
        {"gzip under another name",
         LoopbackServer::Answer::respond(200, small, {{"Content-Encoding", "X-GZIP"}}), Result::body, json},
        {"two gzip members", LoopbackServer::Answer::respond(200, small + gzipped("[1]"), gzip), Result::body,
         json + "[1]"},
        {"gzip over the limit once inflated", LoopbackServer::Answer::respond(200, gzipped(noise), gzip),
         Result::tooLarge},
        {"gzip one byte over", LoopbackServer::Answer::respond(200, gzipped(noise.left(limit + 1)), gzip),
         Result::tooLarge},
        {"gzip over the limit with an error status",
         LoopbackServer::Answer::respond(500, gzipped(noise), gzip), Result::tooLarge},
        // Some 16 kB that would inflate to 16 MB.
        {"zip bomb", LoopbackServer::Answer::respond(200, gzippedZeros(16 * 1024 * 1024), gzip),
         Result::tooLarge},
        {"not gzip at all", LoopbackServer::Answer::respond(200, json, gzip), Result::unreadable},
        {"cut off", LoopbackServer::Answer::respond(200, small.chopped(10), gzip), Result::unreadable},
        {"corrupted",
         LoopbackServer::Answer::respond(200, small.left(12) + "\xff\xff\xff" + small.mid(15), gzip),
         Result::unreadable},
        {"followed by junk", LoopbackServer::Answer::respond(200, small + "junk", gzip), Result::unreadable},
        {"an encoding not asked for",
         LoopbackServer::Answer::respond(200, small, {{"Content-Encoding", "br"}}), Result::unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The plain cases carry no headers and are left out, since the plain noise is over the
        // limit on the wire by design.
        if (!c.answer.headers.isEmpty()) {
            ASSERT_LT(c.answer.body.size(), limit) << "on the wire, every coded body is within the limit";
        }
        const auto outcome = fetch(c.answer);
        // The test's request sets no such header, so the client adds it. This is also what makes
        // "br" a coding that was not asked for.
        EXPECT_EQ(server.requests().last().header("Accept-Encoding"), QByteArray("gzip, deflate"));
        if (c.result == Result::body) {
            EXPECT_TRUE(outcome.finished());
            EXPECT_EQ(outcome.value, c.body);
            continue;
        }
        ASSERT_TRUE(outcome.error);
        const UrlError* error = outcome.error->urlError();
        // Has to end the test on failure, because the pointer is dereferenced right after.
        ASSERT_NE(error, nullptr);
        if (c.result == Result::tooLarge) {
            EXPECT_EQ(error->code, UrlError::DataLengthExceedsMaximum) << error->description.toStdString();
            EXPECT_EQ(error->description, u"The server's answer is larger than the limit of 65536 bytes."_qs);
            // However it came over the limit, it is asked for once, retries allowed or not.
            const auto before = server.requests().size();
            // Three retries would allow four requests, but the server's count may grow by one.
            const auto again = fetch(c.answer, 3);
            ASSERT_TRUE(again.error && again.error->urlError());
            EXPECT_EQ(again.error->urlError()->code, UrlError::DataLengthExceedsMaximum);
            EXPECT_EQ(server.requests().size(), before + 1);
        } else {
            EXPECT_EQ(error->code, UrlError::BadServerResponse) << error->description.toStdString();
            EXPECT_TRUE(
                error->description.startsWith(u"The server sent an answer that could not be read."_qs));
        }
    }
}

TEST(BodyDecoderTest, ABombStopsAChunkPastTheLimitWithoutHoldingItsInflatedSize)
{
    constexpr qint64 limit = 1024 * 1024;
    const QByteArray bomb = gzippedZeros(256 * 1024 * 1024); // some 256 kB inflating to 256 MB
    // Read after the bomb is built, so the memory used for building it is not charged to the
    // decoder. The bound below is 64 MiB, far above the limit and far below the 256 MB of a full
    // inflation.
    const long before = peakResidentKiB();
    const auto inflated = platform::BodyDecoder::decoded("gzip", bomb, limit);
    ASSERT_TRUE(std::holds_alternative<UrlError>(inflated));
    EXPECT_EQ(std::get<UrlError>(inflated).code, UrlError::DataLengthExceedsMaximum);
    // Inflating it whole would take 256 MB; the limit and a chunk are a MB or so.
    EXPECT_LT(peakResidentKiB() - before, 64 * 1024);

    // No coding, or only "identity": the body as it came, within the limit too.
    const auto read = platform::BodyDecoder::decoded("identity", "{}", limit);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(read));
    EXPECT_EQ(std::get<QByteArray>(read), QByteArray("{}"));
    // A HEAD answer names the coding of a body it does not carry, even one the app cannot undo.
    for (const QByteArray coding : {"gzip", "br"}) {
        // An empty body passes before its coding matters. With bytes in it, "br" is refused, as
        // the loopback cases show.
        const auto head = platform::BodyDecoder::decoded(coding, {}, limit);
        ASSERT_TRUE(std::holds_alternative<QByteArray>(head)) << coding.constData();
        EXPECT_TRUE(std::get<QByteArray>(head).isEmpty());
    }
}
