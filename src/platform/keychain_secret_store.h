#pragma once

#include "platform/secret_store.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace platform {

// Secrets in the desktop's secret service through QtKeychain, all in one entry of the service (which
// holds an empty set rather than going once the last secret does). Its jobs answer on later turns of
// the loop, when the service does: nothing here waits for them.
class KeychainSecretStore final : public SecretStore {
public:
    // The store over the service's entry as read, or nullptr and why not (no session bus, the service
    // failed).
    using Opened = std::function<void(std::unique_ptr<KeychainSecretStore> store, const QString& why)>;

    // Reads the service's entry and hands the store to `opened` on a later turn of the loop, or never,
    // when the service never answers.
    static void open(const QString& service, Opened opened);
    ~KeychainSecretStore() override;

    QString location() const override;

protected:
    void save(const Secrets& secrets, Saved saved) override;

private:
    KeychainSecretStore(QString service, Secrets secrets);

    QString m_service;
    // Receives the jobs' answers while this store lives.
    std::unique_ptr<QObject> m_context;
};

} // namespace platform
