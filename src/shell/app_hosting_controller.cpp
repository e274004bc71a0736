#include "shell/app_hosting_controller.h"

#include "kit/localized_string.h"
#include "model/localized_text.h"
#include "platform/console.h"
#include "rx/scheduler.h"

#include <QPointer>

namespace shell {

namespace {

QString styleName(AppHostingController::ButtonStyle style)
{
    switch (style) {
    case AppHostingController::ButtonStyle::cancel:
        return QStringLiteral("cancel");
    case AppHostingController::ButtonStyle::destructive:
        return QStringLiteral("destructive");
    case AppHostingController::ButtonStyle::defaultStyle:
        break;
    }
    return QStringLiteral("default");
}

} // namespace

AppHostingController::AppHostingController(AppContainer* view, kit::LumraAlert& alerts,
                                           kit::ModalPresenter& modals, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_store(alerts)
{
    const QPointer<AppHostingController> weak(this);
    m_store.alertPresentationPublisher()
        .receiveOn(rx::Scheduler::main())
        .sink([weak](const kit::LumraAlert::Alert& alert) {
            if (weak)
                weak->presentAlert(alert);
        })
        .storeIn(m_cancellables);
    modals.presentModalPublisher()
        .publisher()
        .receiveOn(rx::Scheduler::main())
        .sink([weak](const kit::Modal& modal) {
            if (weak)
                weak->presentModal(modal);
        })
        .storeIn(m_cancellables);
    modals.dismissModalPublisher()
        .publisher()
        .receiveOn(rx::Scheduler::main())
        .sink([weak] {
            if (weak)
                weak->dismissModal();
        })
        .storeIn(m_cancellables);
}

AppHostingController::~AppHostingController() = default;

void AppHostingController::presentAlert(const kit::LumraAlert::Alert& alert)
{
    using kit::LumraAlert;
    PresentedAlert shown;
    shown.title = alert.title;
    shown.message = alert.message;
    shown.actionSheet = !m_isPad && alert.preferredStyle == LumraAlert::AlertStyle::actionSheet;
    shown.token = m_nextToken++;

    if (alert.primaryAction) {
        const auto& action = *alert.primaryAction;
        // The primary button never takes the cancel style.
        const ButtonStyle style = action.style == LumraAlert::ActionStyle::destructive
                                      ? ButtonStyle::destructive
                                      : ButtonStyle::defaultStyle;
        shown.buttons.append({action.title, style, action.handler});
    }
    if (alert.cancelAction)
        shown.buttons.append({alert.cancelAction->title, ButtonStyle::cancel, alert.cancelAction->handler});
    if (!alert.primaryAction && !alert.cancelAction) {
        shown.buttons.append({model::LocalizedText::capitalized(kit::LocalizedString::Shared::cancel()),
                              ButtonStyle::cancel,
                              {}});
    }

    // A new alert only comes when the previous one was answered; should one still show, it gives way
    // without advancing the queue, which already moved on to this one.
    m_alert = std::move(shown);
    Q_EMIT alertChanged();
    // The alert layer draws it in this turn; nothing is animated in.
    m_store.setAlertIsPresented(true);
}

HostedAlert AppHostingController::alert() const
{
    if (!m_alert)
        return {};
    HostedAlert shown;
    shown.title = m_alert->title;
    shown.message = m_alert->message.value_or(QString());
    shown.hasMessage = m_alert->message.has_value();
    shown.actionSheet = m_alert->actionSheet;
    shown.token = m_alert->token;
    for (const auto& button : m_alert->buttons)
        shown.buttons.append({button.title, styleName(button.style)});
    return shown;
}

void AppHostingController::tapAlertButton(int token, int index)
{
    if (!m_alert || m_alert->token != token || index < 0 || index >= m_alert->buttons.size())
        return;
    const auto handler = m_alert->buttons.at(index).handler;
    // The alert leaves the screen and the queue hears of it once, before the button's own action.
    m_alert.reset();
    Q_EMIT alertChanged();
    m_store.alertWillDismiss();
    if (handler)
        handler();
}

void AppHostingController::presentModal(const kit::Modal& modal)
{
    // The root presents; while it already presents a screen, a further request is not shown.
    if (m_modal) {
        platform::Console::print(QStringLiteral("AppHostingController: a modal screen is already presented;"),
                                 modal.view.toString(), QStringLiteral("is not shown"));
        return;
    }
    m_modal = modal;
    Q_EMIT modalChanged();
}

void AppHostingController::dismissModal()
{
    // Only the modal layer: an alert on screen leaves only through its buttons.
    if (!m_modal)
        return;
    m_modal.reset();
    Q_EMIT modalChanged();
}

HostedModal AppHostingController::modal() const
{
    if (!m_modal)
        return {};
    return {m_modal->view, m_modal->viewProperties, static_cast<int>(m_modal->presentationStyle),
            static_cast<int>(m_modal->transitionStyle)};
}

} // namespace shell
