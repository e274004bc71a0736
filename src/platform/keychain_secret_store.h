#pragma once

#include "platform/secret_store.h"

#include <QString>

#include <chrono>
#include <memory>

class QEventLoop;
class QObject;

namespace platform {

// Secrets in the desktop's secret service through QtKeychain, all in one entry of the service (which
// holds an empty set rather than going once the last secret does). Its jobs answer on later turns of
// the loop: the entry is read once when the store opens, with a bounded wait, and saves run in the
// background, in order.
class KeychainSecretStore final : public SecretStore {
public:
    // The store over the service's entry, or nullptr when there is no session bus, or the secret
    // service fails or does not answer within `wait` (the loop turns meanwhile); then `why` says which.
    static std::unique_ptr<KeychainSecretStore> open(const QString& service, std::chrono::milliseconds wait,
                                                     QString* why = nullptr);
    ~KeychainSecretStore() override;

    QString location() const override;
    // Turns the loop until the saves started so far are done, at most `wait` (before the app quits).
    void finishSaving(std::chrono::milliseconds wait);

protected:
    void save(const Secrets& secrets, Saved saved) override;

private:
    KeychainSecretStore(QString service, Secrets secrets);

    QString m_service;
    // Receives the jobs' answers while this store lives.
    std::unique_ptr<QObject> m_context;
    int m_saving = 0;
    QEventLoop* m_waiting = nullptr;
};

} // namespace platform
