#pragma once

#include "model/user.h"

#include <optional>

namespace backend {

// What the identity service last reported: a signed-in user, or nobody.
struct CurrentUserState {
    std::optional<model::User> user;

    friend bool operator==(const CurrentUserState&, const CurrentUserState&) = default;
};

} // namespace backend
