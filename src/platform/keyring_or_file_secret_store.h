#pragma once

#include "platform/secret_store.h"
#include "rx/cancellable.h"

#include <QList>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace rx {
class Scheduler;
}

namespace platform {

class Clock;
class FileSecretStore;

// The app's secrets: in the desktop's keyring once it has answered and kept them, until then (or for
// good, without one that keeps them) in a file readable only by the user. Nothing waits on the
// keyring: it is asked when a secret is first needed or changed, and meanwhile the file serves. A
// keyring that answers after the wait is still taken. A secret leaves one of the two only once the
// other has it: the file goes once the keyring has kept the whole set, and a set the keyring has not
// kept (it failed, or the app quits first) goes to the file, whose secrets the next start takes in as
// the newer ones.
class KeyringOrFileSecretStore final : public SecretStore {
public:
    // Hands over the keyring as read (its secrets), or nullptr and why there is none; on any later
    // turn, or never.
    using KeyringOpened = std::function<void(std::unique_ptr<SecretStore> keyring, const QString& why)>;
    using KeyringOpener = std::function<void(KeyringOpened opened)>;

    // `wait`: how long readers wait for the keyring before the file serves them alone.
    KeyringOrFileSecretStore(const QString& filePath, KeyringOpener opener, rx::Scheduler& scheduler,
                             std::chrono::milliseconds wait, const Clock& clock);
    ~KeyringOrFileSecretStore() override;

    // Over the desktop's secret service (QtKeychain) under `service`.
    static std::unique_ptr<KeyringOrFileSecretStore>
    forDesktop(const QString& service, const QString& filePath, rx::Scheduler& scheduler,
               std::chrono::milliseconds wait, const Clock& clock);

    QString location() const override;
    void whenRead(Ready ready) override;
    void whenRead(Ready ready, std::chrono::milliseconds patience) override;
    bool hasReadAll() const override;

    // The app is about to quit: what the keyring has not yet said it kept goes to the file.
    void keepUnconfirmedInFile();

protected:
    void save(const Secrets& secrets, Saved saved) override;

private:
    enum class State {
        NotAsked,
        // The keyring was asked; readers wait.
        Asking,
        // The keyring did not answer in time; the file serves, and a late answer is still taken.
        Waited,
        // The keyring answered; a first save tells whether it keeps what it is given.
        Trying,
        InKeyring,
        // No keyring that keeps secrets: the file for good.
        InFile,
    };

    void ask();
    void answered(std::unique_ptr<SecretStore> keyring, const QString& why);
    void tried(const Secrets& tried, const QString& failure);
    void saveToKeyring(const Secrets& secrets, Saved saved);
    // Empty when the file now holds the set, else why not.
    QString saveToFile(const Secrets& secrets);
    void dropFile();
    void read();

    std::unique_ptr<FileSecretStore> m_file;
    KeyringOpener m_opener;
    rx::Scheduler& m_scheduler;
    std::chrono::milliseconds m_wait;
    State m_state = State::NotAsked;
    std::unique_ptr<SecretStore> m_keyring;
    rx::Cancellable m_waiting;
    bool m_read = false;
    QList<Ready> m_readers;
    // The set as last saved, and the keys changed in this run before the keyring answered: those keep
    // this run's value (or absence) over the keyring's.
    Secrets m_saved;
    QSet<QString> m_changed;
    // Saves the keyring has not answered yet.
    int m_unconfirmed = 0;
    // What the file holds, as far as this store wrote or read it.
    Secrets m_fileSet;
    // The keyring answered after the wait, whose console line said the file serves.
    bool m_late = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform
