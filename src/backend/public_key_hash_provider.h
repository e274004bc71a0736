#pragma once

#include <QStringList>

namespace backend {

// The allowed public-key digests of a pinned server: base64 SHA-256 texts.
class PublicKeyHashProvider {
public:
    virtual ~PublicKeyHashProvider() = default;
    virtual QStringList allowedKeys() = 0;
};

} // namespace backend
