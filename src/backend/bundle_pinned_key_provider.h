#pragma once

#include "backend/public_key_hash_provider.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace backend {

// The pinned digests from a JSON resource {"keys": ["sha256/<base64>", ...]}, read on first use and
// kept. A file that cannot be read or has another shape stops the app.
class BundlePinnedKeyProvider final : public PublicKeyHashProvider {
public:
    // The resource "<bundle>/<bundleResourceName>.json"; bundle is a directory or a resource prefix.
    BundlePinnedKeyProvider(const QString& bundleResourceName,
                            const QString& bundle = QStringLiteral(":/lumra"));

    QStringList allowedKeys() override;
    const QString& bundleResourcePath() const { return m_bundleResourcePath; }

private:
    QStringList extractAllowedKeys() const;

    QString m_bundleResourcePath;
    std::optional<QStringList> m_allowedKeys;
};

} // namespace backend
