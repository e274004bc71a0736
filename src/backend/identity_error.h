#pragma once

#include <QString>

namespace backend {

// The identity provider's own failures.
enum class FirebaseError { verificationIdUnavailable, noCurrentUser, nilToken };

QString debugDescription(FirebaseError error);

} // namespace backend
