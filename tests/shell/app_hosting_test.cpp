/*
 * Tests how the hosting controller puts alerts and modals on screen when the presenters ask for
 * them. An alert request passes through the controller's store, which shows one alert and queues
 * the rest. Tapping a button closes the alert and chooses the next, which appears 100 ms later;
 * the tests step through that gap with advance(). Modals come through a presenter of their own,
 * and dismissing one leaves the alert in place.
 */
#include "shell/app_hosting_controller.h"
#include "shell_fixture.h"

#include "kit/localized_string.h"
#include "kit/ui/modal_presenter.h"

namespace shelltest {
namespace {

using kit::LumraAlert;
using AlertId = kit::LumraAlert::LumraAlertId;
using Style = shell::AppHostingController::ButtonStyle;

// Sets no actions, so an alert made here gets the single fallback button, and tap(0) answers it.
// The id matters most, since duplicates are recognised by it and not by the title.
LumraAlert::Alert alert(AlertId id, const char* title)
{
    LumraAlert::Alert a;
    a.id = id;
    a.title = QString::fromUtf8(title);
    return a;
}

class AppHostingTest : public ShellTest {
protected:
    void send(const LumraAlert::Alert& a) { alerts.presentAlertPublisher().send(a); }
    // The title on screen, or "" when none shows.
    QString shown() const { return controller.hasAlert() ? controller.presentedAlert()->title : QString(); }
    // Reads the token of the alert on screen, so it may only be called while one shows; during the
    // gap there is nothing to dereference.
    void tap(int index) { controller.tapAlertButton(controller.presentedAlert()->token, index); }

