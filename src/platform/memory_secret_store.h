#pragma once

#include "platform/secret_store.h"

#include <utility>

namespace platform {

// Secrets that live only as long as the object: for tests.
class MemorySecretStore final : public SecretStore {
public:
    explicit MemorySecretStore(Secrets secrets = {})
        : SecretStore(std::move(secrets))
    {
    }

    QString location() const override { return QStringLiteral("memory"); }

protected:
    void save(const Secrets&, Saved saved) override
    {
        if (saved)
            saved(QString());
    }
};

} // namespace platform
