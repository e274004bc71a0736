#pragma once

#include "platform/secret_store.h"

namespace platform {

class Clock;

// Secrets in a JSON file readable and writable only by the user (mode 0600, in a folder made 0700),
// for machines without a secret service. A file found with a wider mode is narrowed when it is opened;
// a damaged one (or a folder in its place) counts as no secrets, is said on the console and is moved
// aside for support. The file goes when the last secret does.
class FileSecretStore final : public SecretStore {
public:
    // `clock` dates the copy of a damaged file kept aside.
    FileSecretStore(QString path, const Clock& clock);

    const QString& path() const { return m_path; }
    QString location() const override;

protected:
    void save(const Secrets& secrets, Saved saved) override;

private:
    static Secrets load(const QString& path, const Clock& clock);

    QString m_path;
};

} // namespace platform
