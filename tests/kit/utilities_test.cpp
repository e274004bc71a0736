#include "kit/curl_command.h"
#include "kit/fatal_error.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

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
                  R"(curl -X POST 'https://api.example.org/api/routes/7/feedback' --data '{"score":10}')"));

    CurlCommand::Request get;
    get.url = QUrl(QStringLiteral("https://api.example.org/api/app-config?flavour=lumra"));
    get.headers = {{"client_id", "abc"}, {"Accept", "application/json"}};
    EXPECT_EQ(CurlCommand::cURL(get),
              QStringLiteral(
                  "curl -X GET 'https://api.example.org/api/app-config?flavour=lumra' -H 'client_id: abc' "
                  "-H 'Accept: application/json' "));
}

TEST(CurlCommand, MissingPartsDefaultOrDropOut)
{
    CurlCommand::Request empty;
    EXPECT_EQ(CurlCommand::cURL(empty), QStringLiteral("curl -X GET '' "));

    CurlCommand::Request bodies;
    bodies.body = QByteArray();
    EXPECT_EQ(CurlCommand::cURL(bodies), QStringLiteral("curl -X GET '' "));
    bodies.body = QByteArray("\xff\xfe{", 3);
    EXPECT_EQ(CurlCommand::cURL(bodies), QStringLiteral("curl -X GET '' "));
    bodies.body = QByteArray("caf\xc3\xa9");
    EXPECT_EQ(CurlCommand::cURL(bodies), QStringLiteral("curl -X GET '' --data 'café'"));
}

TEST(CurlCommand, PrettyLine)
{
    CurlCommand::Request put;
    put.method = "PUT";
    put.url = QUrl(QStringLiteral("https://h.example/api/user/favourites"));
    put.headers = {{"Authorization", "Bearer t"}};
    put.body = "[]";
    EXPECT_EQ(CurlCommand::cURL(put, true),
              QStringLiteral("curl --request PUT \\\n--url 'https://h.example/api/user/favourites' \\\n"
                             "--header 'Authorization: Bearer t' \\\n--data '[]'"));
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
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FatalErrorUtil::restoreFatalError();
    EXPECT_DEATH(kit::fatalError(QStringLiteral("no key file")), "Fatal error: no key file");
    FatalErrorUtil::replaceFatalError([](const QString&, const char*, int) {});
    EXPECT_DEATH(kit::fatalError(QStringLiteral("ignored")), "");
    FatalErrorUtil::restoreFatalError();
}

} // namespace
