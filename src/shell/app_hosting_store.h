#pragma once

#include "kit/ui/lumra_alert.h"
#include "rx/cancellable.h"
#include "rx/passthrough_subject.h"

#include <QObject>

#include <deque>
#include <optional>

namespace shell {

// The window's alert queue: one alert on screen at a time, at most one per alert id waiting or shown,
// the next one 0.1 s after the previous one was answered.
class AppHostingStore : public QObject {
    Q_OBJECT

public:
    using Alert = kit::LumraAlert::Alert;

    // Takes every alert sent on alerts from now on; alerts must outlive the store.
    explicit AppHostingStore(kit::LumraAlert& alerts, QObject* parent = nullptr);

    const std::deque<Alert>& alertQueue() const { return m_alertQueue; }
    const std::optional<Alert>& presentedAlert() const { return m_presentedAlert; }
    bool alertIsPresented() const { return m_alertIsPresented; }
    void setAlertIsPresented(bool presented) { m_alertIsPresented = presented; }

    // Alerts to put on screen now; the hosting controller is the only subscriber.
    const rx::Publisher<Alert>& alertPresentationPublisher() const { return m_alertPresentation.publisher(); }

    // Called once by the button that closes the presented alert, before the button's own action.
    void alertWillDismiss();

private:
    void alertReceived(const Alert& alert);

    std::deque<Alert> m_alertQueue;
    std::optional<Alert> m_presentedAlert;
    bool m_alertIsPresented = false;
    rx::PassthroughSubject<Alert> m_alertPresentation;
    rx::Cancellable m_nextAlert;
    rx::CancellableSet m_cancellables;
};

} // namespace shell
