#pragma once

#include "rx/cancellable.h"

#include <QEasingCurve>
#include <QObject>

namespace shell {

class AppContainerViewState;

// Turns the sign-in requests of the root state's session store into the root's sign-in flag: repeats
// dropped, on the main run loop, inside the root's card animation.
class AppContainerCoordinator : public QObject {
    Q_OBJECT

public:
    // How the root's overlays move in and out.
    struct Animation {
        QEasingCurve::Type curve = QEasingCurve::InQuad;
        int durationMs = 300;
    };

    AppContainerCoordinator(AppContainerViewState& viewState, Animation animation, QObject* parent = nullptr);

    const Animation& animation() const { return m_animation; }

private:
    AppContainerViewState& m_viewState;
    Animation m_animation;
    rx::CancellableSet m_cancellables;
};

} // namespace shell