    // Uses the presenters of the base fixture, which are constructed before this member and
    // destroyed after it.
    shell::AppHostingController controller{nullptr, alerts, modals};
};

TEST_F(AppHostingTest, AlertsComeOneAtATimeTheNextOneTenthOfASecondAfterAnAnswer)
{
    send(alert(AlertId::mapView, "First"));
    send(alert(AlertId::dashboard, "Second"));
    runUntilIdle();
    EXPECT_EQ(shown(), "First");
    EXPECT_TRUE(controller.store().alertIsPresented());

    tap(0);
    EXPECT_EQ(shown(), "");
    // The gap is tested at its edge: nothing at 99 ms, the next alert at 99 + 1 = 100 ms.
    advance(99);
    EXPECT_EQ(shown(), "");
    advance(1);
    EXPECT_EQ(shown(), "Second");
}

TEST_F(AppHostingTest, OneAlertPerIdWaitingOrShown)
{
    send(alert(AlertId::signIn, "A"));
    send(alert(AlertId::mapView, "B"));
    // Dropped because its id belongs to A, which is ahead of it; the next one is dropped because B
    // is waiting. Neither replaces the texts of the alert already accepted.
    send(alert(AlertId::signIn, "A again"));
    send(alert(AlertId::mapView, "B again, other texts"));
    runUntilIdle();
    EXPECT_EQ(shown(), "A");
    // Only B is counted, as the alert on screen has left the queue. The assertion also guards
    // front(), which must not be called on an empty queue.
    ASSERT_EQ(controller.store().alertQueue().size(), 1u);
    EXPECT_EQ(controller.store().alertQueue().front().title, "B") << "the waiting one keeps its content";

    tap(0);
    advance(100);
    EXPECT_EQ(shown(), "B");
    // B is on screen now and A has been answered, so the signIn id is free and this alert queues
    // behind B.
    send(alert(AlertId::signIn, "A later"));
    runUntilIdle();
    tap(0);
    advance(100);
    EXPECT_EQ(shown(), "A later") << "once A was answered its id is accepted again";
}

TEST_F(AppHostingTest, DuringTheGapTheComingAlertsIdIsDroppedAndOthersWaitBehind)
{
    send(alert(AlertId::signIn, "A"));
    send(alert(AlertId::mapView, "B"));
    runUntilIdle();
    tap(0);
    // The tap has already chosen B although it is not on screen yet, so its id still counts as
    // taken. C has a new id and waits for its turn.
    send(alert(AlertId::mapView, "B twin"));
    send(alert(AlertId::settings, "C"));
    runUntilIdle();
    advance(100);
    EXPECT_EQ(shown(), "B");
    tap(0);
    advance(100);
    EXPECT_EQ(shown(), "C");
    tap(0);
    // Waits for ten gaps, so a twin of B left in the queue would have appeared by now.
    advance(1000);
    EXPECT_EQ(shown(), "");
}

TEST_F(AppHostingTest, ButtonsTakeTheirPlatformStyles)
{
    send(alert(AlertId::signIn, "No actions"));
    runUntilIdle();
    // Without any action the alert still gets a button, otherwise it could not be answered and
    // would block the queue.
    ASSERT_EQ(controller.presentedAlert()->buttons.size(), 1);
    EXPECT_EQ(controller.presentedAlert()->buttons[0].title, "Cancel");
    EXPECT_EQ(controller.presentedAlert()->buttons[0].style, Style::cancel);
    tap(0);
    advance(100);

    auto primaryOnly = alert(AlertId::mapView, "Primary as cancel");
    // A lone primary action that asks for the cancel style is shown with the default style.
    primaryOnly.primaryAction = LumraAlert::Alert::AlertAction{"Go", LumraAlert::ActionStyle::cancel, {}};
    send(primaryOnly);
    runUntilIdle();
    ASSERT_EQ(controller.presentedAlert()->buttons.size(), 1);
    EXPECT_EQ(controller.presentedAlert()->buttons[0].style, Style::defaultStyle);
    tap(0);
    advance(100);

    auto both = alert(AlertId::settings, "Both");
    both.primaryAction = LumraAlert::Alert::AlertAction{"Delete", LumraAlert::ActionStyle::destructive, {}};
    // The cancel action names no style and gets cancel from its role. The primary button comes
    // first, so index 0 is Delete and 1 is Keep.
    both.cancelAction = LumraAlert::Alert::AlertAction{"Keep", std::nullopt, {}};
    send(both);
    runUntilIdle();
    ASSERT_EQ(controller.presentedAlert()->buttons.size(), 2);
    EXPECT_EQ(controller.presentedAlert()->buttons[0].style, Style::destructive);
    EXPECT_EQ(controller.presentedAlert()->buttons[1].style, Style::cancel);
}

TEST_F(AppHostingTest, AnActionSheetIsACentredAlertOnATablet)
{
    auto sheet = alert(AlertId::mapView, "Sheet");
    sheet.preferredStyle = LumraAlert::AlertStyle::actionSheet;
    send(sheet);
    runUntilIdle();
    EXPECT_TRUE(controller.presentedAlert()->actionSheet);
    // The first sheet has to be answered before the same one is sent again, or the second would be
    // dropped as a duplicate id.
    tap(0);
    advance(100);

    // Set before the second request, since the tablet setting has to be known when the sheet is
    // presented.
    controller.setUserInterfaceIdiomPad(true);
    send(sheet);
    runUntilIdle();
    EXPECT_FALSE(controller.presentedAlert()->actionSheet);
}

TEST_F(AppHostingTest, TheButtonAdvancesTheQueueOnceThenRunsItsAction)
{
    QStringList order;
    auto first = alert(AlertId::signIn, "First");
    // The action looks at the store while it runs: finding a presented alert there proves that the
    // queue moved on before the action was called.
    first.primaryAction = LumraAlert::Alert::AlertAction{
        "OK", std::nullopt,
        [&] { order.append(controller.store().presentedAlert() ? "next chosen" : "nothing chosen"); }};
    send(first);
    send(alert(AlertId::mapView, "Second"));
    runUntilIdle();
    // Keeps the token so the second tap can name the alert that is already closed; tap() would
    // look for an alert on screen and find none.
    const int token = controller.presentedAlert()->token;
    controller.tapAlertButton(token, 0);
    controller.tapAlertButton(token, 0);
    EXPECT_EQ(order, QStringList{"next chosen"}) << "a repeated tap on a closed alert does nothing";
    advance(100);
    EXPECT_EQ(shown(), "Second");
    // Second was shown and nothing is left waiting, so the repeated tap neither skipped an alert
    // nor queued one.
    EXPECT_TRUE(controller.store().alertQueue().empty());
}

// A dismiss request must not take the alert away behind the queue's back: the alert stays until one
// of its buttons is tapped, and later alerts still come.
TEST_F(AppHostingTest, DismissRequestsCloseTheModalButNeverTheAlert)
{
    // The modal is presented first, so both a modal and an alert are up when the dismiss request
    // arrives.
    modals.presentModalPublisher().send(kit::Modal{QUrl("qrc:/Some/Modal.qml"), {}});
    runUntilIdle();
    ASSERT_TRUE(controller.hasModal());
    send(alert(AlertId::poiDetailsCard, "Over the modal"));
    send(alert(AlertId::dashboard, "Next"));
    runUntilIdle();

    modals.dismissModalPublisher().send();
    runUntilIdle();
    EXPECT_FALSE(controller.hasModal());
    EXPECT_EQ(shown(), "Over the modal");

    tap(0);
    advance(100);
    EXPECT_EQ(shown(), "Next");
}

TEST_F(AppHostingTest, ModalsArePresentedFromTheRootOneAtATime)
{
    modals.dismissModalPublisher().send();
    runUntilIdle();
    EXPECT_FALSE(controller.hasModal()) << "nothing presented, nothing to dismiss";

    modals.presentModalPublisher().send(kit::Modal{QUrl("qrc:/First.qml"),
                                                   {},
                                                   kit::Modal::PresentationStyle::overCurrentContext,
                                                   kit::Modal::TransitionStyle::crossDissolve});
    // Sent while the first is still to be answered by a dismissal, so it must not replace it.
    // First uses a transition of its own, which lets the last check show that its settings were
    // kept too.
    modals.presentModalPublisher().send(kit::Modal{QUrl("qrc:/Second.qml"), {}});
    runUntilIdle();
    ASSERT_TRUE(controller.hasModal());
    EXPECT_EQ(controller.presentedModal()->view, QUrl("qrc:/First.qml"));
    EXPECT_EQ(controller.modal().transitionStyle, int(kit::Modal::TransitionStyle::crossDissolve));
}

} // namespace
} // namespace shelltest
