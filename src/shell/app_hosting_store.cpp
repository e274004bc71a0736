/*
 * Feeds alerts to the window one at a time. An alert received while idle is sent on at once;
 * others wait in the queue until alertWillDismiss picks the next. m_presentedAlert marks the
 * window as busy, even before its alert is drawn.
 */
#include "shell/app_hosting_store.h"

#include "rx/scheduler.h"

#include <QPointer>

#include <algorithm>
#include <chrono>

namespace shell {

AppHostingStore::AppHostingStore(kit::LumraAlert& alerts, QObject* parent)
    : QObject(parent)
{
    alerts.presentAlertPublisher()
        .publisher()
        .receiveOn(rx::Scheduler::main())
        .sink([weak = QPointer<AppHostingStore>(this)](const Alert& alert) {
            if (weak)
                weak->alertReceived(alert);
        })
        .storeIn(m_cancellables);
}

void AppHostingStore::alertReceived(const Alert& alert)
{
    const bool waiting = std::any_of(m_alertQueue.begin(), m_alertQueue.end(),
                                     [&](const Alert& queued) { return queued.id == alert.id; });
    if (waiting)
        return;
    if (m_presentedAlert && m_presentedAlert->id == alert.id)
        return;
    // With A shown, B is queued. Once A is answered, B is presented and the queue empty, yet C
    // arriving during the delay still waits, because m_presentedAlert is set.
    if (m_presentedAlert || !m_alertQueue.empty()) {
        m_alertQueue.push_back(alert);
        return;
    }
    m_presentedAlert = alert;
    m_alertPresentation.send(alert);
}

void AppHostingStore::alertWillDismiss()
{
    m_presentedAlert.reset();
    m_alertIsPresented = false;
    if (m_alertQueue.empty())
        return;
    // Chosen at once, so that requests with its id arriving in the gap are dropped.
    m_presentedAlert = m_alertQueue.front();
    m_alertQueue.pop_front();
    m_nextAlert = rx::Scheduler::main().postAfter(
        std::chrono::milliseconds(100), [this, next = *m_presentedAlert] { m_alertPresentation.send(next); });
}

} // namespace shell
