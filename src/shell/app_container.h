#pragma once

#include "kit/ui/lumra_banner_store.h"
#include "rx/cancellable.h"
#include "shell/app_container_coordinator.h"
#include "shell/app_container_view_state.h"
#include "shell/map_screen/card_presentation_state_coordinator.h"
#include "shell/map_screen/card_presentation_store.h"
#include "shell/map_screen/card_presentation_view_state.h"
#include "shell/map_screen/location_batch_manager.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace shell {

// The root of the window: it builds the main screen's long-lived stores once, chooses the one screen
// that fills the window from the root state and the edition, lays the sign-in flow over it, turns a
// failed launch into the error banner with its retry, and waits for the in-app messenger in the
// editions that have it. AppContainerView draws it.
class AppContainer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The scene set-up makes the root")
    Q_PROPERTY(shell::AppContainerViewState* viewState READ viewState CONSTANT)
    Q_PROPERTY(kit::LumraBannerStore* alertStore READ alertStore CONSTANT)
    Q_PROPERTY(Screen screen READ screen NOTIFY contentRebuilt)
    // The state of the sign-in overlay while it is laid over the screen, else null.
    Q_PROPERTY(shell::SignInViewState* signInOverlay READ signInOverlay NOTIFY contentRebuilt)
    Q_PROPERTY(bool isOnboardingShown READ isOnboardingShown NOTIFY contentRebuilt)
    Q_PROPERTY(int rebuildCount READ rebuildCount NOTIFY contentRebuilt)

public:
    enum class Screen {
        StaticSplash,
        AnimatedSplash,
        AnimatedQorinSplash,
        Walkthrough,
        UserOnboarding,
        MapScreen,
        LoadingPage,
    };
    Q_ENUM(Screen)

    using Animation = CardPresentationStateCoordinator::Animation;

    static constexpr int messengerWaitMs = 5000;

    explicit AppContainer(AppContainerViewState& viewState, QObject* parent = nullptr);
    ~AppContainer() override;

    AppContainerViewState* viewState() const { return &m_viewState; }
    kit::LumraBannerStore* alertStore() const { return m_alertStore; }
    const Animation& cardAnimation() const { return m_cardAnimation; }
    AppContainerCoordinator& coordinator() const { return *m_coordinator; }
    CardPresentationStore& journeyPlannerCardPresentationStore() const { return *m_cardStore; }
    CardPresentationViewState& journeyPlannerCardPresentationViewState() const { return *m_cardViewState; }
    CardPresentationStateCoordinator& journeyPlannerCardPresentationCoordinator() const
    {
        return *m_cardCoordinator;
    }
    LocationBatchManager* locationBatchesManager() const { return m_locationBatchesManager; }

    Screen screen() const { return m_screen; }
    SignInViewState* signInOverlay() const { return m_signInOverlay; }
    bool isOnboardingShown() const { return m_isOnboardingShown; }
    void setIsOnboardingShown(bool shown);
    int rebuildCount() const { return m_rebuildCount; }

    // The root came on screen: the one-shot wait for the in-app messenger starts (once).
    Q_INVOKABLE void rootShown();

Q_SIGNALS:
    // After the content was chosen again.
    void contentRebuilt();

private:
    void rebuild();
    Screen chooseScreen() const;
    void messengerTick();
    void showLaunchErrorBanner(const AppContainerViewState::OptionalError& error);
    void presentLaunchErrorBanner();
    void retryLaunch();
    void bannerChanged();

    AppContainerViewState& m_viewState;
    Animation m_cardAnimation;
    bool m_isOnboardingShown = false;
    bool m_isLumra = false;
    bool m_isQorin = false;
    AppContainerCoordinator* m_coordinator = nullptr;
    LocationBatchManager* m_locationBatchesManager = nullptr;
    kit::LumraBannerStore* m_alertStore = nullptr;
    CardPresentationStore* m_cardStore = nullptr;
    CardPresentationViewState* m_cardViewState = nullptr;
    CardPresentationStateCoordinator* m_cardCoordinator = nullptr;

    Screen m_screen = Screen::LoadingPage;
    SignInViewState* m_signInOverlay = nullptr;
    int m_rebuildCount = 0;

    bool m_timerStarted = false;
    rx::Cancellable m_timer;
    // A failed launch whose banner must stay up until its retry runs or the launch succeeds.
    bool m_launchFailed = false;
    AppContainerViewState::OptionalError m_launchError;
    bool m_bannerCheckPending = false;
    rx::CancellableSet m_cancellables;
};

} // namespace shell
