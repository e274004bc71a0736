#pragma once

#include "backend/backend_error.h"
#include "backend/current_user_state.h"
#include "rx/publisher.h"

#include <QString>

#include <optional>

namespace backend {

// The current user, their identity token and their profile.
class UserDataSource {
public:
    virtual ~UserDataSource() = default;
    // Empty until the service first reports; then always a state.
    virtual rx::Publisher<std::optional<CurrentUserState>> currentUserStatePublisher() const = 0;
    virtual rx::Publisher<QString, BackendError> getToken(bool forceRefresh) = 0;
    virtual rx::Publisher<bool, BackendError> updateUserProfile(const QString& displayName,
                                                                const QString& email) = 0;
};

} // namespace backend
