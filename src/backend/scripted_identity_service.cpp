/*
 * Plays an identity service from preset answers: a request is recorded at once, and its completion
 * is posted to the main loop through later. Changes of user made by setCurrentUser, signIn and
 * signOut also queue a round of listener calls. The shared m_alive flag ties queued work to the
 * object's life, which is what lets the closures capture this.
 */
#include "backend/scripted_identity_service.h"

#include "rx/scheduler.h"

namespace backend {

ScriptedIdentityService::ScriptedIdentityService() = default;

ScriptedIdentityService::~ScriptedIdentityService()
{
    *m_alive = false;
}

void ScriptedIdentityService::later(std::function<void()> work)
{
    // Work still queued when the service is destroyed is dropped, so its completion does not run.
    rx::Scheduler::main().post([alive = std::weak_ptr<bool>(m_alive), work = std::move(work)] {
        if (auto a = alive.lock(); a && *a)
            work();
    });
}

void ScriptedIdentityService::notifyListeners()
{
    later([this] {
        // The user is read when the turn runs, so two quick changes report the second user twice.
        // The copies keep the loop steady if a listener adds another or changes the user.
        const auto user = m_currentUser;
        const auto listeners = m_listeners;
        for (const auto& l : listeners)
            l(user);
    });
}

void ScriptedIdentityService::setCurrentUser(std::optional<Record> user)
{
    m_currentUser = std::move(user);
    notifyListeners();
}

void ScriptedIdentityService::addStateDidChangeListener(StateListener listener)
{
    m_listeners.append(listener);
    later([this, listener] { listener(m_currentUser); });
}

void ScriptedIdentityService::verifyPhoneNumber(const QString& phoneNumber, VerificationCompletion completion)
{
    verifiedNumbers.append(phoneNumber);
    appVerificationDisabledAtVerification.append(m_appVerificationDisabled);
    // The script is copied at the call, so later edits to it do not alter this answer; signIn
    // reads its script when the turn runs.
    later([script = verification, completion] { completion(script.verificationId, script.error); });
}

void ScriptedIdentityService::signIn(const QString& verificationId, const QString& verificationCode,
                                     ErrorCompletion completion)
{
    signIns.append({verificationId, verificationCode});
    later([this, completion] {
        if (!signInError && signInUser) {
            // The user is in place before the completion runs, and the listeners hear of it one
            // turn later.
            setCurrentUserSilently(signInUser);
            completion(std::nullopt);
            notifyListeners();
            return;
        }
        completion(signInError);
    });
}

void ScriptedIdentityService::getIDToken(bool forceRefresh, TokenCompletion completion)
{
    tokenRequests.append(forceRefresh);
    later([script = token, completion] { completion(script.token, script.error); });
}

void ScriptedIdentityService::updateDisplayName(const QString& displayName, ErrorCompletion completion)
{
    displayNames.append(displayName);
    later([this, displayName, completion] {
        if (!displayNameError && m_currentUser)
            m_currentUser->displayName = displayName;
        completion(displayNameError);
    });
}

void ScriptedIdentityService::updateEmail(const QString& email, ErrorCompletion completion)
{
    emails.append(email);
    later([this, email, completion] {
        if (!emailError && m_currentUser)
            m_currentUser->email = email;
        completion(emailError);
    });
}

std::optional<IdentityServiceError> ScriptedIdentityService::signOut()
{
    ++signOutCount;
    // A scripted error leaves the user signed in and the listeners uncalled, though the attempt is
    // counted.
    if (signOutError)
        return signOutError;
    setCurrentUser(std::nullopt);
    return std::nullopt;
}

} // namespace backend
