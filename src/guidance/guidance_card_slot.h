#pragma once

#include "cards/card_presentation_state_coordinator.h"
#include "guidance/feedback_reason_submission_view_store.h"
#include "guidance/turn_by_turn_map_services.h"
#include "guidance/turn_by_turn_navigation_store.h"
#include "guidance/turn_by_turn_navigation_view_state.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace backend {
class TBTFeedbackDataSource;
}

namespace guidance {

class TurnByTurnStoreFactory;

// What fills the map screen's guidance and end-of-trip slots: the running guidance's store and screen
// state, held as long as the slots may read them, and the form of the rating sheet: the guidance's own,
// or a fresh one when the sheet opens without a guidance.
class GuidanceCardSlot final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen makes its guidance slot")
    Q_PROPERTY(guidance::TurnByTurnNavigationStore* store READ store NOTIFY storeChanged)
    Q_PROPERTY(guidance::TurnByTurnNavigationViewState* viewState READ viewState NOTIFY storeChanged)
    Q_PROPERTY(guidance::FeedbackReasonSubmissionViewStore* feedbackStore READ feedbackStore NOTIFY
                   feedbackStoreChanged)
    Q_PROPERTY(guidance::TurnByTurnMapServices* mapServices READ mapServices CONSTANT)

public:
    struct Services {
        cards::CardPresentationStateCoordinator& coordinator;
        // Sends the rating of a fresh form.
        backend::TBTFeedbackDataSource& feedback;
        // The launch configuration's reasons as they stand.
        std::function<QList<model::FeedbackReasonCode>()> feedbackReasons;
        // What the guidance screen's map is made with; it must outlive the slot.
        TurnByTurnMapServices& mapServices;
        // The guidance's store and screen state, as the guidance family made them.
        const TurnByTurnStoreFactory& stores;
    };

    explicit GuidanceCardSlot(Services services, QObject* parent = nullptr);
    ~GuidanceCardSlot() override;

    guidance::TurnByTurnNavigationStore* store() const { return m_guidance.get(); }
    guidance::TurnByTurnNavigationViewState* viewState() const { return m_guidanceView.get(); }
    guidance::FeedbackReasonSubmissionViewStore* feedbackStore() const;
    TurnByTurnMapServices* mapServices() const { return &m_services.mapServices; }

Q_SIGNALS:
    void storeChanged();
    void feedbackStoreChanged();

private:
    void refresh();
    void feedbackPresentedChanged(bool presented);

    Services m_services;
    std::shared_ptr<cards::GuidanceStore> m_store;
    std::shared_ptr<cards::GuidanceViewState> m_viewState;
    // The same, as the guidance family made them; null for ones it did not make.
    std::shared_ptr<guidance::TurnByTurnNavigationStore> m_guidance;
    std::shared_ptr<guidance::TurnByTurnNavigationViewState> m_guidanceView;
    std::unique_ptr<guidance::FeedbackReasonSubmissionViewStore> m_freshFeedback;
    rx::CancellableSet m_cancellables;
};

} // namespace guidance
