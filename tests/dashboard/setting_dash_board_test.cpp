/*
 * Tests the settings panel's logic without its page. A SettingsPanel builds the panel for a named
 * edition and surrounds it with recorders; a test calls the panel's methods and then reads what
 * they left there. Alerts land in a list, mail and web pages in the view state, and messenger
 * calls, bug reports and measurement events in their own recorders. Confirmations are played by
 * running an alert's primary handler, so what happens before and after the user's consent can be
 * told apart.
 */
#include "dashboard_fixture.h"

#include "kit/localized_string.h"
#include "model/localized_text.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using dashboard::SettingDashBoard;
using dashboardtest::SettingsPanel;
using kit::LocalizedString;
using kit::LumraAlert;

namespace {

// An event may carry no parameters at all. It then counts as having an empty label, so a
// comparison fails without following a null.
QString label(const platform::RecordingAppMeasurement::Event& event)
{
    return event.parameters ? event.parameters->value(QStringLiteral("button_label")).toString() : QString();
}

} // namespace

TEST(SettingDashBoard, AccountSectionOnlyWhereFavouritesAreOffered)
{
    // The block needs both an edition other than lumra and the favourites switch: lumra stays
    // without it even with favourites on, and qorin loses it with favourites off.
    struct Case {
        const char* edition;
        bool favourites;
        bool shown;
    };
    for (const Case& c : {Case{"lumra", true, false}, Case{"lumra", false, false}, Case{"qorin", true, true},
                          Case{"qorin", false, false}, Case{"vesk", true, true}}) {
        SCOPED_TRACE(std::string(c.edition) + (c.favourites ? " with favourites" : " without"));
        SettingsPanel s(QString::fromLatin1(c.edition), c.favourites);
        EXPECT_EQ(s.panel->isAccountShown(), c.shown);
    }

    // Before the configuration arrives there is none; its arrival redraws the panel with it.
    SettingsPanel s(QStringLiteral("vesk"), false);
    // Made after the panel, so signals from its construction are not counted.
    QSignalSpy changed(s.panel.get(), &SettingDashBoard::changed);
    EXPECT_FALSE(s.panel->isAccountShown());
    // The flag must be set before the signal is sent, because the panel reads it when told that
    // the configuration has arrived.
    s.features.favourites = true;
    s.configurationCompleted.send(true);
    // At least one signal is asked for, not an exact number, so the panel may notify more than
    // once for one change.
    EXPECT_GE(changed.size(), 1);
    EXPECT_TRUE(s.panel->isAccountShown());
}

TEST(SettingDashBoard, AccountBlockFollowsTheSignInAndAsksForIt)
{
    SettingsPanel s(QStringLiteral("qorin"));
    EXPECT_FALSE(s.panel->isSignedIn());
    EXPECT_EQ(s.panel->accountText(), LocalizedString::Settings::signin_incentive());

    s.panel->requestSignIn();
    // One request, carrying true, although nobody is signed in yet: asking does not itself change
    // the state.
    EXPECT_EQ(s.signInRequests, QList<bool>{true});
    ASSERT_EQ(s.measurement.events().size(), 1);
    EXPECT_EQ(s.measurement.events()[0].name, u"signin_settings_tapped");
    // The reported label is the upper-cased text, so the comparison needs toUpper() too.
    EXPECT_EQ(label(s.measurement.events()[0]), LocalizedString::SignIn::sign_in_with_mobile().toUpper());

    // The spy starts after the request above, so what it counts comes from the sign-in.
    QSignalSpy changed(s.panel.get(), &SettingDashBoard::changed);
    s.signIn();
    EXPECT_GE(changed.size(), 1);
    EXPECT_TRUE(s.panel->isSignedIn());
    EXPECT_EQ(s.panel->accountText(), LocalizedString::Settings::signin_incentive_logged_in());
}

