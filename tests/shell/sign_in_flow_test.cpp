/*
 * Drives the sign-in flow through its QML views, from phone number to verification code to
 * sign-up, against a scripted identity service. A test loads SignInView with a view state and the
 * user store, types and clicks through the harness, settles, and compares what shows with the
 * state, the store and the calls the service recorded. The service's answer has to be scripted
 * before the click that asks for it, since the following settle() delivers it. A check on the
 * loading view during a request therefore sits between the click and the settle().
 */
#include "shell/sign_in_view_state.h"
#include "shell/sign_up_view_state.h"
#include "shell_fixture.h"

#include "kit/lumra_constants.h"
#include "platform/notification_center.h"

#include <QQuickItem>

namespace shelltest {
namespace {

using shell::SignInViewState;

// The variant carries a plain QObject pointer; the fixture stays the owner of the object.
QVariant object(QObject* o)
{
    return QVariant::fromValue(o);
}

class SignInFlowTest : public ShellViewTest {
protected:
    explicit SignInFlowTest(const QString& edition = QStringLiteral("lumra"))
        : ShellViewTest(edition)
    {
        // The session finishes its first check before the observers below are attached, so what
        // that check sends is not counted in the tests.
        settleSession();
        state = std::make_unique<SignInViewState>(*userStore);
        failOrCancel = notifications.observe(kit::NotificationName::signInFailorCancelNotification,
                                             [this](const QVariant&) { ++cancelNotices; });
        requests = userStore->requiresSignInPublisher().publisher().sink(
            [this](bool value) { signInRequests.append(value); });
    }

    // The view goes while the objects it is bound to still exist: state is destroyed after this
    // body, and the stores later, in the base destructor.
    ~SignInFlowTest() override { unload(); }

    // An ASSERT macro needs a function that returns void, so this one reports the harness's errors
    // with EXPECT and returns the result for the test to assert.
    bool loadFlow()
    {
        const bool loaded =
            load("SignInView", {{"viewState", object(state.get())}, {"userStore", object(userStore.get())}});
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        return loaded;
    }
    // False both for an item that does not exist and for one that is hidden, itself or through a
    // parent, so a negative check cannot tell these apart.
    bool shows(const QString& name) const
    {
        auto* item = harness.find(name);
        return item && item->isVisible();
    }
    double opacity(const QString& name) const { return harness.property(name, "opacity").toDouble(); }
    bool enabled(const QString& name) const { return harness.property(name, "enabled").toBool(); }
    // The total runs over the whole test: 1 once the number field is there, 2 once the code field
    // has followed.
    int commitWarnings() const
    {
        return int(console.lines().count("WARNING: onCommit has not been implemented yet."));
    }
    void type(const QString& field, const QString& text)
    {
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(harness.typeText(field, text));
        settle();
    }

