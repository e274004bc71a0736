/*
 * Answers the settings page's properties from the services and the edition flags, and turns its
 * taps into requests to the alert, sign-in, messenger, bug-report and view-state services. The
 * sign-in value is kept here, fed by the user store's publisher; a change to it or to the
 * configuration emits changed(), after which the page reads its properties again. Logging out and
 * deactivating take two steps: a request method presents an alert, and its confirm button calls
 * logOut or sendDeactivationMail. The about rows' texts and taps both work from aboutRowKinds, so
 * a row's index means the same in each.
 */
#include "dashboard/setting_dash_board.h"

#include "backend/analytics_use_case.h"
#include "backend/authentication_provider.h"
#include "backend/features_configuration.h"
#include "backend/user_store.h"
#include "kit/bundle.h"
#include "kit/localized_string.h"
#include "kit/lumra_static_content.h"
#include "kit/ui/lumra_alert.h"
#include "kit/ui/mail_client_content.h"
#include "model/localized_text.h"
#include "model/web_view_item.h"
#include "platform/bug_reporting.h"
#include "platform/device_info.h"
#include "platform/in_app_messaging.h"
#include "shell/settings_view_state.h"

#include <QPointer>
#include <QUrl>

namespace dashboard {

namespace {

using Event = backend::AnalyticsConstants::FirebaseEvent;
using kit::LocalizedString;
using kit::LumraAlert;

// Has no style and an empty handler, so choosing it runs no code of this page.
LumraAlert::Alert::AlertAction cancelAction(const QString& text)
{
    return {model::LocalizedText::capitalized(text), std::nullopt, {}};
}

} // namespace

SettingDashBoard::SettingDashBoard(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // The callbacks hold a guarded pointer, which turns null once the page is destroyed, instead
    // of a bare this.
    const QPointer<SettingDashBoard> weak(this);
    // The store tells of a sign-in before it holds it: the page reads the value it is told, so that
    // the account block switches while the page is open.
    m_services.userStore.isSignedInPublisher()
        .sink([weak](bool signedIn) {
            if (!weak)
                return;
            // The value is stored before changed() goes out, because the page calls the getters in
            // answer to that signal.
            weak->m_isSignedIn = signedIn;
            Q_EMIT weak->changed();
        })
        .storeIn(m_cancellables);
    // The value sent does not matter, only the moment: isAccountShown may answer differently once
    // the configuration is there.
    if (m_services.configurationCompleted)
        m_services.configurationCompleted
            ->sink([weak](bool) {
                if (weak)
                    Q_EMIT weak->changed();
            })
            .storeIn(m_cancellables);
}

SettingDashBoard::~SettingDashBoard()
{
    // The guarded pointers turn null only in QObject's own destructor, which runs after this one,
    // so the subscriptions are ended here while the members still exist.
    m_cancellables.cancelAll();
}

bool SettingDashBoard::isAccountShown() const
{
    // The main edition never offers favourites, so it never has an account to show.
    return !m_services.isLumra && m_services.features.isFavouritesEnabled();
}

bool SettingDashBoard::isSignedIn() const
{
    // Gives the value last told by the publisher, and false until the first one comes; the store
    // itself is not asked.
    return m_isSignedIn;
}

QString SettingDashBoard::accountText() const
{
    return isSignedIn() ? LocalizedString::Settings::signin_incentive_logged_in()
                        : LocalizedString::Settings::signin_incentive();
}

QList<SettingDashBoard::AboutRow> SettingDashBoard::aboutRowKinds() const
{
    // The three shared rows come first in both editions, so indexes 0 to 2 mean the same
    // everywhere and index 3 exists only where bugs can be reported.
    if (m_services.isLumra)
        return {AboutRow::terms, AboutRow::privacy, AboutRow::help};
    return {AboutRow::terms, AboutRow::privacy, AboutRow::help, AboutRow::bugReport};
}

QStringList SettingDashBoard::aboutRows() const
{
    QStringList texts;
    for (AboutRow row : aboutRowKinds()) {
        // Each kind must append exactly one text. A kind without a case here would append none,
        // and the texts after it would no longer match the indexes given to tapAboutRow.
        switch (row) {
        case AboutRow::terms:
            texts.append(LocalizedString::Settings::terms());
            break;
        case AboutRow::privacy:
            texts.append(LocalizedString::Settings::privacy());
            break;
        case AboutRow::help:
            texts.append(LocalizedString::Settings::faq());
            break;
        case AboutRow::bugReport:
            texts.append(LocalizedString::Settings::reportABug());
            break;
        }
    }
    return texts;
}

QString SettingDashBoard::versionText(const QString& version, const QString& build)
{
    // Version "5.2" with build "310" gives "V5.2 (310)".
    return QStringLiteral("V") + version + QStringLiteral(" (") + build + QLatin1Char(')');
}

QString SettingDashBoard::versionText() const
{
    return versionText(kit::Bundle::versionNumberString(), kit::Bundle::buildNumberString());
}

QString SettingDashBoard::logoImage() const
{
    // The flavour must match exactly, including case; any other value, an empty one too, gets the
    // last drawing. The size comes from the flags in logoSize, so flavour and flags have to
    // describe the same edition.
    if (m_services.appFlavour == QLatin1String("vesk"))
        return QStringLiteral("VESKA_app_logo");
    if (m_services.appFlavour == QLatin1String("qorin"))
        return QStringLiteral("QORIN_logo");
    return QStringLiteral("Lumra_Logo");
}

QString SettingDashBoard::logoImageOnPage(bool dark) const
{
    // qorin's own drawing is lettered in white for its blue; its dark-lettered variant suits a light page.
    if (m_services.appFlavour == QLatin1String("qorin"))
        return dark ? QStringLiteral("QORIN_logo") : QStringLiteral("QORIN_logo_dark");
    // Here the suffix marks the drawing for a dark page, so "vesk" gives "VESKA_app_logo_dark"
    // when dark is true. For qorin above, the suffix goes with the light page.
    return dark ? logoImage() + QStringLiteral("_dark") : logoImage();
}

QSizeF SettingDashBoard::logoSize() const
{
    // The flags are tested in this order, so isLumra wins if both are set; with neither set the
    // last size applies.
    if (m_services.isLumra)
        return {100, 40};
    if (m_services.isQorin)
        return {107, 43};
    return {103, 24};
}

QString SettingDashBoard::deviceIdentifier() const
{
    // A device without an identifier gives an empty text.
    return m_services.device.vendorIdentifier().value_or(QString());
}

void SettingDashBoard::requestSignIn()
{
    // This only asks for the sign-in flow. The page changes later, when the store's publisher
    // reports the result.
    m_services.userStore.requiresSignInPublisher().send(true);
    m_services.analytics.captureFirebaseEvent(Event::signin_settings_tapped,
                                              LocalizedString::SignIn::sign_in_with_mobile().toUpper());
}

void SettingDashBoard::requestLogOut()
{
    // The alert's button may be pressed after the page is gone; the handler then does nothing.
    const QPointer<SettingDashBoard> weak(this);
    LumraAlert::Alert alert;
    alert.id = LumraAlert::LumraAlertId::settings;
    alert.title = LocalizedString::Settings::log_out_alert_title();
    alert.message = LocalizedString::Settings::log_out_alert_message();
    alert.preferredStyle = LumraAlert::AlertStyle::actionSheet;
    alert.primaryAction = LumraAlert::Alert::AlertAction{LocalizedString::Settings::log_out_alert_confirm(),
                                                         LumraAlert::ActionStyle::destructive, [weak] {
                                                             if (weak)
                                                                 weak->logOut();
                                                         }};
    alert.cancelAction = cancelAction(LocalizedString::Shared::cancel());
    m_services.alerts.presentAlertPublisher().send(alert);
    // Counted when the alert is requested, so a user who then cancels is counted too.
    m_services.analytics.captureFirebaseEvent(Event::logout_tapped, LocalizedString::Settings::log_out());
}

void SettingDashBoard::logOut()
{
    // The guest flag is set before the user is cleared, so the two calls must keep this order for
    // code that reacts to the user going away.
    m_services.userStore.setIsGuestUser(true);
    // A failed sign-out is logged by the provider; the user is cleared here all the same.
    m_services.authentication.logout();
    // m_isSignedIn is not touched here; it follows when the store's publisher tells of the change.
    m_services.userStore.setUser(std::nullopt);
}

void SettingDashBoard::requestDeactivation()
{
    const QPointer<SettingDashBoard> weak(this);
    LumraAlert::Alert alert;
    alert.id = LumraAlert::LumraAlertId::settings;
    alert.title = LocalizedString::Settings::deactivate_account_info_title();
    // The support address is put into the message, so the user can read it before confirming.
    alert.message = LocalizedString::format(QStringLiteral("settings_deactivate_account_info_message"),
                                            {kit::LumraStaticContent::supportEmail()});
    alert.preferredStyle = LumraAlert::AlertStyle::alert;
    // Despite its label, the button deletes nothing by itself: it goes on to prepare a mail to
    // support.
    alert.primaryAction = LumraAlert::Alert::AlertAction{LocalizedString::Settings::delete_account(),
                                                         LumraAlert::ActionStyle::destructive, [weak] {
                                                             if (weak)
                                                                 weak->sendDeactivationMail();
                                                         }};
    alert.cancelAction = cancelAction(LocalizedString::Shared::cancel());
    m_services.alerts.presentAlertPublisher().send(alert);
    m_services.analytics.captureFirebaseEvent(Event::deactivate_account_tapped,
                                              LocalizedString::Settings::deactivate_account());
}

void SettingDashBoard::sendDeactivationMail()
{
    const QString support = kit::LumraStaticContent::supportEmail();
    // An unset function counts as no mail. It has to be tested first, since calling an empty
    // std::function throws.
    if (!m_services.canSendMail || !m_services.canSendMail()) {
        LumraAlert::Alert alert;
        alert.id = LumraAlert::LumraAlertId::settings;
        alert.title = LocalizedString::Settings::contact_support_alert_title();
        alert.message =
            LocalizedString::format(QStringLiteral("settings_contact_support_alert_message"), {support});
        // The alert has no primary action, only this button to close it; the message carries the
        // address to write to.
        alert.cancelAction = cancelAction(LocalizedString::Shared::ok());
        m_services.alerts.presentAlertPublisher().send(alert);
        return;
    }
    const auto& user = m_services.userStore.user();
    // Without a user the line stays empty, and both the subject and the body below leave it out.
    const QString userLine = user ? QStringLiteral("User ID: ") + user->id : QString();
    const QString subjectText = LocalizedString::Settings::deactivate_account_email_subject();
    QString body = LocalizedString::Settings::deactivate_account_email_body();
    if (!userLine.isEmpty())
        body += QStringLiteral("\n\n") + userLine;
    kit::MailClientContent mail;
    mail.recipients = {support};
    // For a user with id "42" the subject starts with "User ID: 42 - ", and the body ends with a
    // blank line and "User ID: 42".
    mail.subject = userLine.isEmpty() ? subjectText : userLine + QStringLiteral(" - ") + subjectText;
    mail.body = body;
    // The body is separated with plain newlines, so it must go out as plain text.
    mail.isHTML = false;
    m_services.viewState.setMailContent(mail);
}

void SettingDashBoard::tapAboutRow(int index)
{
    const auto rows = aboutRowKinds();
    // With three rows, index 3 is refused here, as is a negative one.
    if (index < 0 || index >= rows.size())
        return;
    switch (rows[index]) {
    case AboutRow::terms:
        // One edition opens its own web pages, while the others show the same subject as an
        // article in the messenger. The privacy and help rows divide the same way.
        if (m_services.isLumra)
            openPage(LocalizedString::Settings::terms(), kit::LumraStaticContent::termsUrlString());
        else
            m_services.messaging.presentHelpArticle(kit::LumraStaticContent::intercomTermAndCondition());
        break;
    case AboutRow::privacy:
        if (m_services.isLumra)
            openPage(LocalizedString::Settings::privacy(), kit::LumraStaticContent::privacyUrlString());
        else
            m_services.messaging.presentHelpArticle(kit::LumraStaticContent::intercomPrivacyPolicy());
        break;
    case AboutRow::help:
        m_services.analytics.captureFirebaseEvent(Event::faqs_tapped, LocalizedString::Settings::faq());
        if (m_services.isLumra)
            openPage(LocalizedString::Settings::faq(), kit::LumraStaticContent::faqUrlString());
        else
            m_services.messaging.presentHelpCenter();
        break;
    case AboutRow::bugReport:
        m_services.analytics.captureFirebaseEvent(Event::faqs_tapped,
                                                  LocalizedString::Settings::reportABug());
        m_services.bugReporting.showReportScreen();
        break;
    }
}

void SettingDashBoard::openPage(const QString& title, const QString& address)
{
    // A missing or malformed address in the build's information list has no page to show.
    const QUrl url(address, QUrl::StrictMode);
    // Validity alone is not enough: a text such as "terms.html" parses as a valid relative
    // address, yet has neither scheme nor host.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return;
    m_services.viewState.setWebViewItem(model::WebViewItem{title, url});
}

} // namespace dashboard
