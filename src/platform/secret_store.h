#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Where the app keeps its secrets (the identity service's refresh token), apart from the user
// defaults. Reads come from memory and writes are kept at once and saved behind the caller's back, so
// no caller waits on the keyring. The desktop's keyring answers when it will: a reader that needs what
// it holds asks whenRead() first.
class SecretStore {
public:
    using Secrets = QHash<QString, QString>;
    // Told whether the store kept the set with a change in it.
    using Kept = std::function<void(bool kept)>;
    using Ready = std::function<void()>;

    virtual ~SecretStore();
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;

    std::optional<QString> secret(const QString& key) const;
    // Setting the value a key already has saves nothing, unless `kept` is given: then the set is saved
    // and `kept` told how that went (at once for a file, on a later turn of the loop for the keyring).
    void setSecret(const QString& key, const QString& value, Kept kept = {});
    void removeSecret(const QString& key);

    // Where the secrets are kept, in words for the console.
    virtual QString location() const = 0;

    // Calls `ready` once the store has read what it keeps, or has given up waiting for it: at once for
    // a store read when it was made, on a later turn for the desktop's keyring. Starts that read.
    virtual void whenRead(Ready ready) { ready(); }
    // The same, for a reader that waits no longer than `patience`: it is called at the read or once
    // `patience` has passed, whichever comes first, and finds hasReadAll() false in the second case.
    // Other readers keep the full wait.
    virtual void whenRead(Ready ready, std::chrono::milliseconds patience)
    {
        (void)patience;
        whenRead(std::move(ready));
    }
    // Whether every place that may hold the secrets has been read: false while the desktop's keyring
    // has not answered, when a secret missing here may still be there.
    virtual bool hasReadAll() const { return true; }

protected:
    // Told how a save went: empty when the set was kept, else why not.
    using Saved = std::function<void(const QString& failure)>;

    explicit SecretStore(Secrets secrets = {});
    // Saves the whole set after a change, then tells `saved` (which may be empty).
    virtual void save(const Secrets& secrets, Saved saved) = 0;

    // The set as stored text: a JSON object of texts.
    static QByteArray encoded(const Secrets& secrets);
    // Nothing for a text that is not such an object.
    static std::optional<Secrets> decoded(const QByteArray& text);

private:
    // Takes a keyring's secrets in beside the file's and saves through either.
    friend class KeyringOrFileSecretStore;

    Secrets m_secrets;
};

} // namespace platform
