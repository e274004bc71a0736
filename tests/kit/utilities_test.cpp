/*
 * Checks two helpers: one writes a request as a curl command line, the other stops the process
 * with a message. Command lines are first compared as text, then given to a real shell to see
 * which arguments arrive. The fatal error handler is shared by the whole process, so the tests
 * that replace it also restore it.
 */
#include "kit/curl_command.h"
#include "kit/fatal_error.h"

#include "qt_printers.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using kit::CurlCommand;
using kit::FatalErrorUtil;

namespace {

TEST(CurlCommand, CompactLine)
{
    CurlCommand::Request post;
    post.method = "POST";
    post.url = QUrl(QStringLiteral("https://api.example.org/api/routes/7/feedback"));
    post.body = R"({"score":10})";
    EXPECT_EQ(CurlCommand::cURL(post),
              QStringLiteral(
                  R"(curl -X 'POST' 'https://api.example.org/api/routes/7/feedback' --data '{"score":10}')"));

    // No method is set, so GET is written. Headers keep their order, and each ends in a space, so
    // a compact line without a body has a space at its end.
    CurlCommand::Request get;
    get.url = QUrl(QStringLiteral("https://api.example.org/api/app-config?flavour=lumra"));
    get.headers = {{"client_id", "abc"}, {"Accept", "application/json"}};
    EXPECT_EQ(CurlCommand::cURL(get),
              QStringLiteral(
                  "curl -X 'GET' 'https://api.example.org/api/app-config?flavour=lumra' -H 'client_id: abc' "
                  "-H 'Accept: application/json' "));
}

TEST(CurlCommand, MissingPartsDefaultOrDropOut)
{
    CurlCommand::Request empty;
    EXPECT_EQ(CurlCommand::cURL(empty), QStringLiteral("curl -X 'GET' '' "));

    // A body that is empty or isn't valid UTF-8 leaves out --data altogether, while valid UTF-8 is
    // written as the characters themselves.
    CurlCommand::Request bodies;
    bodies.body = QByteArray();
    EXPECT_EQ(CurlCommand::cURL(bodies), QStringLiteral("curl -X 'GET' '' "));
    bodies.body = QByteArray("\xff\xfe{", 3);
    EXPECT_EQ(CurlCommand::cURL(bodies), QStringLiteral("curl -X 'GET' '' "));
    bodies.body = QByteArray("caf\xc3\xa9");
    EXPECT_EQ(CurlCommand::cURL(bodies), QStringLiteral("curl -X 'GET' '' --data 'café'"));
}

TEST(CurlCommand, PrettyLine)
{
    CurlCommand::Request put;
    put.method = "PUT";
    put.url = QUrl(QStringLiteral("https://h.example/api/user/favourites"));
    put.headers = {{"Authorization", "Bearer t"}};
    put.body = "[]";
    EXPECT_EQ(CurlCommand::cURL(put, true),
              QStringLiteral("curl --request 'PUT' \\\n--url 'https://h.example/api/user/favourites' \\\n"
                             "--header 'Authorization: Bearer t' \\\n--data '[]'"));
}

// The arguments a POSIX shell hands to curl for a pasted line: curl is a function there that writes
// each argument NUL-terminated, in an empty folder, so a line that breaks out runs nothing harmful.
std::optional<QList<QByteArray>> argumentsSeenByShell(const QString& line, const QString& folder)
{
    QProcess sh;
    sh.setWorkingDirectory(folder);
    sh.start(QStringLiteral("sh"),
             {QStringLiteral("-c"), QStringLiteral("curl() { printf '%s\\0' \"$@\"; }\n") + line});
    // No result means that the shell hung for ten seconds, crashed or reported an error, for
    // instance on an unclosed quote. That differs from an empty list, where the shell ran well but
    // curl was not called.
    if (!sh.waitForFinished(10000) || sh.exitStatus() != QProcess::NormalExit || sh.exitCode() != 0)
        return std::nullopt;
    // Splitting "a\0b\0" gives "a", "b" and an empty piece, which is no argument.
    QList<QByteArray> arguments = sh.readAllStandardOutput().split('\0');
    arguments.removeLast(); // after the last terminator
    return arguments;
}

TEST(CurlCommand, APastedLineRunsExactlyTheRequestItShowsWhateverItCarries)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Holds what a shell treats specially: both kinds of quote, two forms of command substitution,
    // separators, a backslash, a variable and a line break. The touch commands would leave files
    // behind if they ran.
    const QByteArray hostile = "';id;' \"$(touch x)\" `touch y` '; touch z ' \\ $HOME\n!";