TEST(SettingDashBoard, LogOutAsksFirstAndOnlyTheConfirmationSignsOut)
{
    SettingsPanel s(QStringLiteral("qorin"));
    s.signIn();
    s.panel->requestLogOut();
    ASSERT_EQ(s.alerts.size(), 1);
    // Refers into the recorded list, so no further alert may be added while it is in use.
    const LumraAlert::Alert& alert = s.alerts[0];
    EXPECT_EQ(alert.id, LumraAlert::LumraAlertId::settings);
    EXPECT_EQ(alert.preferredStyle, LumraAlert::AlertStyle::actionSheet);
    EXPECT_EQ(alert.title, LocalizedString::Settings::log_out_alert_title());
    EXPECT_EQ(alert.message, LocalizedString::Settings::log_out_alert_message());
    // Both actions are optional, and the lines below read through them. The fatal check ends the
    // test here if either is missing.
    ASSERT_TRUE(alert.primaryAction && alert.cancelAction);
    EXPECT_EQ(alert.primaryAction->title, LocalizedString::Settings::log_out_alert_confirm());
    EXPECT_EQ(alert.primaryAction->style, LumraAlert::ActionStyle::destructive);
    EXPECT_EQ(alert.cancelAction->title,
              model::LocalizedText::capitalized(LocalizedString::Shared::cancel()));
    EXPECT_FALSE(alert.cancelAction->style.has_value());
    ASSERT_EQ(s.measurement.events().size(), 1);
    EXPECT_EQ(s.measurement.events()[0].name, u"logout_tapped");
    EXPECT_EQ(label(s.measurement.events()[0]), LocalizedString::Settings::log_out());

    // Asking changed nothing.
    EXPECT_TRUE(s.userStore.isSignedIn());
    EXPECT_EQ(s.identity->signOutCount, 0);

    // Stands for the user's tap on the confirmation. The effects are read straight afterwards
    // without waiting, so the sign-out must be complete when the handler returns. It leaves a
    // guest user behind, not an empty store.
    alert.primaryAction->handler();
    EXPECT_FALSE(s.userStore.isSignedIn());
    EXPECT_TRUE(s.userStore.isGuestUser());
    EXPECT_EQ(s.identity->signOutCount, 1);
    EXPECT_FALSE(s.panel->isSignedIn());
}

TEST(SettingDashBoard, DeactivationMailNamesTheUserWhenThereIsOne)
{
    SettingsPanel s(QStringLiteral("vesk"));
    // A chosen id makes the mail checkable: it goes before the subject as "User ID: u-7 - " and
    // after the body as a paragraph of its own.
    s.signIn(QStringLiteral("u-7"));
    s.panel->requestDeactivation();
    ASSERT_EQ(s.alerts.size(), 1);
    // A copy, so it stays valid whatever the confirmation does to the list of alerts.
    const LumraAlert::Alert info = s.alerts[0];
    EXPECT_EQ(info.preferredStyle, LumraAlert::AlertStyle::alert);
    EXPECT_EQ(info.title, LocalizedString::Settings::deactivate_account_info_title());
    EXPECT_TRUE(info.message->contains(u"help@lumra.example")) << info.message->toStdString();
    EXPECT_EQ(info.primaryAction->title, LocalizedString::Settings::delete_account());
    // Looks at the latest event alone, so events reported earlier do not matter here.
    EXPECT_EQ(s.measurement.events().back().name, u"deactivate_account_tapped");
    EXPECT_FALSE(s.viewState.mailContent()) << "no mail before the confirmation";

    info.primaryAction->handler();
    const auto mail = s.viewState.mailContent();
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->recipients, QStringList{"help@lumra.example"});
    EXPECT_EQ(*mail->subject, QStringLiteral("User ID: u-7 - ") +
                                  LocalizedString::Settings::deactivate_account_email_subject());
    EXPECT_EQ(*mail->body, LocalizedString::Settings::deactivate_account_email_body() +
                               QStringLiteral("\n\nUser ID: u-7"));
    EXPECT_FALSE(mail->isHTML);

    // Without a user: the plain texts.
    SettingsPanel guest(QStringLiteral("vesk"));
    // Calls the sending step directly, past the confirmation alert that was tested above.
    guest.panel->sendDeactivationMail();
    ASSERT_TRUE(guest.viewState.mailContent());
    // Full equality matters here: without a user neither text may keep a "User ID:" with nothing
    // after it.
    EXPECT_EQ(*guest.viewState.mailContent()->subject,
              LocalizedString::Settings::deactivate_account_email_subject());
    EXPECT_EQ(*guest.viewState.mailContent()->body,
              LocalizedString::Settings::deactivate_account_email_body());
}

TEST(SettingDashBoard, WithoutMailOnlyTheContactSupportAlert)
{
    SettingsPanel s(QStringLiteral("qorin"));
    s.signIn();
    // Set before the call, since the panel chooses between the mail and the alert when it is asked
    // to send.
    s.canSendMail = false;
    s.panel->sendDeactivationMail();
    EXPECT_FALSE(s.viewState.mailContent());
    ASSERT_EQ(s.alerts.size(), 1);
    EXPECT_EQ(s.alerts[0].title, LocalizedString::Settings::contact_support_alert_title());
    EXPECT_TRUE(s.alerts[0].message->contains(u"help@lumra.example"));
    // There is nothing to confirm, so the alert has just the one button that closes it.
    EXPECT_FALSE(s.alerts[0].primaryAction);
    EXPECT_EQ(s.alerts[0].cancelAction->title,
              model::LocalizedText::capitalized(LocalizedString::Shared::ok()));
}

