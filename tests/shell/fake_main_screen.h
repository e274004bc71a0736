#pragma once

#include "rx/current_value_subject.h"
#include "shell/main_screen.h"
#include "shell/view_state_requires_full_screen.h"

namespace shelltest {

// A main screen for the root and the tab bar: a marked view, the messenger's flag, and a journey
// planner whose full-screen state the test sends; it counts the requests for that state.
class FakeMainScreen final : public shell::MainScreen, public shell::ViewStateRequiresFullScreen {
public:
    QUrl view() const override { return QUrl(QStringLiteral("qrc:/shelltest/TestMainScreen.qml")); }
    bool isOnboardingShown() const override { return onboardingShown; }
    void setIsOnboardingShown(bool shown) override { onboardingShown = shown; }
    shell::ViewStateRequiresFullScreen& journeyPlannerViewState() override
    {
        ++viewStateRequests;
        return *this;
    }
    rx::CurrentValueSubject<bool>& requiresFullScreenSubject() override { return requiresFullScreen; }

    bool onboardingShown = false;
    int viewStateRequests = 0;
    rx::CurrentValueSubject<bool> requiresFullScreen{false};
};

} // namespace shelltest