    struct Case {
        const char* what;
        CurlCommand::Request request;
        QList<QByteArray> expected;
    };
    CurlCommand::Request search;
    search.url =
        QUrl(QStringLiteral("https://api.example.org/api/places?query=") + QString::fromUtf8(hostile));
    search.headers = {{"client_id", hostile}, {"deviceName", "Ann's phone"}};
    // The line carries the percent-encoded address, so the expected argument is encoded the same
    // way.
    const QByteArray url = search.url->toString(QUrl::FullyEncoded).toUtf8();

    CurlCommand::Request feedback;
    feedback.method = "PO'ST";
    feedback.url = QUrl(QStringLiteral("https://api.example.org/api/routes/7/feedback"));
    feedback.body = "{\"text\":\"" + hostile + "\"}";

    CurlCommand::Request atBody;
    atBody.method = "POST";
    // curl would read an address starting with a dash as an option, so --url has to precede it. A
    // body starting with @ would make --data send a file's content, hence --data-raw.
    atBody.url = QUrl(QStringLiteral("-o/tmp/overwritten"));
    atBody.body = "@/etc/passwd";

    const std::vector<Case> cases = {
        {"search",
         search,
         {"-X", "GET", url, "-H", "client_id: " + hostile, "-H", "deviceName: Ann's phone"}},
        {"feedback",
         feedback,
         {"-X", "PO'ST", "https://api.example.org/api/routes/7/feedback", "--data", *feedback.body}},
        {"dash address, at body",
         atBody,
         {"-X", "POST", "--url", "-o/tmp/overwritten", "--data-raw", "@/etc/passwd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto compact = argumentsSeenByShell(CurlCommand::cURL(c.request), folder.path());
        ASSERT_TRUE(compact) << CurlCommand::cURL(c.request).toStdString();
        EXPECT_EQ(*compact, c.expected);

        // The pretty line names the address with --url and breaks lines between arguments.
        QList<QByteArray> expected = c.expected;
        expected[0] = "--request";
        // Removing --url before inserting it leaves exactly one in each case, right after the
        // method: "-X GET address" becomes "--request GET --url address".
        expected.removeAll("--url");
        expected.insert(2, "--url");
        for (auto& argument : expected)
            argument = argument == "-H" ? QByteArray("--header") : argument;
        const auto pretty = argumentsSeenByShell(CurlCommand::cURL(c.request, true), folder.path());
        ASSERT_TRUE(pretty) << CurlCommand::cURL(c.request, true).toStdString();
        EXPECT_EQ(*pretty, expected);
    }
    // Comparing arguments could miss a command that ran without output; a file left by touch would
    // show here.
    EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "a command in the request ran";
}

struct Report {
    QString message;
    std::string file;
    int line;
};

TEST(FatalError, ReplacementGetsMessageFileAndLine)
{
    FatalErrorUtil::replaceFatalError([](const QString& message, const char* file, int line) {
        throw Report{message, file, line}; // leaves the never-returning call in a test
    });
    int line = 0;
    try {
        // The call must stay on the very next line, because the expected number is worked out from
        // this one.
        line = __LINE__ + 1;
        kit::fatalError(QStringLiteral("missing options file"));
    } catch (const Report& report) {
        EXPECT_EQ(report.message, QStringLiteral("missing options file"));
        EXPECT_NE(report.file.find("utilities_test.cpp"), std::string::npos);
        EXPECT_EQ(report.line, line);
    }
    FatalErrorUtil::restoreFatalError();
}

TEST(FatalErrorDeathTest, DefaultAndReturningClosuresStopTheProcess)
{
    // In this style the child process starts the test binary afresh and runs this test again up to
    // the death statement, rather than carrying on from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FatalErrorUtil::restoreFatalError();
    EXPECT_DEATH(kit::fatalError(QStringLiteral("no key file")), "Fatal error: no key file");
    // This closure neither throws nor exits, so fatalError itself has to end the process once it
    // returns.
    FatalErrorUtil::replaceFatalError([](const QString&, const char*, int) {});
    EXPECT_DEATH(kit::fatalError(QStringLiteral("ignored")), "");
    FatalErrorUtil::restoreFatalError();
}

} // namespace
