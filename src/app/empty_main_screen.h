#pragma once

#include "rx/current_value_subject.h"
#include "shell/main_screen.h"
#include "shell/view_state_requires_full_screen.h"

namespace app {

// The main screen until the map screen is built: an empty view, no card that wants the full screen,
// and the messenger's flag kept for the root.
class EmptyMainScreen final : public shell::MainScreen, public shell::ViewStateRequiresFullScreen {
public:
    QUrl view() const override;
    bool isOnboardingShown() const override { return m_isOnboardingShown; }
    void setIsOnboardingShown(bool shown) override { m_isOnboardingShown = shown; }
    shell::ViewStateRequiresFullScreen& journeyPlannerViewState() override { return *this; }

    rx::CurrentValueSubject<bool>& requiresFullScreenSubject() override { return m_requiresFullScreen; }

private:
    bool m_isOnboardingShown = false;
    rx::CurrentValueSubject<bool> m_requiresFullScreen{false};
};

} // namespace app
