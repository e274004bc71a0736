/*
 * Forwards the user store's sign-in requests to the root state, subscribing once at construction.
 * Control then runs one way, from publisher to setShowSignIn.
 */
#include "shell/app_container_coordinator.h"

#include "backend/user_store.h"
#include "rx/scheduler.h"
#include "shell/app_container_view_state.h"

#include <QPointer>

namespace shell {

AppContainerCoordinator::AppContainerCoordinator(AppContainerViewState& viewState, Animation animation,
                                                 QObject* parent)
    : QObject(parent)
    , m_viewState(viewState)
    , m_animation(animation)
{
    // setShowSignIn(true) makes a new sign-in state at every write, so without removeDuplicates a
    // repeated true would replace the state of a flow already on screen.
    viewState.userStore()
        .requiresSignInPublisher()
        .publisher()
        .removeDuplicates()
        .receiveOn(rx::Scheduler::main())
        .sink([weak = QPointer<AppContainerCoordinator>(this)](bool requiresSignIn) {
            // The root's overlay enters and leaves with the coordinator's animation.
            if (weak)
                weak->m_viewState.setShowSignIn(requiresSignIn);
        })
        .storeIn(m_cancellables);
}

} // namespace shell
