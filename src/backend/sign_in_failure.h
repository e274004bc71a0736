#pragma once

namespace backend {

// A session failure the user is told of. The session store publishes it; the shell shows the alert.
enum class SignInFailure {
    // The signed-in user's token could not be refreshed during the launch check.
    tokenRefreshFailed,
    // Changing the profile needs a recent sign-in: the user has to sign in again.
    recentSignInRequired,
};

} // namespace backend
