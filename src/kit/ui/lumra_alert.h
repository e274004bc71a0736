#pragma once

#include "rx/passthrough_subject.h"

#include <QString>

#include <any>
#include <functional>
#include <optional>

namespace platform {
class UrlOpener;
}

namespace kit {

// The vocabulary for asking for an alert from anywhere: a plain value sent on one app-wide stream.
// The composition root makes the one stream and hands it to the senders and to the shell's alert host,
// the only receiver, which keeps at most one alert per id queued or on screen.
class LumraAlert {
public:
    // The update alert's store button opens its address with urlOpener, which must outlive the alerts.
    explicit LumraAlert(platform::UrlOpener& urlOpener)
        : m_urlOpener(urlOpener)
    {
    }
    LumraAlert(const LumraAlert&) = delete;
    LumraAlert& operator=(const LumraAlert&) = delete;

    // Which part of the app asks; also decides which requests fold together.
    enum class LumraAlertId {
        appContainer = 0,
        signIn = 1,
        mapView = 2,
        dashboard = 3,
        poiDetailsCard = 4,
        searchDestination = 5,
        settings = 6,
    };
    static std::optional<LumraAlertId> alertId(int rawValue);
    static int rawValue(LumraAlertId id) { return static_cast<int>(id); }

    enum class AlertStyle { alert, actionSheet };
    // "default" is a keyword, hence defaultStyle.
    enum class ActionStyle { defaultStyle, cancel, destructive };

    struct Alert {
        struct AlertAction {
            QString title;
            std::optional<ActionStyle> style;
            std::function<void()> handler;
        };

        LumraAlertId id = LumraAlertId::appContainer;
        QString title;
        std::optional<QString> message;
        AlertStyle preferredStyle = AlertStyle::alert;
        std::optional<AlertAction> primaryAction;
        std::optional<AlertAction> cancelAction;

        // Alerts are identified by the asking part alone.
        friend bool operator==(const Alert& a, const Alert& b) { return a.id == b.id; }
    };
    using Action = std::function<void()>;

    // A send reaches only the receivers subscribed at that moment.
    rx::PassthroughSubject<Alert>& presentAlertPublisher() { return m_presentAlert; }

    // The localised generic error text, read once.
    static QString genericErrorMessage();

    // Builds the generic error alert and sends it at once. The error is carried for the caller's sake
    // only; nothing reads it. A button exists only when its action is given.
    void genericErrorAlert(LumraAlertId id, const std::any& error = {},
                           const std::optional<QString>& title = std::nullopt,
                           const std::optional<QString>& message = std::nullopt,
                           const std::optional<QString>& retryActionTitle = std::nullopt,
                           Action retryAction = {},
                           const std::optional<QString>& cancelActionTitle = std::nullopt,
                           Action cancelAction = {});

    // The update alert: its store button opens the app-store address, then runs afterUpdateAction.
    // The forced form has no other way out.
    void appUpdateAlert(LumraAlertId id, Action afterUpdateAction, bool shouldForceUpdate);

private:
    platform::UrlOpener& m_urlOpener;
    rx::PassthroughSubject<Alert> m_presentAlert;
};

} // namespace kit