    std::unique_ptr<SignInViewState> state;
    AlertRecorder alertRecorder;
    int cancelNotices = 0;
    QList<bool> signInRequests;
    rx::Cancellable failOrCancel;
    rx::Cancellable requests;
};

TEST_F(SignInFlowTest, PhoneThenCodeThenSignUpForAUserWithoutDetails)
{
    ASSERT_TRUE(loadFlow());
    EXPECT_TRUE(trackedStates().contains("lumra:signin"));
    ASSERT_TRUE(shows("sign-in-phone-view"));
    EXPECT_EQ(commitWarnings(), 1) << "the number field is given a commit action";
    EXPECT_FALSE(enabled("continue-button"));
    EXPECT_DOUBLE_EQ(opacity("continue-button"), 0.6);

    type("phone-number-field-input", "0412 345 678");
    EXPECT_EQ(state->phoneNumber(), "0412 345 678");
    EXPECT_TRUE(enabled("continue-button"));
    EXPECT_DOUBLE_EQ(opacity("continue-button"), 1.0);
    harness.saveScreenshot("sign-in-phone-entry");

    // The id comes back in signIns further down, which shows that it is carried from the phone
    // step to the code step.
    identity->verification.verificationId = QStringLiteral("verification-7");
    ASSERT_TRUE(harness.click("continue-button"));
    // Nothing has been settled since the click, so the request is still open and the loading view
    // can be seen.
    EXPECT_TRUE(shows("sign-in-loading-view"));
    EXPECT_EQ(harness.text("sign-in-loading-title"), "Checking your number…");
    settle();
    // The number goes out in international form: the spaces are dropped and the leading 0 gives
    // way to +61, so 0412 345 678 becomes +61412345678.
    EXPECT_EQ(identity->verifiedNumbers, QList<QString>{"+61412345678"});

    ASSERT_TRUE(shows("sign-in-verification-code-view"));
    EXPECT_EQ(commitWarnings(), 2) << "so is the code field";
    EXPECT_EQ(harness.text("verification-code-title"), "Enter the code we sent to +61412345678");
    EXPECT_FALSE(enabled("verify-code-button"));
    type("verification-code-field-input", "123456");
    EXPECT_TRUE(enabled("verify-code-button"));
    harness.saveScreenshot("sign-in-code-entry");

    // This record has neither name nor email, which is what sends the flow on to sign-up.
    identity->signInUser = userRecord("uid-9");
    ASSERT_TRUE(harness.click("verify-code-button"));
    settle();
    ASSERT_EQ(identity->signIns.size(), 1);
    EXPECT_EQ(identity->signIns[0],
              std::make_pair(QStringLiteral("verification-7"), QStringLiteral("123456")));
    ASSERT_TRUE(shows("sign-up-view"));
    EXPECT_TRUE(trackedStates().contains("lumra:signup"));
}

TEST_F(SignInFlowTest, AUserWithFullDetailsSeesOnlyTheSpinnerUntilTheOverlayGoes)
{
    // The stored id and the verified flag open the flow at the code step, without a phone step
    // before it.
    defaults.setString(backend::FirebaseProvider::verificationIdKey, "verification-1");
    userStore->setHasVerifiedPhoneNumber(true);
    ASSERT_TRUE(loadFlow());
    // One digit is enough for the button to send the code; the length is not checked before
    // sending.
    type("verification-code-field-input", "1");
    identity->signInUser = userRecord("uid-9", "Ada Lovelace", "ada@example.org");
    ASSERT_TRUE(harness.click("verify-code-button"));
    settle();
    ASSERT_TRUE(shows("sign-in-loading-view"));
    // While a number is checked this view carries a title, as the first test sees; after a
    // complete sign-in it shows without one.
    EXPECT_FALSE(shows("sign-in-loading-title"));
    EXPECT_EQ(signInRequests.last(), false) << "the session withdraws the sign-in request";
}

TEST_F(SignInFlowTest, EveryIdentityErrorBecomesOneSignInAlert)
{
    ASSERT_TRUE(loadFlow());
    type("phone-number-field-input", "0412345678");
    identity->verification.error = backend::ScriptedIdentityService::authError(17010, "too many requests");
    ASSERT_TRUE(harness.click("continue-button"));
    settle();
    ASSERT_EQ(alertRecorder.alerts.size(), 1);
    const auto& alert = alertRecorder.alerts[0];
    EXPECT_EQ(alert.id, kit::LumraAlert::LumraAlertId::signIn);
    EXPECT_EQ(alert.title, "Sign-in failed");
    // The text scripted with the error does not reach the person: the title is fixed and the
    // message stays empty.
    EXPECT_EQ(alert.message, QString());
    ASSERT_TRUE(alert.cancelAction);
    EXPECT_EQ(alert.cancelAction->title, "Ok");
    EXPECT_FALSE(alert.primaryAction);
    EXPECT_TRUE(shows("sign-in-phone-view")) << "the step and the typed number stay";
    EXPECT_EQ(state->phoneNumber(), "0412345678");
    EXPECT_FALSE(shows("sign-in-loading-view"));
}

TEST_F(SignInFlowTest, ErrorsWhileTheFlowIsNotShownAreNotDisplayed)
{
    identity->verification.error = backend::ScriptedIdentityService::authError(17010);
    // The store is called directly. With no SignInView loaded and no SignInAlerts in this fixture,
    // nothing turns its error into an alert.
    userStore->verifyPhoneNumber("+61412345678");
    runUntilIdle();
    EXPECT_TRUE(alertRecorder.alerts.isEmpty());
}

TEST_F(SignInFlowTest, ATapOnTheBackgroundEndsEditing)
{
    ASSERT_TRUE(loadFlow());
    // Both texts lie over the background, and a tap on either has to count as a tap beside the
    // field.
    for (const char* background : {"sign-in-phone-title", "sign-in-phone-prompt"}) {
        type("phone-number-field-input", "04");
        ASSERT_TRUE(harness.click("phone-number-field-input"));
        settle();
        ASSERT_TRUE(harness.find("phone-number-field-input")->hasActiveFocus())
            << "a tap on the field edits on";
        ASSERT_TRUE(harness.click(background));
        settle();
        EXPECT_FALSE(harness.find("phone-number-field-input")->hasActiveFocus()) << background;
        // The view keeps a flag of its own besides the item's focus, and the two have to fall
        // together.
        EXPECT_FALSE(harness.property("sign-in-phone-view", "phoneIsResponder").toBool()) << background;
    }
}

TEST_F(SignInFlowTest, PhoneEntryTakesFocusAfterAThirdOfASecondUnlessARequestRuns)
{
    ASSERT_TRUE(loadFlow());
    EXPECT_FALSE(harness.property("sign-in-phone-view", "phoneIsResponder").toBool());
    // The wait is 300 ms: at 299 the field is still without focus, and one more millisecond gives
    // it. The settle() in loadFlow() does not move the virtual clock, so the count starts at 0
    // here.
    advance(299);
    EXPECT_FALSE(harness.property("sign-in-phone-view", "phoneIsResponder").toBool());
    advance(1);
    EXPECT_TRUE(harness.property("sign-in-phone-view", "phoneIsResponder").toBool());
}

TEST_F(SignInFlowTest, PhoneEntryShownDuringARequestLeavesTheFocusAlone)
{
    // The request starts before the view loads, so the phone entry appears while it is under way.
    // The full 300 ms then pass without the field taking focus.
    userStore->verifyPhoneNumber("+61412345678");
    ASSERT_TRUE(loadFlow());
    advance(300);
    EXPECT_FALSE(harness.property("sign-in-phone-view", "phoneIsResponder").toBool());
}

TEST_F(SignInFlowTest, TheInformationButtonReleasesTheFieldAndExplainsTheNumber)
{
    ASSERT_TRUE(loadFlow());
    // Runs out the focus wait, so that the field holds the focus which the button has to release.
    advance(300);
    ASSERT_TRUE(harness.click("phone-number-info-button"));
    settle();
    EXPECT_FALSE(harness.property("sign-in-phone-view", "phoneIsResponder").toBool());
    ASSERT_EQ(alertRecorder.alerts.size(), 1);
    EXPECT_EQ(alertRecorder.alerts[0].title, "Why your number?");
    EXPECT_EQ(alertRecorder.alerts[0].cancelAction->title, "Ok");
    EXPECT_FALSE(alertRecorder.alerts[0].cancelAction->style);
}

TEST_F(SignInFlowTest, TermsLinksOpenTheirPagesInTheWebSheet)
{
    ASSERT_TRUE(loadFlow());
    ASSERT_TRUE(harness.click("terms-of-use-link"));
    settle();
    ASSERT_TRUE(shows("web-page-sheet"));
    EXPECT_EQ(harness.text("web-page-sheet-title"), "Terms of Use");
    EXPECT_EQ(harness.text("web-page-sheet-url"), "https://lumra.example/terms");
    ASSERT_TRUE(harness.click("web-page-sheet-close"));
    settle();
    // The sheet has to be gone altogether and not just hidden, hence find() in place of shows().
    EXPECT_FALSE(harness.find("web-page-sheet"));

    ASSERT_TRUE(harness.click("privacy-policy-link"));
    settle();
    EXPECT_EQ(harness.text("web-page-sheet-title"), "Privacy Notice");
    EXPECT_TRUE(messaging.calls().isEmpty());
}

TEST_F(SignInFlowTest, ClosingBeforeSignInWithdrawsTheRequestAndLeavesTheGuestFlag)
{
    // Sets the flag that closing has to clear; it also makes the flow open at the code step.
    userStore->setHasVerifiedPhoneNumber(true);
    ASSERT_TRUE(loadFlow());
    // No settle() follows, so the effects checked below must be in place when click() returns.
    ASSERT_TRUE(harness.click("sign-in-close-button"));
    EXPECT_EQ(signInRequests, QList<bool>{false});
    EXPECT_FALSE(userStore->hasVerifiedPhoneNumber());
    EXPECT_EQ(cancelNotices, 1);
    // Nobody is signed in, so closing neither makes the user a guest nor signs out, unlike in the
    // next test.
    EXPECT_FALSE(userStore->isGuestUser());
    EXPECT_EQ(identity->signOutCount, 0);
}

TEST_F(SignInFlowTest, ClosingWhileSignedInMakesTheUserAGuestAndSignsOut)
{
    identity->setCurrentUser(userRecord("uid-1", "Ada Lovelace", "ada@example.org"));
    runUntilIdle();
    // The arriving user may have caused requests of its own; the list must hold just what the
    // close button sends.
    signInRequests.clear();
    ASSERT_TRUE(loadFlow());
    ASSERT_TRUE(shows("sign-in-phone-view"));
    ASSERT_TRUE(harness.click("sign-in-close-button"));
    EXPECT_TRUE(userStore->isGuestUser());
    EXPECT_EQ(identity->signOutCount, 1);
    EXPECT_FALSE(userStore->user());
    EXPECT_EQ(signInRequests, QList<bool>{false});
    EXPECT_EQ(cancelNotices, 1);
}

TEST_F(SignInFlowTest, CodeEntryFocusesAtOnceAndTheReEnterLinkGoesBack)
{
    userStore->setHasVerifiedPhoneNumber(true);
    state->setPhoneNumber("0412 345 678");
    ASSERT_TRUE(loadFlow());
    // Checked without advancing the clock: the code field does not have the phone field's 300 ms
    // wait.
    EXPECT_TRUE(harness.property("sign-in-verification-code-view", "codeIsResponder").toBool());
    ASSERT_TRUE(harness.click("re-enter-mobile-link"));
    settle();
    EXPECT_TRUE(shows("sign-in-phone-view"));
    EXPECT_EQ(state->phoneNumber(), "0412 345 678");
    // Going back a step posts the cancel notice as well, although the flow stays open.
    EXPECT_EQ(cancelNotices, 1);
}

// A screen reader on each step reads its words in the order they stand, each text by its name, every
// field as editable text named by its label, and no group of controls without a name.
TEST_F(SignInFlowTest, AScreenReaderReadsEachStepWhole)
{
    ASSERT_TRUE(loadFlow());
    type("phone-number-field-input", "0412 345 678");
    // Looks for each expected name from just past the last one found, so other nodes may stand
    // between but the order must hold. With the names A, X, B the list {A, B} passes; {B, A}
    // fails, because B moves the start to 3 and A is not found from there. A missing name is
    // reported and skipped, and the search goes on from the same place.
    const auto readsInOrder = [&](const QStringList& expected) {
        const QList<ReadNode> nodes = readOut(harness.window());
        QStringList names;
        for (const ReadNode& node : nodes) {
            names << node.name;
            const bool group = node.role == QAccessible::Grouping || node.role == QAccessible::Pane ||
                               node.role == QAccessible::Client || node.role == QAccessible::Section;
            const auto* item = qobject_cast<const QQuickItem*>(node.object);
            // Applies to each node in the window, not just the expected ones, so an added group of
            // controls needs a name even if no list mentions it.
            EXPECT_FALSE(group && node.holdsControls && node.name.isEmpty())
                << "a nameless group of controls in "
                << (item && item->parentItem() ? item->parentItem()->objectName() : QString()).toStdString();
        }
        qsizetype from = 0;
        for (const QString& name : expected) {
            const qsizetype at = names.indexOf(name, from);
            EXPECT_GE(at, from) << name.toStdString() << " after "
                                << names.mid(0, from).join(" | ").toStdString() << " in "
                                << names.join(" | ").toStdString();
            if (at < 0)
                continue;
            // An expected node that is no field, button, link or heading and holds no controls has
            // to be plain text.
            if (!nodes[at].holdsControls && nodes[at].role != QAccessible::EditableText &&
                nodes[at].role != QAccessible::Button && nodes[at].role != QAccessible::Link &&
                nodes[at].role != QAccessible::Heading) {
                EXPECT_EQ(nodes[at].role, QAccessible::StaticText) << name.toStdString();
            }
            from = at + 1;
        }
    };
    // A step's title is its heading.
    const auto roleOf = [&](const QString& name) {
        // The tree is read afresh on each call, since the step may have changed. The first node
        // with the name decides, and a name not found gives NoRole, which fails the comparison
        // with Heading.
        const QList<ReadNode> nodes = readOut(harness.window());
        const auto at =
            std::find_if(nodes.cbegin(), nodes.cend(), [&](const ReadNode& n) { return n.name == name; });
        return at == nodes.cend() ? QAccessible::NoRole : at->role;
    };
    readsInOrder({"Cancel", "Sign in with mobile", harness.text("sign-in-phone-prompt"), "+61",
                  "Mobile number", "CONTINUE"});
    EXPECT_EQ(roleOf("Sign in with mobile"), QAccessible::Heading);

    ASSERT_TRUE(harness.click("continue-button"));
    settle();
    ASSERT_TRUE(shows("sign-in-verification-code-view"));
    readsInOrder({"Cancel", "Enter the code we sent to +61412345678", "Enter the code", "Verification code",
                  "VERIFY CODE", "Didn't get a code?", "Re-enter mobile number"});
    QAccessibleInterface* field =
        QAccessible::queryAccessibleInterface(harness.find("verification-code-field-input"));
    ASSERT_TRUE(field && field->editableTextInterface());
    EXPECT_EQ(field->text(QAccessible::Name), "Verification code");
    // The text goes in through the accessibility interface, the way an assistive tool enters it,
    // and must still reach the view state. Replacing the range 0 to 0 of the empty field inserts
    // the digits.
    field->editableTextInterface()->replaceText(0, 0, "123456");
    settle();
    EXPECT_EQ(state->verificationCode(), "123456");

    identity->signInUser = userRecord("uid-9");
    ASSERT_TRUE(harness.click("verify-code-button"));
    settle();
    ASSERT_TRUE(shows("sign-up-view"));
    readsInOrder({"Cancel", "Create an account", "Full name", "Email", "CREATE ACCOUNT"});
    EXPECT_EQ(roleOf("Create an account"), QAccessible::Heading);
}

// A wrong code, then the re-enter link: the next code is typed into an empty field, and the field
// takes no more than the code's six digits.
TEST_F(SignInFlowTest, ReEnteringTheNumberAfterAWrongCodeStartsTheCodeAfresh)
{
    ASSERT_TRUE(loadFlow());
    type("phone-number-field-input", "0412345678");
    ASSERT_TRUE(harness.click("continue-button"));
    settle();
    ASSERT_TRUE(shows("sign-in-verification-code-view"));
    // Seven digits with a 9 at the end show which ones are kept: the first six give 000000, while
    // the last six would give 000009.
    type("verification-code-field-input", "0000009");
    // Drawing lays the buttons out before the tap.
    harness.saveScreenshot("sign-in-code-six-digits");
    EXPECT_EQ(state->verificationCode(), "000000") << "six digits at most";
    EXPECT_EQ(harness.text("verification-code-field-input"), "000000");

    identity->signInError = backend::ScriptedIdentityService::authError(17044, "invalid code");
    ASSERT_TRUE(harness.click("verify-code-button"));
    settle();
    // The code was sent and refused, so the step stays because of the service's answer and not
    // because the button did nothing.
    ASSERT_EQ(identity->signIns.size(), 1);
    ASSERT_TRUE(shows("sign-in-verification-code-view"));

    ASSERT_TRUE(harness.click("re-enter-mobile-link"));
    settle();
    ASSERT_TRUE(shows("sign-in-phone-view"));
    // The code has to be cleared on the way back. With six old digits left in the field, its limit
    // would leave no room for the next code.
    EXPECT_EQ(state->verificationCode(), "");
    harness.saveScreenshot("sign-in-phone-re-entry");
    ASSERT_TRUE(harness.click("continue-button"));
    settle();
    ASSERT_TRUE(shows("sign-in-verification-code-view"));
    // The field is checked apart from the state, since an emptied state would not help if the
    // field still showed the old digits.
    EXPECT_EQ(harness.text("verification-code-field-input"), "");
    EXPECT_FALSE(enabled("verify-code-button"));
    harness.saveScreenshot("sign-in-code-after-re-enter");
    type("verification-code-field-input", "123456");
    EXPECT_EQ(state->verificationCode(), "123456");
}

} // namespace
} // namespace shelltest
