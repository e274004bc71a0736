#pragma once

#include "shell/map_screen/card_presentation_store.h"
#include "shell/map_screen/card_presentation_view_state.h"

#include <QEasingCurve>
#include <QObject>

namespace kit {
class LumraBannerStore;
}

namespace shell {

// The coordinator of the map screen's card transitions, in the form the root needs while the map
// screen is empty: it keeps the stores, the transition animation and the banner store for card errors.
class CardPresentationStateCoordinator : public QObject {
    Q_OBJECT

public:
    struct Animation {
        QEasingCurve::Type curve = QEasingCurve::InQuad;
        int durationMs = 300;
    };

    CardPresentationStateCoordinator(CardPresentationStore& store, CardPresentationViewState& viewState,
                                     Animation animation, kit::LumraBannerStore& alertStore,
                                     QObject* parent = nullptr)
        : QObject(parent)
        , m_store(store)
        , m_viewState(viewState)
        , m_animation(animation)
        , m_alertStore(alertStore)
    {
    }

    CardPresentationStore& store() const { return m_store; }
    CardPresentationViewState& viewState() const { return m_viewState; }
    const Animation& animation() const { return m_animation; }
    kit::LumraBannerStore& alertStore() const { return m_alertStore; }

private:
    CardPresentationStore& m_store;
    CardPresentationViewState& m_viewState;
    Animation m_animation;
    kit::LumraBannerStore& m_alertStore;
};

} // namespace shell