TEST(SettingDashBoard, AboutRowsOfTheMainEditionOpenPages)
{
    SettingsPanel s(QStringLiteral("lumra"));
    EXPECT_EQ(s.panel->aboutRows(),
              QStringList({LocalizedString::Settings::terms(), LocalizedString::Settings::privacy(),
                           LocalizedString::Settings::faq()}));
    // In the order of the rows, because the loop uses the row number as the index into both lists.
    const QStringList addresses{"https://lumra.example/terms", "https://lumra.example/privacy",
                                "https://lumra.example/faq"};
    for (int row = 0; row < 3; ++row) {
        s.panel->tapAboutRow(row);
        // From the second round on an item is already there from the row before, so the address
        // and title below are what show that this tap replaced it.
        ASSERT_TRUE(s.viewState.webViewItem()) << row;
        EXPECT_EQ(s.viewState.webViewItem()->url.toString(), addresses[row]);
        EXPECT_EQ(s.viewState.webViewItem()->title, s.panel->aboutRows()[row]);
    }
    // Only the help row is reported.
    ASSERT_EQ(s.measurement.events().size(), 1);
    EXPECT_EQ(s.measurement.events()[0].name, u"faqs_tapped");
    EXPECT_EQ(label(s.measurement.events()[0]), LocalizedString::Settings::faq());
    // The main edition shows web pages, so the messenger must stay unused.
    EXPECT_TRUE(s.messaging.calls().isEmpty());
}

TEST(SettingDashBoard, AboutRowsOfTheOtherEditionsGoToTheMessengerAndTheBugReport)
{
    SettingsPanel s(QStringLiteral("qorin"));
    ASSERT_EQ(s.panel->aboutRows().size(), 4);
    EXPECT_EQ(s.panel->aboutRows()[3], LocalizedString::Settings::reportABug());
    for (int row = 0; row < 4; ++row)
        s.panel->tapAboutRow(row);
    s.panel->tapAboutRow(4); // no such row

    // Five taps make four actions: rows 0 to 2 go to the messenger, row 3 to the bug report, and
    // row 4 adds nothing.
    ASSERT_EQ(s.messaging.calls().size(), 3);
    EXPECT_EQ(s.messaging.calls()[0].operation, u"presentHelpArticle");
    EXPECT_EQ(s.messaging.calls()[0].arguments, QVariantList{"article-terms"});
    EXPECT_EQ(s.messaging.calls()[1].arguments, QVariantList{"article-privacy"});
    EXPECT_EQ(s.messaging.calls()[2].operation, u"presentHelpCenter");
    ASSERT_EQ(s.bugReporting.calls().size(), 1);
    EXPECT_EQ(s.bugReporting.calls()[0].operation, u"showReportScreen");
    EXPECT_FALSE(s.viewState.webViewItem());

    // The two article rows report nothing. The help row and the bug row share one event name, so
    // the label is what tells them apart.
    ASSERT_EQ(s.measurement.events().size(), 2);
    EXPECT_EQ(s.measurement.events()[0].name, u"faqs_tapped");
    EXPECT_EQ(s.measurement.events()[1].name, u"faqs_tapped");
    EXPECT_EQ(label(s.measurement.events()[1]), LocalizedString::Settings::reportABug());
}

TEST(SettingDashBoard, VersionLogoAndDevice)
{
    EXPECT_EQ(SettingDashBoard::versionText(QStringLiteral("1.0"), QStringLiteral("7")), u"V1.0 (7)");
    EXPECT_EQ(SettingDashBoard::versionText(QStringLiteral("2.3.1"), QStringLiteral("512")), u"V2.3.1 (512)");

    struct Case {
        const char* edition;
        const char* logo;
        QSizeF size;
    };
    // The picture and the size fall back separately. The unknown edition "other" gets lumra's
    // picture but the 103 by 24 size that vesk has, not lumra's 100 by 40.
    for (const Case& c :
         {Case{"lumra", "Lumra_Logo", {100, 40}}, Case{"qorin", "QORIN_logo", {107, 43}},
          Case{"vesk", "VESKA_app_logo", {103, 24}}, Case{"other", "Lumra_Logo", {103, 24}}}) {
        SCOPED_TRACE(c.edition);
        SettingsPanel s(QString::fromLatin1(c.edition));
        EXPECT_EQ(s.panel->logoImage(), QString::fromLatin1(c.logo));
        EXPECT_EQ(s.panel->logoSize(), c.size);
    }

    SettingsPanel s(QStringLiteral("lumra"));
    EXPECT_EQ(s.panel->deviceIdentifier(), u"00000000-0000-4000-8000-000000000001");
    // The same panel is asked again, so the identifier has to be read from the device at each
    // call. Without a vendor id the text is empty.
    s.device.vendorId.reset();
    EXPECT_EQ(s.panel->deviceIdentifier(), QString());
}
