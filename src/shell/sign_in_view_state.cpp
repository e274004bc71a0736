/*
 * Derives the sign-in form's checks from what is typed and mirrors the session store's flags into
 * properties. The typed number is normalised first, and the validity check listens to that result;
 * the code has a single check of its own. The store's flags arrive through subscriptions that drop
 * repeated values. One set holds all the subscriptions, and the destructor cancels it before it
 * deletes the sign-up state.
 */
#include "shell/sign_in_view_state.h"

#include "backend/user_store.h"
#include "kit/lumra_constants.h"
#include "kit/phone_number_formatter.h"
#include "shell/sign_up_view_state.h"

#include <QRegularExpression>

namespace shell {

SignInViewState::SignInViewState(backend::UserStore& userStore, QObject* parent)
    : QObject(parent)
    , m_userStore(userStore)
{
    phoneNumberPublisher()
        .map([](const QString& typed) { return normalisedPhoneNumber(typed); })
        .assign(this, &SignInViewState::setFormattedPhoneNumber)
        .storeIn(m_cancellables);
    // Checks the normalised number, not the typed one: "0412 345 678" becomes "+61412345678" and
    // passes.
    formattedPhoneNumberPublisher()
        .map([](const QString& formatted) { return isValidPhoneNumber(formatted); })
        .assign(this, &SignInViewState::setIsPhoneNumberValid)
        .storeIn(m_cancellables);
    verificationCodePublisher()
        .map([](const QString& code) { return isValidVerificationCode(code); })
        .assign(this, &SignInViewState::setHasValidVerificationCode)
        .storeIn(m_cancellables);
    userStore.isVerifyingPhoneNumberPublisher()
        .removeDuplicates()
        .assign(this, &SignInViewState::setIsVerifyingPhoneNumber)
        .storeIn(m_cancellables);
    userStore.hasVerifiedPhoneNumberPublisher()
        .removeDuplicates()
        .assign(this, &SignInViewState::setHasVerifiedPhoneNumber)
        .storeIn(m_cancellables);
    userStore.isSigningInPublisher()
        .removeDuplicates()
        .assign(this, &SignInViewState::setIsSigningIn)
        .storeIn(m_cancellables);
    userStore.isSignedInPublisher()
        .removeDuplicates()
        .assign(this, &SignInViewState::setIsSignedIn)
        .storeIn(m_cancellables);
    // Inverted, because the store tells whether the details are present and the property whether
    // they are still to be asked for.
    userStore.hasRequiredUserDetailsPublisher()
        .map([](bool hasDetails) { return !hasDetails; })
        .removeDuplicates()
        .assign(this, &SignInViewState::setRequiresSignUp)
        .storeIn(m_cancellables);
}

SignInViewState::~SignInViewState()
{
    // Cancelled first, so that no value from the store reaches the setters during the teardown.
    m_cancellables.cancelAll();
    // Left to QObject, the child would be deleted only after this class's members are gone.
    // Deleting null does nothing, which covers a child that was never made.
    delete m_signUpViewState.data();
}

SignUpViewState* SignInViewState::signUpViewState()
{
    // The QPointer turns null if the child is deleted elsewhere; the next read then makes a new
    // one.
    if (!m_signUpViewState)
        m_signUpViewState = new SignUpViewState(m_userStore, this);
    return m_signUpViewState;
}

QString SignInViewState::normalisedPhoneNumber(const QString& typed)
{
    return kit::PhoneNumberFormatter::formatAsAUPhoneNumber(typed);
}

bool SignInViewState::isValidPhoneNumber(const QString& formatted)
{
    // Listed numbers pass without being held to the pattern below.
    if (kit::LumraConstants::phoneNumbers().contains(formatted))
        return true;
    // The match must span the whole text: "$" alone would also stop before a final line break.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("^^(\\+61|0)(4|5)[0-9]{8}$$")));
    // "0412345678" matches as 0, 4 and eight digits; "+61212345678" fails at the 2 after the
    // prefix.
    return pattern.match(formatted).hasMatch();
}

} // namespace shell
