#include "guidance/guidance_card_slot.h"

#include "cards/card_slot_wiring.h"
#include "guidance/turn_by_turn_store_factory.h"
#include "rx/scheduler.h"

namespace guidance {

GuidanceCardSlot::GuidanceCardSlot(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // On the turn after the change, as a redraw would be: the coordinator has raised the flag first.
    cards::CardPresentationStore& cards = m_services.coordinator.store();
    cards.turnByTurnNavigationStatePublisher()
        .receiveOn(rx::Scheduler::main())
        .sink([this](const auto&) { refresh(); })
        .storeIn(m_cancellables);
    m_services.coordinator.viewState()
        .endOfTripFeedbackPresentedPublisher()
        .receiveOn(rx::Scheduler::main())
        .sink([this](bool) {
            feedbackPresentedChanged(m_services.coordinator.viewState().endOfTripFeedbackPresented());
        })
        .storeIn(m_cancellables);
}

GuidanceCardSlot::~GuidanceCardSlot()
{
    m_cancellables.cancelAll();
}

guidance::FeedbackReasonSubmissionViewStore* GuidanceCardSlot::feedbackStore() const
{
    if (auto* guidance = store())
        return guidance->feedbackStore();
    return m_freshFeedback.get();
}

void GuidanceCardSlot::refresh()
{
    cards::CardPresentationStore& cards = m_services.coordinator.store();
    const auto store = cards.turnByTurnNavigationStore();
    const auto state = cards.turnByTurnNavigationState();
    if (store == m_store && state == m_viewState)
        return;
    // The screen of the previous guidance may read them until the loop turns.
    if (m_store || m_viewState) {
        QObject* keeper = new QObject;
        cards::CardSlotWiring::holdWhileAlive(keeper, m_store, m_viewState);
        keeper->deleteLater();
    }
    m_store = store;
    m_viewState = state;
    m_guidance = m_services.stores.madeStore(store.get());
    m_guidanceView = m_services.stores.madeViewState(state.get());
    Q_EMIT storeChanged();
    Q_EMIT feedbackStoreChanged();
}

void GuidanceCardSlot::feedbackPresentedChanged(bool presented)
{
    // A sheet without a guidance gets a form of its own for each opening.
    if (!presented || store())
        return;
    if (m_freshFeedback)
        m_freshFeedback.release()->deleteLater();
    m_freshFeedback = std::make_unique<guidance::FeedbackReasonSubmissionViewStore>(
        m_services.feedbackReasons ? m_services.feedbackReasons() : QList<model::FeedbackReasonCode>(),
        m_services.feedback);
    Q_EMIT feedbackStoreChanged();
}

} // namespace guidance
