/*
 * Builds the settings panel of one edition for a test and takes it down again. The constructor
 * installs the edition's information list, starts recording alerts and sign-in requests, and only
 * then creates the panel. The destructor undoes this and empties the shared list, so the next test
 * starts from nothing.
 */
#include "dashboard_fixture.h"

#include "kit/lumra_static_content.h"
#include "platform/info_list.h"
#include "support/qml_singletons.h"

namespace dashboardtest {

SettingsPanel::SettingsPanel(const QString& edition, bool favouritesOffered)
{
    platform::InfoList::install({
        {QStringLiteral("APP_FLAVOUR"), edition},
        {QStringLiteral("TERMS_URL"), QStringLiteral("https://lumra.example/terms")},
        {QStringLiteral("PRIVACY_URL"), QStringLiteral("https://lumra.example/privacy")},
        {QStringLiteral("FAQ_URL"), QStringLiteral("https://lumra.example/faq")},
        {QStringLiteral("SUPPORT_EMAIL"), QStringLiteral("help@lumra.example")},
        {QStringLiteral("VODARIR_TERM_AND_CONDITIONS"), QStringLiteral("article-terms")},
        {QStringLiteral("VODARIR_PRIVACY_POLICY"), QStringLiteral("article-privacy")},
    });
    // Content read under an earlier edition may still be cached, so the cache is dropped once the
    // new list is in place and before the panel can read it.
    kit::LumraStaticContent::resetCacheForTesting();
    features.favourites = favouritesOffered;
    // Subscribed before the panel exists, so an alert it asks for while being built is recorded
    // too.
    testsupport::appAlerts()
        .presentAlertPublisher()
        .publisher()
        .sink([this](const kit::LumraAlert::Alert& alert) { alerts.append(alert); })
        .storeIn(m_cancellables);
    userStore.requiresSignInPublisher()
        .publisher()
        .sink([this](bool requested) { signInRequests.append(requested); })
        .storeIn(m_cancellables);
    // The services go in by position, so their order has to match Services. Mail is asked through
    // a function, which lets a test change canSendMail afterwards. The two comparisons are both
    // false for "vesk".
    panel = std::make_unique<dashboard::SettingDashBoard>(dashboard::SettingDashBoard::Services{
        viewState, userStore, features, &configurationCompleted.publisher(), *provider, messaging,
        bugReporting, device, [this] { return canSendMail; }, edition == QLatin1String("lumra"),
        edition == QLatin1String("qorin"), edition, analytics, testsupport::appAlerts()});
}

SettingsPanel::~SettingsPanel()
{
    // The panel goes first, while the services it was given still exist; the subscriptions follow,
    // as they write into this object.
    panel.reset();
    m_cancellables.cancelAll();
    platform::InfoList::install({});
    kit::LumraStaticContent::resetCacheForTesting();
}

void SettingsPanel::signIn(const QString& userId)
{
    // Puts the user straight into the store, without going through the identity service.
    model::User user;
    user.id = userId;
    user.phoneNumber = QStringLiteral("+61412345678");
    userStore.setUser(user);
}

} // namespace dashboardtest
