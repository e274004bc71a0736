#pragma once

#include "kit/ui/web_view_state.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace backend {
class UserStore;
}

namespace platform {
class InAppMessaging;
}

namespace kit {
class WebViewState;
}

namespace shell {

class SignUpViewState;

// What the shell's screens reach outside themselves: the edition, build-time addresses, analytics,
// the in-app messaging service's help articles, delays on the main scheduler, the keyboard and the
// sign-in actions that post notifications. QML reaches it as the singleton Shell.
class ShellServices : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Shell)
    QML_SINGLETON
    Q_PROPERTY(bool isLumra READ isLumra CONSTANT)
    Q_PROPERTY(bool isQorin READ isQorin CONSTANT)
    Q_PROPERTY(bool isVesk READ isVesk CONSTANT)
    Q_PROPERTY(QString appFlavour READ appFlavour CONSTANT)
    Q_PROPERTY(QString launchScreenName READ launchScreenName CONSTANT)
    Q_PROPERTY(QString termsUrl READ termsUrl CONSTANT)
    Q_PROPERTY(QString privacyUrl READ privacyUrl CONSTANT)
    Q_PROPERTY(QString termsArticle READ termsArticle CONSTANT)
    Q_PROPERTY(QString privacyArticle READ privacyArticle CONSTANT)
    Q_PROPERTY(bool webEngineAvailable READ webEngineAvailable CONSTANT)

public:
    explicit ShellServices(QObject* parent);

    static ShellServices& sharedInstance();
    static ShellServices* create(QQmlEngine*, QJSEngine*);

    // The process-wide in-app messaging and help-article service: the installed one, else the app's
    // console stand-in made on first use.
    static platform::InAppMessaging& inAppMessaging();
    // Installs a service (not owned; nullptr goes back to the app's own).
    static void setInAppMessaging(platform::InAppMessaging* service);

    static bool isLumra();
    static bool isQorin();
    static bool isVesk();
    static QString appFlavour();
    // The edition's launch screen: "LaunchScreen_VESKA", "LaunchScreen_Qorin", else "LaunchScreen".
    static QString launchScreenName();
    static QString termsUrl();
    static QString privacyUrl();
    static QString termsArticle();
    static QString privacyArticle();

    // Whether the web engine was set up before the application object, so web sheets can show pages.
    static bool webEngineAvailable();
    static void setWebEngineAvailable(bool available);
    // A web sheet's state for the page: scripts on, no automatic windows, free navigation.
    Q_INVOKABLE static kit::WebViewState* makeWebViewState(const QUrl& url, QObject* owner);

    // Runs fn after ms on the main scheduler, unless owner is gone by then.
    Q_INVOKABLE void after(QObject* owner, int ms, const QJSValue& fn);
    // Writes the console line (when not empty), then the property, after ms on the main scheduler;
    // done even when the screen that asked is gone, unless the target itself is.
    Q_INVOKABLE void writeAfter(int ms, QObject* target, const QString& property, const QVariant& value,
                                const QString& consoleLine = {});

    // Ends editing in whatever field has the keyboard.
    Q_INVOKABLE static void dismissKeyboard();
    Q_INVOKABLE static void print(const QString& line);

    // The screen state, with empty data, once the analytics manager exists.
    Q_INVOKABLE static void trackScreen(const QString& stateName);
    // An app-measurement event by its name, with a button label when one is given (not undefined).
    Q_INVOKABLE static void captureFirebaseEvent(const QString& eventName, const QVariant& buttonLabel = {});
    // A social-network app event by its name.
    Q_INVOKABLE static void logSocialEvent(const QString& eventName);
    Q_INVOKABLE static void presentHelpArticle(const QString& articleId);

    // The sign-in close button: a signed-in user becomes a guest and is signed out, the sign-in request
    // is withdrawn, the flow returns to phone entry, and the fail-or-cancel notification is posted.
    Q_INVOKABLE static void closeSignIn(backend::UserStore* userStore);
    // The re-enter link of code entry: back to phone entry, with the fail-or-cancel notification.
    Q_INVOKABLE static void reenterMobileNumber(backend::UserStore* userStore);
    // Sends true on the app-wide sign-in request.
    Q_INVOKABLE static void requestSignIn();
    Q_INVOKABLE static void presentPhoneNumberInfoAlert();
    Q_INVOKABLE static void presentCancelSignUpAlert(shell::SignUpViewState* viewState);

    // The key's text used as a format with the given texts.
    Q_INVOKABLE static QString formatText(const QString& key, const QStringList& arguments);
    // "<page> of <count>" for the page indicator.
    Q_INVOKABLE static QString pageCountText(int page, int of);
};

} // namespace shell
