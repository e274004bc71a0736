/*
 * Listens to the store for the journey and to the view state for the arrival signal, and keeps
 * what the arrival card needs. Setting either one drops its old subscription before making a new
 * one, so only the current source reports. The two do not depend on each other and can be set in
 * any order.
 */
#include "guidance/turn_by_turn_navigation_view_coordinator.h"

#include "platform/console.h"
#include "rx/scheduler.h"

namespace guidance {

TurnByTurnNavigationViewCooordinator::TurnByTurnNavigationViewCooordinator(QObject* parent)
    : QObject(parent)
{
}

TurnByTurnNavigationViewCooordinator::~TurnByTurnNavigationViewCooordinator()
{
    m_arrival.cancel();
    m_journey.cancel();
    platform::Console::print("deinit TurnByTurnNavigationViewCooordinator");
}

void TurnByTurnNavigationViewCooordinator::setStore(TurnByTurnNavigationStore* store)
{
    if (store == m_store)
        return;
    m_store = store;
    m_journey.cancel();
    if (store) {
        const QPointer<TurnByTurnNavigationViewCooordinator> self(this);
        m_journey = store->journeyDetailItemPublisher().sink(
            [self](const TurnByTurnNavigationStore::JourneyDetailItemPtr& item) {
                if (!self)
                    return;
                // A missing journey and a journey without a destination both give empty texts;
                // only hasJourney tells them apart.
                const auto& to = item ? item->toDestination : nullptr;
                self->m_hasJourney = item != nullptr;
                self->m_destinationName = to ? to->name() : QString();
                const QString address = to ? to->address().value_or(QString()) : QString();
                self->m_destinationAddress = address == self->m_destinationName ? QString() : address;
                Q_EMIT self->destinationChanged();
            });
    }
    Q_EMIT storeChanged();
}

void TurnByTurnNavigationViewCooordinator::setViewState(TurnByTurnNavigationViewState* state)
{
    if (state == m_viewState)
        return;
    m_viewState = state;
    // Cancelled even when the new state is null, so a signal from the old one no longer raises the
    // card.
    m_arrival.cancel();
    if (state) {
        const QPointer<TurnByTurnNavigationViewState> weakState(state);
        m_arrival =
            state->showArrivedView()
                ->publisher()
                .receiveOn(rx::Scheduler::main())
                .sink([weakState](bool arrived) {
                    platform::Console::print(QStringLiteral("showArrivedViewWarning received ") +
                                             (arrived ? QStringLiteral("true") : QStringLiteral("false")));
                    // Delivery goes through the main scheduler, and the state may be destroyed
                    // before it runs, hence the weak pointer.
                    if (arrived && weakState)
                        weakState->setShowArrivedViewPresented(true);
                });
    }
    Q_EMIT viewStateChanged();
}

} // namespace guidance
