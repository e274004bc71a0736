#pragma once

namespace kit {
class KeyboardObserver;
}

namespace shell {

class Analytics;
class BugReporter;
class InAppMessenger;
class SignInActions;
class Timers;
class WebPages;

// What the root's views do beyond their own state: the root view hands each view what it uses. All
// must outlive the root.
struct RootViewServices {
    Analytics& analytics;
    SignInActions& signInActions;
    InAppMessenger& messenger;
    BugReporter& bugReporter;
    WebPages& webPages;
    Timers& timers;
    // The sign-in flow's keyboard frame, taken as the keyboard is about to show.
    kit::KeyboardObserver& signInKeyboard;
};

} // namespace shell
