#pragma once

#include "kit/ui/modal.h"
#include "kit/ui/modal_presenter.h"
#include "shell/app_hosting_store.h"
#include "shell/hosted_alert.h"
#include "shell/hosted_modal.h"
#include "shell/lumra_alert_presenter.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace shell {

class AppContainer;

// The window's root: it hosts the root view and is the app's only receiver of alert and modal
// requests. Alerts go through its store's queue and are drawn in their own layer above everything;
// modals are presented and dismissed from the root, in a layer below the alerts.
class AppHostingController : public QObject, public LumraAlertPresenter {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The scene set-up makes the window's controller")
    Q_PROPERTY(shell::AppContainer* view READ view CONSTANT)
    Q_PROPERTY(bool hasAlert READ hasAlert NOTIFY alertChanged)
    Q_PROPERTY(shell::HostedAlert alert READ alert NOTIFY alertChanged)
    Q_PROPERTY(bool hasModal READ hasModal NOTIFY modalChanged)
    Q_PROPERTY(shell::HostedModal modal READ modal NOTIFY modalChanged)

public:
    enum class ButtonStyle { defaultStyle, cancel, destructive };
    struct AlertButton {
        QString title;
        ButtonStyle style = ButtonStyle::defaultStyle;
        std::function<void()> handler;
    };
    struct PresentedAlert {
        QString title;
        std::optional<QString> message;
        bool actionSheet = false;
        QList<AlertButton> buttons;
        int token = 0;
    };

    // The app's alert and modal requests; both must outlive the controller.
    AppHostingController(AppContainer* view, kit::LumraAlert& alerts, kit::ModalPresenter& modals,
                         QObject* parent = nullptr);
    ~AppHostingController() override;

    AppContainer* view() const { return m_view; }
    AppHostingStore& store() { return m_store; }

    // Tablets show action sheets as centred alerts.
    void setUserInterfaceIdiomPad(bool pad) { m_isPad = pad; }

    void presentAlert(const kit::LumraAlert::Alert& alert) override;
    const std::optional<PresentedAlert>& presentedAlert() const { return m_alert; }
    bool hasAlert() const { return m_alert.has_value(); }
    HostedAlert alert() const;
    // A tap on a button of the alert on screen with that token; a stale or repeated tap does nothing.
    Q_INVOKABLE void tapAlertButton(int token, int index);

    bool hasModal() const { return m_modal.has_value(); }
    HostedModal modal() const;
    const std::optional<kit::Modal>& presentedModal() const { return m_modal; }

Q_SIGNALS:
    void alertChanged();
    void modalChanged();

private:
    void presentModal(const kit::Modal& modal);
    void dismissModal();

    AppContainer* m_view;
    AppHostingStore m_store;
    bool m_isPad = false;
    std::optional<PresentedAlert> m_alert;
    int m_nextToken = 1;
    std::optional<kit::Modal> m_modal;
    rx::CancellableSet m_cancellables;
};

} // namespace shell
