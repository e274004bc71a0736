/*
 * Checks the state behind the sign-up form: the rules for name and e-mail, the gate on continuing,
 * and what sending the profile or logging out does to the user store and the identity fake. The
 * two parameterised suites call static checks on trimmed text and need no session. The others
 * first give the identity fake a user and settle the session, then build the state, which reads
 * its starting values from the store.
 */
#include "shell/sign_up_view_state.h"
#include "shell_fixture.h"

#include "backend/identity_service_error.h"

namespace shelltest {
namespace {

using shell::SignUpViewState;

class SignUpViewStateTest : public ShellTest {};

struct TextCase {
    const char* text;
    bool valid;
};

class DisplayNameTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DisplayNameTest, NamesAreTwoOrMoreWordsOfAsciiLettersAndHyphens)
{
    // Text is trimmed before the check, so the case with outer blanks and a line break passes,
    // while two blanks between the words still fail.
    const QString name = SignUpViewState::trimmed(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(SignUpViewState::isValidDisplayName(name), GetParam().valid) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Names, DisplayNameTest,
                         ::testing::Values(TextCase{"Ada Lovelace", true},
                                           TextCase{"mary-jane van-dyke smith", true},
                                           TextCase{"Jean Paul Sartre", true},
                                           TextCase{"  Ada Lovelace \n", true}, TextCase{"Ada", false},
                                           TextCase{"Ada  Lovelace", false}, TextCase{"Ada O'Brien", false},
                                           TextCase{"Zoë Smith", false}, TextCase{"Ada Lovelace2", false},
                                           TextCase{"", false},
                                           // e followed by a combining accent: two code units, one character
                                           TextCase{"Ada Lovelace\xcc\x81", false}));

class EmailTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(EmailTest, AddressesFollowTheAppsPattern)
{
    const QString email = SignUpViewState::trimmed(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(SignUpViewState::isValidEmail(email), GetParam().valid) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, EmailTest,
    ::testing::Values(TextCase{"ada.l+news99@my-mail.example.co", true}, TextCase{" ada@example.org ", true},
                      TextCase{"ada@example", false}, TextCase{"ada lovelace@example.org", false},
                      TextCase{"@example.org", false}, TextCase{"ada@@example.org", false},
                      TextCase{"ada@b@example.org", false}, TextCase{"", false}));

TEST_F(SignUpViewStateTest, PrefillsFromTheUserAndGatesOnTheConsentBox)
{
    identity->setCurrentUser(userRecord("uid-1", "Ada Lovelace", "ada@example.org"));
    settleSession();

    SignUpViewState state(*userStore);
    EXPECT_EQ(state.displayName(), "Ada Lovelace");
    EXPECT_EQ(state.email(), "ada@example.org");
    EXPECT_TRUE(state.isDisplayNameValid());
    EXPECT_TRUE(state.isEmailValid());
    EXPECT_FALSE(state.canContinue()) << "the consent box is not ticked";

    state.setMarketingConsent(true);
    EXPECT_TRUE(state.canContinue());
    state.setMarketingConsent(false);
    EXPECT_FALSE(state.canContinue());
}

TEST_F(SignUpViewStateTest, AnEmptyProfileShowsBothFieldsInvalid)
{
    identity->setCurrentUser(userRecord("uid-1"));
    settleSession();

    SignUpViewState state(*userStore);
    EXPECT_FALSE(state.isDisplayNameValid());
    EXPECT_FALSE(state.isEmailValid());
    state.setMarketingConsent(true);
    state.setDisplayName(" Ada Lovelace ");
    EXPECT_EQ(state.formattedDisplayName(), "Ada Lovelace");
    // Consent and a good name are not enough; the e-mail is still empty.
    EXPECT_FALSE(state.canContinue());
    state.setEmail("ada@example.org");
    EXPECT_TRUE(state.canContinue());
}

TEST_F(SignUpViewStateTest, MirrorsTheProfileChangeOneTurnLate)
{
    identity->setCurrentUser(userRecord("uid-1"));
    settleSession();
    SignUpViewState state(*userStore);
    // Uses up whatever building the state has queued, so the single turn below counts only for the
    // profile change.
    runUntilIdle();

    state.updateUserProfile("Ada Lovelace", "ada@example.org");
    EXPECT_TRUE(userStore->isUpdatingProfile());
    EXPECT_FALSE(state.isUpdatingProfile());
    // One turn and no more: running until idle would also finish the request, and the flag would
    // be false again, as the end of the test shows.
    scheduler.runOneTurn();
    EXPECT_TRUE(state.isUpdatingProfile());

    runUntilIdle();
    EXPECT_FALSE(state.isUpdatingProfile());
    EXPECT_EQ(identity->displayNames, QList<QString>{"Ada Lovelace"});
    EXPECT_EQ(identity->emails, QList<QString>{"ada@example.org"});
    ASSERT_TRUE(userStore->user());
    EXPECT_TRUE(userStore->user()->hasDetails());
}

TEST_F(SignUpViewStateTest, LogoutWithdrawsSignInAndLeavesAGuestSignedOut)
{
    identity->setCurrentUser(userRecord("uid-1"));
    settleSession();
    SignUpViewState state(*userStore);
    QList<bool> requests;
    // Subscribed before the logout, so the list catches the value it sends.
    auto subscription =
        userStore->requiresSignInPublisher().publisher().sink([&](bool value) { requests.append(value); });

    state.logout();

    // No turn is run after logout, so all of this must have happened by the time it returns: one
    // false sent, the guest flag set and saved in the defaults, one sign-out, and no user left.
    EXPECT_EQ(requests, QList<bool>{false});
    EXPECT_TRUE(userStore->isGuestUser());
    EXPECT_TRUE(defaults.boolean(QLatin1String(backend::UserStore::guestUserKey)));
    EXPECT_EQ(identity->signOutCount, 1);
    EXPECT_FALSE(userStore->user());
    EXPECT_FALSE(userStore->isSignedIn());
    EXPECT_FALSE(userStore->hasVerifiedPhoneNumber());
}

} // namespace
} // namespace shelltest
