/*
 * Follows a mail from its content to the device's mail app. MailClientContent builds an identity
 * and a mailto address; MailClientView, loaded from QML with a provider and the device facilities,
 * opens that address while loading and empties the provider's content one scheduler turn later.
 * The tests fill the provider, show the composer, look at the recorded addresses, then run the
 * turn and look at the provider again.
 */
#include "kit_view_fixture.h"

#include "kit/ui/mail_client_content.h"
#include "kit/ui/mail_client_content_provider.h"
#include "kit/ui/mail_client_view.h"
#include "kit/ui/screen_state_reporter.h"
#include "platform/recording_url_opener.h"
#include "platform/silent_haptic_feedback.h"

#include <QUrlQuery>

using kit::MailClientContent;

namespace {

// A store that provides the mail, as the settings state does.
class Provider : public QObject, public kit::MailClientContentProvider {
    Q_OBJECT
    Q_INTERFACES(kit::MailClientContentProvider)

public:
    std::optional<MailClientContent> mailClientContent() const override { return content; }
    void setMailClientContent(const std::optional<MailClientContent>& c) override
    {
        // Counts every call, including one that writes nullopt over nullopt.
        content = c;
        ++writes;
    }

    // Tests set this directly, past the setter, so writes counts only what the view does.
    std::optional<MailClientContent> content;
    int writes = 0;
};

TEST(MailClientContentTest, IdentityJoinsRecipientsSubjectAndBody)
{
    const MailClientContent mail{{"one", "two"}, QString("three"), std::nullopt, false};
    // Recipients, subject and body are joined without separators, and an absent body adds nothing.
    // The HTML flag is not part of the identity.
    EXPECT_EQ(mail.id(), "onetwothree");
    MailClientContent html = mail;
    html.isHTML = true;
    EXPECT_EQ(html.id(), mail.id());
    EXPECT_EQ((MailClientContent{{}, std::nullopt, std::nullopt, false}).id(), "");
}

TEST(MailClientContentTest, MailtoAddressKeepsEveryCharacterOfTheTexts)
{
    // The texts hold characters with a meaning in an address (&, ?, %, =) as well as line breaks;
    // left unescaped, the & would end the subject early.
    const MailClientContent mail{{"support@lumra.app", "privacy@lumra.app"},
                                 QString("Deactivate my account & data?"),
                                 QString("Hello,\nplease remove 100% of it = all.\nThanks"),
                                 false};
    const QUrl url = mail.mailtoUrl();
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "support@lumra.app,privacy@lumra.app");
    const QUrlQuery query(url);
    // FullyDecoded is needed to compare with the original text, as it also turns escapes such as
    // %25 back into their characters.
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), *mail.subject);
    // The expected body differs from the input in one way: each \n travels as \r\n.
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
              "Hello,\r\nplease remove 100% of it = all.\r\nThanks");

    // An HTML body travels as the text it shows; absent fields add nothing.
    const MailClientContent html{{"a@b.c"}, std::nullopt, QString("<p>Hi <b>there</b></p>"), true};
    EXPECT_EQ(QUrlQuery(html.mailtoUrl()).queryItemValue("body", QUrl::FullyDecoded), "Hi there");
    EXPECT_FALSE(QUrlQuery(html.mailtoUrl()).hasQueryItem("subject"));
    // With neither subject nor body the address ends after the recipient, without a question mark.
    EXPECT_EQ((MailClientContent{{"a@b.c"}, std::nullopt, std::nullopt, false}).mailtoUrl().toString(),
              "mailto:a@b.c");
}

// Fills the reporter's place in DeviceFacilities; these tests do not look at tracked states.
class NoScreenStates final : public kit::ScreenStateReporter {
public:
    void trackState(const QString&, const StateData&) override {}
};

class MailClientViewTest : public KitViewTest {
protected:
    bool showComposer()
    {
        return harness.loadData(
            "import QtQuick\nimport Lumra.Kit\nMailClientView { width: 390; height: 600 }",
            {{"provider", QVariant::fromValue<QObject*>(&provider)},
             {"facilities", QVariant::fromValue<QObject*>(&facilities)}});
    }

    platform::RecordingUrlOpener opener;
    platform::SilentHapticFeedback haptics;
    NoScreenStates screenStates;
    // Built from the three members above, so it has to stay declared after them.
    kit::DeviceFacilities facilities{opener, haptics, screenStates};
    Provider provider;
};

TEST_F(MailClientViewTest, HandsTheMailOverThenClearsTheRequestOnTheNextTurn)
{
    provider.content =
        MailClientContent{{"support@lumra.app"}, QString("Deactivate"), QString("Please"), false};
    ASSERT_TRUE(showComposer()) << harness.errors().toStdString();
    ASSERT_EQ(opener.openedUrls().size(), 1);
    EXPECT_EQ(opener.openedUrls().first(), provider.content->mailtoUrl());
    // Clearing closes the sheet the composer is in, so it waits for the next turn.
    EXPECT_TRUE(provider.content);
    // Runs the turn in which the view clears the request; until then the content must still be
    // there.
    scheduler.runOneTurn();
    EXPECT_FALSE(provider.content);
    EXPECT_EQ(provider.writes, 1);
}

TEST_F(MailClientViewTest, FailedHandOffAndMissingMailEndTheRequestAlike)
{
    // With no scheme openable the hand-off fails, yet the request has to be cleared as after a
    // success, or it would stay pending.
    opener.setOpenableSchemes({});
    EXPECT_FALSE(kit::MailClientView::canSendMail(opener));
    provider.content = MailClientContent{{"support@lumra.app"}, std::nullopt, std::nullopt, false};
    ASSERT_TRUE(showComposer());
    scheduler.runOneTurn();
    EXPECT_FALSE(provider.content);

    opener.setOpenableSchemes({"mailto"});
    EXPECT_TRUE(kit::MailClientView::canSendMail(opener));
    // The content is still nullopt from the first half, so the address has no recipient or fields.
    ASSERT_TRUE(showComposer()); // no mail: the empty composer
    EXPECT_EQ(opener.openedUrls().last(), QUrl("mailto:"));
    scheduler.runOneTurn();
    // One write for each composer shown: the second clears the request even though it was already
    // empty.
    EXPECT_EQ(provider.writes, 2);
}

} // namespace

#include "mail_composer_test.moc"
