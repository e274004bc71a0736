/*
 * Tests the state behind the app's root screen: whether the splash, walkthrough, onboarding and
 * sign-in show, and which alerts a launch asks for. The fixture builds a state over the stores
 * from ShellTest and records the update and error requests it publishes. The tests then change the
 * launch answer, the current user or the stores, and call runUntilIdle() where a change arrives
 * through the run loop. The static splash goes only once the session has settled and an allowing
 * configuration has arrived. Sign-in requests also need a living AppContainerCoordinator, which
 * turns them into writes on the state.
 */
#include "shell/app_container_coordinator.h"
#include "shell/app_container_view_state.h"
#include "shell_fixture.h"

#include "backend/api_error.h"

namespace shelltest {
namespace {

using shell::AppContainerViewState;

class AppContainerViewStateTest : public ShellTest {
protected:
    // Leaving an override as nullopt lets the state decide for itself, from the stored mark in the
    // case of the walkthrough.
    std::unique_ptr<AppContainerViewState> makeState(std::optional<bool> animatedSplash = std::nullopt,
                                                     std::optional<bool> walkthrough = std::nullopt)
    {
        // Each state shares the fixture's defaults and stores, so a second call sees what the
        // first state wrote, as a next launch would.
        auto state = std::make_unique<AppContainerViewState>(defaults, *launchStore, *userStore,
                                                             animatedSplash, walkthrough);
        // Subscribes before the state is handed out, so requests caused by a test's own steps are
        // counted. States made in the same test add to the same counters.
        state->presentErrorAlertPublisher()
            .sink([this](const AppContainerViewState::OptionalError& error) { errorRequests.append(error); })
            .storeIn(requests);
        state->presentUpdateAlertPublisher().sink([this] { ++updateRequests; }).storeIn(requests);
        return state;
    }

