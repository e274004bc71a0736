/*
 * Checks the state behind phone-number sign-in. Typed text goes in through the setters and comes
 * back normalised with validity flags, while the session flags come from the fixture's userStore.
 * A test that needs a state builds its own on that store, so what the store holds beforehand is
 * its starting point and later changes reach it through the store. Tests that read the session
 * settle it first; those about typed text alone do not.
 */
#include "shell/sign_in_view_state.h"
#include "shell/sign_up_view_state.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using shell::SignInViewState;

class SignInViewStateTest : public ShellTest {};

TEST_F(SignInViewStateTest, NewStateHasTheNormalisedEmptyNumberAndNothingValid)
{
    settleSession();
    SignInViewState state(*userStore);
    EXPECT_EQ(state.formattedPhoneNumber(), "+61");
    EXPECT_FALSE(state.isPhoneNumberValid());
    EXPECT_FALSE(state.hasValidVerificationCode());
    EXPECT_TRUE(state.requiresSignUp()) << "nobody is signed in, so the store has no details";
    EXPECT_FALSE(state.isSignedIn());
}

// The normalised text is expected for refused numbers too, because the state returns it even when
// valid is false.
struct PhoneCase {
    const char* typed;
    const char* normalised;
    bool valid;
};

class PhoneNumberTest : public SignInViewStateTest, public ::testing::WithParamInterface<PhoneCase> {};

TEST_P(PhoneNumberTest, TypedNumbersAreNormalisedAndChecked)
{
    SignInViewState state(*userStore);
    state.setPhoneNumber(QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(state.formattedPhoneNumber(), QString::fromUtf8(GetParam().normalised));
    EXPECT_EQ(state.isPhoneNumberValid(), GetParam().valid);
}

// A leading 0 gives way to +61 and blanks and hyphens go, so 0512-345-678 becomes +61512345678.
// Other slips are kept: 61 without a plus gets a second 61 in front, a 0 after +61 stays, and the
// full-width digit in the eleventh case stays and makes the number invalid. After +61 the valid
// cases have nine digits starting with 4 or 5; 0312 345 678 is normalised but starts with 3.
INSTANTIATE_TEST_SUITE_P(Numbers, PhoneNumberTest,
                         ::testing::Values(PhoneCase{"0412 345 678", "+61412345678", true},
                                           PhoneCase{"+61 412 345 678", "+61412345678", true},
                                           PhoneCase{"+61 412-345-678", "+61412345678", true},
                                           PhoneCase{"412 345 678", "+61412345678", true},
                                           PhoneCase{"0512-345-678", "+61512345678", true},
                                           PhoneCase{"0312 345 678", "+61312345678", false},
                                           PhoneCase{"0412 345 67", "+6141234567", false},
                                           PhoneCase{"0412 345 6789", "+614123456789", false},
                                           PhoneCase{"61 412 345 678", "+6161412345678", false},
                                           PhoneCase{"+61 0412 345 678", "+610412345678", false},
                                           PhoneCase{"04１2 345 678", "+614１2345678", false},
                                           PhoneCase{"", "+61", false}));

TEST_F(SignInViewStateTest, TheWholeTextMustMatchEvenBeforeALineBreak)
{
    // In Perl-style patterns a $ also matches just before a final line break, so a check built on
    // it alone would accept the second text.
    EXPECT_TRUE(SignInViewState::isValidPhoneNumber("+61412345678"));
    EXPECT_FALSE(SignInViewState::isValidPhoneNumber("+61412345678\n"));
    EXPECT_FALSE(SignInViewState::isValidPhoneNumber("x+61412345678"));
}

TEST_F(SignInViewStateTest, AnyTypedCharacterMakesTheCodeSendable)
{
    SignInViewState state(*userStore);
    state.setVerificationCode("1");
    EXPECT_TRUE(state.hasValidVerificationCode());
    state.setVerificationCode("");
    EXPECT_FALSE(state.hasValidVerificationCode());
}

TEST_F(SignInViewStateTest, MirrorsTheSessionFlagsAndTellsWhenSignUpIsNeeded)
{
    settleSession();
    SignInViewState state(*userStore);

    userStore->setHasVerifiedPhoneNumber(true);
    EXPECT_TRUE(state.hasVerifiedPhoneNumber());

    identity->setCurrentUser(userRecord("uid-1"));
    runUntilIdle();
    EXPECT_TRUE(state.isSignedIn());
    EXPECT_TRUE(state.requiresSignUp()) << "a user without name or e-mail must sign up";

    identity->setCurrentUser(userRecord("uid-1", "Ada Lovelace", "ada@example.org"));
    runUntilIdle();
    EXPECT_FALSE(state.requiresSignUp());
}

TEST_F(SignInViewStateTest, AStoreThatAlreadyVerifiedTheNumberStartsOnCodeEntry)
{
    settleSession();
    // Set before the state exists, so the state must take the store's current value when it is
    // built and not wait for the next change.
    userStore->setHasVerifiedPhoneNumber(true);
    SignInViewState state(*userStore);
    EXPECT_TRUE(state.hasVerifiedPhoneNumber());
}

TEST_F(SignInViewStateTest, TheSignUpStateIsMadeOnceOnFirstRead)
{
    SignInViewState state(*userStore);
    auto* first = state.signUpViewState();
    EXPECT_EQ(state.signUpViewState(), first);
    EXPECT_EQ(&first->userStore(), userStore.get());
}

} // namespace
} // namespace shelltest
