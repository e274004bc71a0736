#pragma once

#include "rx/cancellable.h"
#include "rx/publisher.h"

#include <QObject>
#include <QSizeF>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace backend {
class AnalyticsUseCase;
class AuthenticationProvider;
class FeaturesConfiguration;
class UserStore;
} // namespace backend

namespace kit {
class LumraAlert;
}

namespace platform {
class BugReporting;
class DeviceInfo;
class InAppMessaging;
} // namespace platform

namespace shell {
class SettingsViewState;
}

namespace dashboard {

// The settings page over the map screen: the account (only where favourites are offered), the about
// rows of the edition, the version with the edition's logo and the device's identifier. It keeps
// nothing of its own: every control ends in a request to another part (an alert, the sign-in flow, a
// web page or mail for the sheet the dashboard presents, the messenger's help, the bug-report screen).
class SettingDashBoard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen makes the settings panel")
    Q_PROPERTY(bool isAccountShown READ isAccountShown NOTIFY changed)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY changed)
    Q_PROPERTY(QString accountText READ accountText NOTIFY changed)
    // The about rows' texts, top to bottom; a tap gives the row's index to tapAboutRow.
    Q_PROPERTY(QStringList aboutRows READ aboutRows CONSTANT)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QString logoImage READ logoImage CONSTANT)
    Q_PROPERTY(QSizeF logoSize READ logoSize CONSTANT)
    Q_PROPERTY(QString deviceIdentifier READ deviceIdentifier CONSTANT)

public:
    enum class AboutRow { terms, privacy, help, bugReport };

    struct Services {
        // Takes the page's web-page and mail requests; the dashboard presents them.
        shell::SettingsViewState& viewState;
        backend::UserStore& userStore;
        // Whether favourites are offered; read at every change of the sign-in or of the configuration.
        const backend::FeaturesConfiguration& features;
        // Fires when the launch configuration arrives (may be none).
        const rx::Publisher<bool>* configurationCompleted;
        // Signs out of the identity service.
        backend::AuthenticationProvider& authentication;
        platform::InAppMessaging& messaging;
        platform::BugReporting& bugReporting;
        const platform::DeviceInfo& device;
        // The mail composer's availability.
        std::function<bool()> canSendMail;
        bool isLumra = false;
        bool isQorin = false;
        // The edition's information-list name ("APP_FLAVOUR"), which picks the logo.
        QString appFlavour;
        backend::AnalyticsUseCase& analytics;
        // Where the page's alerts go.
        kit::LumraAlert& alerts;
    };

    explicit SettingDashBoard(Services services, QObject* parent = nullptr);
    ~SettingDashBoard() override;

    bool isAccountShown() const;
    bool isSignedIn() const;
    QString accountText() const;
    QList<AboutRow> aboutRowKinds() const;
    QStringList aboutRows() const;
    QString versionText() const;
    QString logoImage() const;
    // The edition's drawing whose lettering reads on the panel's page in the appearance.
    Q_INVOKABLE QString logoImageOnPage(bool dark) const;
    QSizeF logoSize() const;
    QString deviceIdentifier() const;

    Q_INVOKABLE void requestSignIn();
    Q_INVOKABLE void requestLogOut();
    Q_INVOKABLE void requestDeactivation();
    Q_INVOKABLE void tapAboutRow(int index);

    // The account-deactivation mail, or the contact-support alert where no mail can be sent.
    void sendDeactivationMail();
    void logOut();

    static QString versionText(const QString& version, const QString& build);

Q_SIGNALS:
    void changed();

private:
    void openPage(const QString& title, const QString& address);

    Services m_services;
    bool m_isSignedIn = false;
    rx::CancellableSet m_cancellables;
};

} // namespace dashboard