    QList<AppContainerViewState::OptionalError> errorRequests;
    int updateRequests = 0;
    // Declared after the list and the counter that the sinks write to, so it is destroyed before
    // them.
    rx::CancellableSet requests;
};

TEST_F(AppContainerViewStateTest, TheWalkthroughIsDueUntilItWasClosedOnce)
{
    auto first = makeState();
    EXPECT_TRUE(first->showWalkthrough());
    // The walkthrough is due because the key is absent; reading the flag must not create it.
    EXPECT_FALSE(defaults.contains(AppContainerViewState::hasSeenWalkthroughKey));

    first->setShowWalkthrough(true);
    EXPECT_FALSE(defaults.contains(AppContainerViewState::hasSeenWalkthroughKey))
        << "writing true stores nothing";
    first->setShowWalkthrough(false);
    EXPECT_TRUE(defaults.boolean(AppContainerViewState::hasSeenWalkthroughKey));

    EXPECT_FALSE(makeState()->showWalkthrough()) << "the next launch";
    // The stored mark is true by now, so without the override this state would hide the
    // walkthrough.
    EXPECT_TRUE(makeState(std::nullopt, true)->showWalkthrough()) << "an override replaces the stored mark";
}

TEST_F(AppContainerViewStateTest, AWalkthroughOverrideOfFalseHidesItOnFirstLaunch)
{
    auto state = makeState(true, false);
    EXPECT_FALSE(state->showWalkthrough());
    EXPECT_TRUE(state->showAnimatedSplash());
    EXPECT_FALSE(makeState()->showAnimatedSplash()) << "without an override the animated splash is not due";
}

TEST_F(AppContainerViewStateTest, NothingIsDecidedBeforeTheLaunchAndTheSessionAreReady)
{
    auto state = makeState();
    // A guest needs no onboarding, so the flag staying true below shows that the decision is still
    // waiting and not that it came out as true.
    userStore->setIsGuestUser(true);
    EXPECT_TRUE(state->showStaticSplash());
    EXPECT_TRUE(state->showUserOnboarding());

    settleSession(); // the session is ready, the configuration is not
    EXPECT_TRUE(state->showStaticSplash());
    EXPECT_TRUE(state->showUserOnboarding());

    // This is the second of the two conditions; with the session already settled, both flags may
    // now change.
    launchSource.succeed(allowingConfiguration());
    runUntilIdle();
    EXPECT_FALSE(state->showStaticSplash());
    EXPECT_FALSE(state->showUserOnboarding()) << "a guest needs no onboarding";
    EXPECT_TRUE(errorRequests.isEmpty());
    EXPECT_EQ(updateRequests, 0);
}

TEST_F(AppContainerViewStateTest, OnboardingFollowsTheSessionOnceReady)
{
    auto state = makeState();
    identity->setCurrentUser(userRecord("uid-1"));
    settleSession();
    ASSERT_TRUE(launchSource.succeed(allowingConfiguration())) << "the launch has asked for it";
    runUntilIdle();
    ASSERT_TRUE(userStore->isSignedIn());
    EXPECT_TRUE(state->showUserOnboarding()) << "signed in without e-mail or name";

    // The uid stays the same and only name and e-mail are added, so onboarding must react to the
    // profile and not just to a change of user.
    identity->setCurrentUser(userRecord("uid-1", "Ada Lovelace", "ada@example.org"));
    runUntilIdle();
    EXPECT_FALSE(state->showUserOnboarding());

    // Now ready: a signed-in user still needs both a name and an e-mail.
    identity->setCurrentUser(userRecord("uid-2", "Grace Hopper"));
    runUntilIdle();
    ASSERT_TRUE(userStore->isSignedIn());
    EXPECT_TRUE(state->showUserOnboarding()) << "signed in once ready, without e-mail";

    // No run loop turn follows these writes: onboarding has to be up to date as soon as the user
    // store changes.
    userStore->setUser(std::nullopt);
    userStore->setIsGuestUser(false);
    EXPECT_TRUE(state->showUserOnboarding()) << "signed out and not a guest";
}

struct GateCase {
    // One way a launch can fail, with the number of update and error requests it must cause. In
    // each case below one count is 1 and the other 0, so a failure never asks for both alerts.
    const char* name;
    std::function<void(ScriptedLaunchConfigurationSource&)> answer;
    int updates;
    int errors;
};

class LaunchGateTest : public AppContainerViewStateTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(LaunchGateTest, AFailedLaunchAsksForAnUpdateOrShowsTheErrorAndKeepsTheSplash)
{
    auto state = makeState();
    settleSession();
    GetParam().answer(launchSource);
    runUntilIdle();
    EXPECT_TRUE(state->showStaticSplash());
    EXPECT_EQ(updateRequests, GetParam().updates);
    EXPECT_EQ(errorRequests.size(), GetParam().errors);
}

model::LaunchConfiguration denying()
{
    // Starts from a configuration that lets the launch through, so the denylist entry is the only
    // reason for the refusal.
    auto configuration = allowingConfiguration();
    configuration.ios.denylist = {QStringLiteral("2.4.118")};
    return configuration;
}

model::LaunchConfiguration tooLow()
{
    auto configuration = allowingConfiguration();
    // A version such as 2.4.118, the one denied above, lies below 2.5 because 4 is less than 5 in
    // the second part.
    configuration.ios.minVersion = QStringLiteral("2.5");
    return configuration;
}

// A refused version and a cancelled request both lead to the update alert, while a missing
// connection and a server error lead to the error alert. The last lambda turns the case name into
// part of the test name, so names must be unique and use only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Failures, LaunchGateTest,
    ::testing::Values(
        GateCase{"denied", [](auto& source) { source.succeed(denying()); }, 1, 0},
        GateCase{"tooLow", [](auto& source) { source.succeed(tooLow()); }, 1, 0},
        GateCase{"cancelled",
                 [](auto& source) { source.fail(platform::UrlError(platform::UrlError::Cancelled)); }, 1, 0},
        GateCase{
            "offline",
            [](auto& source) { source.fail(platform::UrlError(platform::UrlError::NotConnectedToInternet)); },
            0, 1},
        GateCase{"serverError",
                 [](auto& source) {
                     source.fail(backend::APIError::statusCode(backend::StatusCodeError(503, std::nullopt)));
                 },
                 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppContainerViewStateTest, AnErrorRequestCarriesTheErrorAndARetryThatSucceedsClearsTheSplash)
{
    auto state = makeState();
    settleSession();
    launchSource.fail(platform::UrlError(platform::UrlError::TimedOut));
    runUntilIdle();
    ASSERT_EQ(errorRequests.size(), 1);
    ASSERT_TRUE(errorRequests[0]);
    EXPECT_EQ(errorRequests[0]->urlError()->code, platform::UrlError::TimedOut);

    // Puts the store back to its state before an answer, so that the second fetch is judged on its
    // own result. Clearing the error must not publish another request, which the final count of 1
    // confirms.
    launchStore->setHasCompleted(false);
    launchStore->setMeetsRequirements(false);
    launchStore->setError(std::nullopt);
    launchStore->fetchConfiguration();
    // Starting the retry is not enough to remove the splash; only its successful answer does.
    EXPECT_TRUE(state->showStaticSplash());
    launchSource.succeed(allowingConfiguration());
    runUntilIdle();
    EXPECT_FALSE(state->showStaticSplash());
    EXPECT_EQ(errorRequests.size(), 1);
}

TEST_F(AppContainerViewStateTest, SignInRequestsRaiseTheFlagWithAFreshStateAndRepeatsAreDropped)
{
    auto state = makeState();
    // Declared after the state it refers to, so it is destroyed first.
    shell::AppContainerCoordinator coordinator(*state, {});
    QList<shell::SignInViewState*> made;
    // Records the sign-in state at each change signal, so the list size tells how many were made.
    QObject::connect(state.get(), &AppContainerViewState::signInViewStateChanged,
                     [&] { made.append(state->signInViewState()); });

    auto& requests = userStore->requiresSignInPublisher();
    requests.send(true);
    EXPECT_FALSE(state->showSignIn()) << "applied on the main run loop";
    // Repeats the value just sent, so it must not produce a second sign-in state: one entry is
    // expected after the loop runs.
    requests.send(true);
    runUntilIdle();
    EXPECT_TRUE(state->showSignIn());
    EXPECT_EQ(made.size(), 1);

    // The false in between makes the next true count as new, although both are sent before the
    // loop runs. Overall true, true, false, true becomes true, false, true, which gives two
    // sign-in states.
    requests.send(false);
    requests.send(true);
    runUntilIdle();
    EXPECT_TRUE(state->showSignIn());
    EXPECT_EQ(made.size(), 2);
    EXPECT_NE(made[0], made[1]);
}

TEST_F(AppContainerViewStateTest, RequestsBeforeTheCoordinatorExistsReachNobody)
{
    auto state = makeState();
    // Nobody is subscribed yet. The loop runs only after the coordinator exists, so a replayed
    // value would show up in the checks below.
    userStore->requiresSignInPublisher().send(true);
    shell::AppContainerCoordinator coordinator(*state, {});
    runUntilIdle();
    EXPECT_FALSE(state->showSignIn());
    EXPECT_FALSE(state->signInViewState());
}

TEST_F(AppContainerViewStateTest, EveryWriteOfTrueMakesANewSignInStateAndFalseKeepsTheLast)
{
    auto state = makeState();
    state->setShowSignIn(true);
    auto* first = state->signInViewState();
    // Writes go straight to the state here, without a coordinator. The setter does not filter
    // repeats, so dropping them has to happen before a request reaches it.
    state->setShowSignIn(true);
    auto* second = state->signInViewState();
    EXPECT_NE(first, second);
    state->setShowSignIn(false);
    EXPECT_EQ(state->signInViewState(), second);
}

} // namespace
} // namespace shelltest
