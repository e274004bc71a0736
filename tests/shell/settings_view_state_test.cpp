/*
 * Checks the rules that tie a settings page, a mail draft and the one sheet that shows them. Each
 * test drives a fresh SettingsViewState through its setters and reads the sheet and the two items
 * back. Setting an item opens its sheet and closing the sheet clears both items, so the order of
 * the setter calls matters. The last test counts writes to the sheet to tell an ignored repeat
 * from a real reopening.
 */
#include "shell/settings_view_state.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using shell::SettingsSheet;
using shell::SettingsViewState;

model::WebViewItem page(const char* title, const char* url)
{
    return model::WebViewItem{QString::fromUtf8(title), QUrl(QString::fromUtf8(url))};
}

kit::MailClientContent mail(const char* subject)
{
    kit::MailClientContent content;
    content.recipients = {QStringLiteral("support@lumra.example")};
    content.subject = QString::fromUtf8(subject);
    return content;
}

class SettingsViewStateTest : public ShellTest {};

TEST_F(SettingsViewStateTest, APageOrAMailOpensItsSheetAndClosingClearsBoth)
{
    SettingsViewState state;
    EXPECT_FALSE(state.sheet());

    state.setWebViewItem(page("Terms", "https://lumra.example/terms"));
    EXPECT_EQ(state.sheet(), SettingsSheet::webView);

    state.setMailClientContent(mail("Deactivate"));
    EXPECT_EQ(state.sheet(), SettingsSheet::deactivateAccount);
    EXPECT_TRUE(state.webViewItem()) << "the page stays set";

    state.setSheet(std::nullopt);
    EXPECT_FALSE(state.sheet());
    EXPECT_FALSE(state.webViewItem());
    EXPECT_FALSE(state.mailClientContent());
}

TEST_F(SettingsViewStateTest, TheComposerFinishingClosesTheMailSheetAndClearsThePage)
{
    SettingsViewState state;
    state.setWebViewItem(page("FAQ", "https://lumra.example/faq"));
    state.setMailClientContent(mail("Deactivate"));

    state.setMailClientContent(std::nullopt);
    EXPECT_FALSE(state.sheet());
    EXPECT_FALSE(state.webViewItem());
}

TEST_F(SettingsViewStateTest, ClearingThePageUnderTheMailSheetLeavesTheMailSheet)
{
    SettingsViewState state;
    state.setMailClientContent(mail("Deactivate"));
    state.setWebViewItem(std::nullopt);
    EXPECT_EQ(state.sheet(), SettingsSheet::deactivateAccount);
}

TEST_F(SettingsViewStateTest, RepeatsAreComparedByAddressAndByMailIdentity)
{
    SettingsViewState state;
    state.setWebViewItem(page("Terms", "https://lumra.example/terms"));
    int sheetWrites = 0;
    // dropFirst keeps the first value out of the count, so sheetWrites stays 0 until the sheet is
    // written again.
    auto subscription = state.sheetPublisher().dropFirst().sink([&] { ++sheetWrites; });

    state.setWebViewItem(page("Other title", "https://lumra.example/terms"));
    EXPECT_EQ(sheetWrites, 0) << "same address: nothing changes";
    EXPECT_EQ(state.sheet(), SettingsSheet::webView);

    state.setSheet(std::nullopt);
    state.setWebViewItem(page("Terms", "https://lumra.example/terms"));
    EXPECT_EQ(state.sheet(), SettingsSheet::webView) << "after a dismissal the same page opens again";

    state.setSheet(std::nullopt);
    state.setMailClientContent(mail("Deactivate"));
    auto same = mail("Deactivate");
    // Recipients and subject match the mail already set; the changed flag must not make this a new
    // mail.
    same.isHTML = true;
    // The dismissal and the opening above were counted too, so the count starts again here.
    sheetWrites = 0;
    state.setMailClientContent(same);
    EXPECT_EQ(sheetWrites, 0) << "the same identity does not reopen the composer";
}

} // namespace
} // namespace shelltest
