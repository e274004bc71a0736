/*
 * Checks which addresses a desktop opener accepts and what it reports for those it refuses, then
 * checks the recording double that other tests can use in its place. Openers answer through a
 * callback taking a bool, and here the answer is expected by the time openUrl returns.
 */
#include "platform/console_capture.h"
#include "platform/desktop_url_opener.h"
#include "platform/recording_url_opener.h"

#include <QUrl>
#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(DesktopUrlOpener, TakesOnlyTheSchemesTheDesktopHandles)
{
    const platform::DesktopUrlOpener opener;
    struct Case {
        const char* url;
        bool openable;
    };
    // QUrl lower-cases the scheme, so HTTP is taken like http. The last case is an empty address,
    // which has no scheme to match.
    for (const Case& c : {Case{"https://lumra.example/help", true}, Case{"HTTP://lumra.example", true},
                          Case{"mailto:support@lumra.example", true}, Case{"tel:+61390000000", true},
                          Case{"file:///tmp/a.txt", true}, Case{"comgooglemaps://?daddr=1,2", false},
                          Case{"maps://?daddr=1,2", false}, Case{"", false}})
        EXPECT_EQ(opener.canOpenUrl(QUrl(QString::fromLatin1(c.url))), c.openable) << c.url;
}

TEST(DesktopUrlOpener, AnAddressItCannotTakeIsNotOpened)
{
    platform::DesktopUrlOpener opener;
    // Starting without a value tells a callback that was never called from one that answered
    // false.
    std::optional<bool> opened;
    opener.openUrl(QUrl(QStringLiteral("comgooglemaps://?daddr=1,2")), [&](bool ok) { opened = ok; });
    EXPECT_EQ(opened, std::optional<bool>(false));
}

TEST(DesktopUrlOpener, TheAppsSettingsPageIsNotOpenedButSaysWhereLocationAccessIsGiven)
{
    platform::ConsoleCapture console;
    platform::DesktopUrlOpener opener;
    std::optional<bool> opened;
    opener.openUrl(QUrl(QLatin1String(platform::UrlOpener::appSettingsUrlString)),
                   [&](bool ok) { opened = ok; });
    EXPECT_EQ(opened, std::optional<bool>(false));
    // This must stop the test on failure, since the next line indexes the first entry.
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.lines()[0].contains(QLatin1String("privacy settings")))
        << console.lines()[0].toStdString();
}

TEST(RecordingUrlOpener, RecordsEveryRequestAndAnswersFromItsSchemes)
{
    platform::RecordingUrlOpener opener{{"tel", "maps"}};
    EXPECT_TRUE(opener.canOpenUrl(QUrl(QStringLiteral("TEL:123"))));
    EXPECT_FALSE(opener.canOpenUrl(QUrl(QStringLiteral("https://lumra.example"))));
    std::vector<bool> answers;
    opener.openUrl(QUrl(QStringLiteral("tel:123")), [&](bool ok) { answers.push_back(ok); });
    opener.openUrl(QUrl(QStringLiteral("https://lumra.example")), [&](bool ok) { answers.push_back(ok); });
    // No callback is given here, so three requests are recorded but only two answers arrive.
    opener.openUrl(QUrl(QStringLiteral("maps://?q=1")));
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(opener.openedUrls(),
              (QList<QUrl>{QUrl("tel:123"), QUrl("https://lumra.example"), QUrl("maps://?q=1")}));
}

} // namespace
