/*
 * Runs the sign-up form: it is prefilled from the current user, and its texts are trimmed, checked
 * and reduced to one flag that says whether the user can continue. Each check listens to the
 * trimmed text, and both results meet the consent box in that flag. Sending the profile and
 * logging out go straight to the session store, whose progress flag comes back through the main
 * scheduler.
 */
#include "shell/sign_up_view_state.h"

#include "backend/user_store.h"
#include "rx/combine_latest.h"
#include "rx/scheduler.h"

#include <QRegularExpression>

namespace shell {

SignUpViewState::SignUpViewState(backend::UserStore& userStore, QObject* parent)
    : QObject(parent)
    , m_userStore(userStore)
{
    // There may be no user, or a user without one of the fields; that text then starts empty,
    // which neither pattern accepts.
    const auto& user = userStore.user();
    setDisplayName(user && user->displayName ? *user->displayName : QString());
    setEmail(user && user->email ? *user->email : QString());

    displayNamePublisher()
        .map(&SignUpViewState::trimmed)
        .assign(this, &SignUpViewState::setFormattedDisplayName)
        .storeIn(m_cancellables);
    emailPublisher()
        .map(&SignUpViewState::trimmed)
        .assign(this, &SignUpViewState::setFormattedEmail)
        .storeIn(m_cancellables);
    formattedDisplayNamePublisher()
        .map(&SignUpViewState::isValidDisplayName)
        .assign(this, &SignUpViewState::setIsDisplayNameValid)
        .storeIn(m_cancellables);
    formattedEmailPublisher()
        .map(&SignUpViewState::isValidEmail)
        .assign(this, &SignUpViewState::setIsEmailValid)
        .storeIn(m_cancellables);
    // Consent weighs as much as the two checks: a valid name and e-mail address without it still
    // give false.
    rx::combineLatest(isDisplayNameValidPublisher(), isEmailValidPublisher(), marketingConsentPublisher(),
                      [](bool name, bool email, bool consent) { return name && email && consent; })
        .assign(this, &SignUpViewState::setCanContinue)
        .storeIn(m_cancellables);
    userStore.isUpdatingProfilePublisher()
        .receiveOn(rx::Scheduler::main())
        .assign(this, &SignUpViewState::setIsUpdatingProfile)
        .storeIn(m_cancellables);
}

// Takes the texts from the caller rather than from the form's own properties, so trimming and
// heeding canContinue are the caller's part.
void SignUpViewState::updateUserProfile(const QString& displayName, const QString& email)
{
    m_userStore.updateUserProfile(displayName, email);
}

void SignUpViewState::logout()
{
    m_userStore.requiresSignInPublisher().send(false);
    // Guest first, then the identity service's sign-out, then no user.
    m_userStore.signOut();
}

QString SignUpViewState::trimmed(const QString& text)
{
    return text.trimmed();
}

namespace {

// The whole text must match, from its first to its last code unit.
bool matchesWhole(const QRegularExpression& pattern, const QString& text)
{
    // hasMatch by itself accepts a match anywhere in the text; the callers' anchoredPattern is
    // what ties it to both ends.
    return pattern.match(text).hasMatch();
}

} // namespace

bool SignUpViewState::isValidDisplayName(const QString& name)
{
    // \s as the platform's patterns read it: any Unicode white space.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("^^[a-zA-Z-]+(\\s[a-zA-Z-]+)+$$")),
        QRegularExpression::UseUnicodePropertiesOption);
    // "ab c-d" passes; "ab" fails for want of a second word, and two spaces in a row fail because
    // a gap is a single character.
    return matchesWhole(pattern, name);
}

bool SignUpViewState::isValidEmail(const QString& email)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("^^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\\.[a-zA-Z0-9-.]+$$")));
    return matchesWhole(pattern, email);
}

} // namespace shell
