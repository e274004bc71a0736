#pragma once

#include "cards/guidance_view_state.h"
#include "rx/observable_object.h"
#include "rx/passthrough_subject.h"
#include "rx/store_property.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace guidance {

// The guidance screen's state: the arrival signal of the engine and the flag that shows the arrival
// card, which nothing clears during a run.
class TurnByTurnNavigationViewState : public QObject,
                                      public rx::ObservableObject,
                                      public cards::GuidanceViewState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the guidance factory")
    RX_PROPERTY(bool, showArrivedViewPresented, setShowArrivedViewPresented, false)

public:
    explicit TurnByTurnNavigationViewState(QObject* parent = nullptr);

    // Shared with the engine, which sends true on arrival.
    const std::shared_ptr<rx::PassthroughSubject<bool>>& showArrivedView() const { return m_showArrivedView; }

private:
    std::shared_ptr<rx::PassthroughSubject<bool>> m_showArrivedView =
        std::make_shared<rx::PassthroughSubject<bool>>();
};

} // namespace guidance
