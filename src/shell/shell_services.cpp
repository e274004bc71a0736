/*
 * Gives QML one process-wide object whose calls are mostly forwarded to static content, analytics,
 * messaging, alerts and the user store. State that must outlast a screen sits in function-local
 * statics: the installed messaging service, the web engine flag and the list of delayed work. Both
 * delay methods go through that list, so a pending call survives the screen that asked for it and
 * checks its target only when it runs.
 */
#include "shell/shell_services.h"

#include "backend/analytics_constants.h"
#include "backend/analytics_manager.h"
#include "backend/user_store.h"
#include "kit/localized_string.h"
#include "kit/lumra_constants.h"
#include "kit/lumra_static_content.h"
#include "kit/ui/first_responder.h"
#include "kit/ui/web_view_state.h"
#include "platform/console.h"
#include "platform/in_app_messaging.h"
#include "platform/notification_center.h"
#include "rx/scheduler.h"
#include "shell/sign_in_alerts.h"
#include "shell/sign_up_view_state.h"

#include <QPointer>
#include <QQmlEngine>

#include <chrono>
#include <memory>

namespace shell {

namespace {

// Returned by reference so that the setter and the getter share one slot; null means no service is
// installed.
platform::InAppMessaging*& installedMessaging()
{
    static platform::InAppMessaging* service = nullptr;
    return service;
}

// Scheduled work is kept until it has run; each entry removes itself.
class PendingWork {
public:
    // The list owns the slot until the work has run, while the callback holds it only weakly and
    // so does not keep itself alive. The slot is listed before scheduling, so the returned handle
    // always has a place to live.
    static void add(std::chrono::milliseconds delay, std::function<void()> work)
    {
        auto slot = std::make_shared<rx::Cancellable>();
        auto& all = items();
        all.push_back(slot);
        *slot =
            rx::Scheduler::main().postAfter(delay, [weakSlot = std::weak_ptr(slot), work = std::move(work)] {
                // The work runs before the list is touched, so it may itself add further work. The
                // locked pointer then keeps the slot alive until the erase has finished.
                work();
                auto& list = items();
                if (auto held = weakSlot.lock())
                    std::erase(list, held);
            });
    }

private:
    // One list serves all delayed work and has no lock, so entries should be added on the thread
    // that runs the main scheduler.
    static std::vector<std::shared_ptr<rx::Cancellable>>& items()
    {
        static std::vector<std::shared_ptr<rx::Cancellable>> list;
        return list;
    }
};

bool& webEngineFlag()
{
    static bool available = false;
    return available;
}

} // namespace

ShellServices::ShellServices(QObject* parent)
    : QObject(parent)
{
}

ShellServices& ShellServices::sharedInstance()
{
    // Made once and never deleted. C++ ownership keeps a QML engine from destroying the object
    // when the engine goes, which matters because create hands the same object to every engine.
    static ShellServices* services = [] {
        auto* s = new ShellServices(nullptr);
        QQmlEngine::setObjectOwnership(s, QQmlEngine::CppOwnership);
        return s;
    }();
    return *services;
}

ShellServices* ShellServices::create(QQmlEngine*, QJSEngine*)
{
    return &sharedInstance();
}

platform::InAppMessaging& ShellServices::inAppMessaging()
{
    if (auto* installed = installedMessaging())
        return *installed;
    static platform::ConsoleInAppMessaging console;
    return console;
}

// The service must stay alive until it is replaced or cleared, because inAppMessaging hands out a
// plain reference to it.
void ShellServices::setInAppMessaging(platform::InAppMessaging* service)
{
    installedMessaging() = service;
}

bool ShellServices::isLumra()
{
    return kit::LumraStaticContent::isLumraFlavour();
}
bool ShellServices::isQorin()
{
    return kit::LumraStaticContent::isQorinFlavour();
}
bool ShellServices::isVesk()
{
    return kit::LumraStaticContent::isVESKAFlavour();
}
QString ShellServices::appFlavour()
{
    return kit::LumraStaticContent::appFlavourString();
}
QString ShellServices::launchScreenName()
{
    // The comparison is exact and case-sensitive; any other edition string falls through to the
    // default screen.
    const QString flavour = appFlavour();
    if (flavour == QLatin1String("vesk"))
        return QStringLiteral("LaunchScreen_VESKA");
    if (flavour == QLatin1String("qorin"))
        return QStringLiteral("LaunchScreen_Qorin");
    return QStringLiteral("LaunchScreen");
}
QString ShellServices::termsUrl()
{
    return kit::LumraStaticContent::termsUrlString();
}
QString ShellServices::privacyUrl()
{
    return kit::LumraStaticContent::privacyUrlString();
}
QString ShellServices::termsArticle()
{
    return kit::LumraStaticContent::intercomTermAndCondition();
}
QString ShellServices::privacyArticle()
{
    return kit::LumraStaticContent::intercomPrivacyPolicy();
}

bool ShellServices::webEngineAvailable()
{
    return webEngineFlag();
}

// The QML property is declared constant, so bindings do not follow a later change; set the flag
// before QML first reads it.
void ShellServices::setWebEngineAvailable(bool available)
{
    webEngineFlag() = available;
}

kit::WebViewState* ShellServices::makeWebViewState(const QUrl& url, QObject* owner)
{
    return new kit::WebViewState(url, true, false, true, owner);
}

void ShellServices::after(QObject* owner, int ms, const QJSValue& fn)
{
    if (!fn.isCallable())
        return;
    // A negative delay counts as zero, so -20 runs as 0 ms. The owner is checked when the time
    // comes, and a null owner means fn is never called.
    PendingWork::add(std::chrono::milliseconds(std::max(ms, 0)), [guard = QPointer<QObject>(owner), fn] {
        if (guard)
            QJSValue(fn).call();
    });
}

void ShellServices::writeAfter(int ms, QObject* target, const QString& property, const QVariant& value,
                               const QString& consoleLine)
{
    // The name is captured as a byte array so that its characters are still there when setProperty
    // needs them. A name the target does not declare becomes a dynamic property instead of
    // changing anything visible, so spelling matters.
    PendingWork::add(std::chrono::milliseconds(std::max(ms, 0)),
                     [guard = QPointer<QObject>(target), name = property.toUtf8(), value, consoleLine] {
                         if (!consoleLine.isEmpty())
                             platform::Console::print(consoleLine);
                         if (guard)
                             guard->setProperty(name.constData(), value);
                     });
}

void ShellServices::dismissKeyboard()
{
    kit::FirstResponder::resign();
}

void ShellServices::print(const QString& line)
{
    platform::Console::print(line);
}

void ShellServices::trackScreen(const QString& stateName)
{
    backend::AnalyticsManager::sharedInstance().trackState(stateName, backend::AnalyticsUseCase::StateData());
}

void ShellServices::captureFirebaseEvent(const QString& eventName, const QVariant& buttonLabel)
{
    using backend::AnalyticsConstants;
    // Finds the event by casting each index to the enum and comparing its raw name, which relies
    // on the values running from 0 to the count without gaps. An unknown name only leaves a
    // console line.
    for (int i = 0; i < AnalyticsConstants::firebaseEventCount; ++i) {
        const auto event = static_cast<AnalyticsConstants::FirebaseEvent>(i);
        if (AnalyticsConstants::rawValue(event) != eventName)
            continue;
        std::optional<QString> label;
        // Undefined and null from QML both leave the label unset, while a value such as 0 is sent
        // as the text "0".
        if (buttonLabel.isValid() && !buttonLabel.isNull())
            label = buttonLabel.toString();
        backend::AnalyticsManager::sharedInstance().captureFirebaseEvent(event, label);
        return;
    }
    platform::Console::print(QStringLiteral("Shell: no analytics event named"), eventName);
}

void ShellServices::logSocialEvent(const QString& eventName)
{
    using backend::AnalyticsConstants;
    // Only the events listed here can be sent from QML; a further one has to be added to this
    // list, or its name ends in the console line below.
    for (auto event : {AnalyticsConstants::FacebookEvent::route_button_tapped,
                       AnalyticsConstants::FacebookEvent::create_account_tapped,
                       AnalyticsConstants::FacebookEvent::offers_and_discounts_tapped,
                       AnalyticsConstants::FacebookEvent::PT_returned_routes_tapped}) {
        if (AnalyticsConstants::rawValue(event) == eventName) {
            backend::AnalyticsManager::sharedInstance().trackEvent(event);
            return;
        }
    }
    platform::Console::print(QStringLiteral("Shell: no social-network event named"), eventName);
}

void ShellServices::presentHelpArticle(const QString& articleId)
{
    inAppMessaging().presentHelpArticle(articleId);
}

// A guest skips the sign-out but still gets the remaining steps. The notification comes last,
// after the request is withdrawn and the phone flag cleared, so it reports a finished change.
void ShellServices::closeSignIn(backend::UserStore* userStore)
{
    if (!userStore)
        return;
    if (userStore->isSignedIn())
        userStore->signOut();
    backend::UserStore::requiresSignInPublisher().send(false);
    userStore->setHasVerifiedPhoneNumber(false);
    platform::NotificationCenter::defaultCenter().post(kit::NotificationName::signInFailorCancelNotification);
}

// Unlike closeSignIn, this keeps the session and the open sign-in request, so the flow stays up
// and only steps back.
void ShellServices::reenterMobileNumber(backend::UserStore* userStore)
{
    if (!userStore)
        return;
    userStore->setHasVerifiedPhoneNumber(false);
    platform::NotificationCenter::defaultCenter().post(kit::NotificationName::signInFailorCancelNotification);
}

void ShellServices::requestSignIn()
{
    backend::UserStore::requiresSignInPublisher().send(true);
}

void ShellServices::presentPhoneNumberInfoAlert()
{
    kit::LumraAlert::presentAlertPublisher().send(SignInAlerts::phoneNumberInfoAlert());
}

// The alert holds the view state weakly, so it may be destroyed while the alert is still showing.
void ShellServices::presentCancelSignUpAlert(SignUpViewState* viewState)
{
    kit::LumraAlert::presentAlertPublisher().send(SignInAlerts::cancelSignUpAlert(viewState));
}

QString ShellServices::formatText(const QString& key, const QStringList& arguments)
{
    // Each text becomes one format argument in the given order, so the order must suit the
    // placeholders in the key's text.
    QList<kit::LocalizedFormat::Arg> args;
    for (const QString& argument : arguments)
        args.append(argument);
    return kit::LocalizedString::format(key, args);
}

QString ShellServices::pageCountText(int page, int of)
{
    return kit::LocalizedString::Walkthrough::page_count(page, of);
}

} // namespace shell
