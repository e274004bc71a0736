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
// defaults. The secrets are read once, when the store opens; after that reads come from memory and
// writes are kept at once and saved behind the caller's back, so no caller waits on the keyring.
class SecretStore {
public:
    using Secrets = QHash<QString, QString>;
    // Told whether the store kept the set with a change in it.
    using Kept = std::function<void(bool kept)>;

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

    // Saves the whole set now and turns the loop until the store answers, at most `wait`: whether it
    // was kept, and if not, why.
    bool saveNow(std::chrono::milliseconds wait, QString* why = nullptr);

    // The app's store: the installed one, else the desktop's secret service when it answers in time
    // and keeps what it is given, else a file readable only by the user in the app's data folder; the
    // choice is written to the console in one line. Under Qt's test mode it is a store in memory, so
    // tests never reach the desktop's keyring. The first call may wait a few seconds for the keyring:
    // make it at start.
    static SecretStore& standard();
    // Installs a store (not owned; nullptr goes back to the app's own) and returns the previous one.
    static SecretStore* install(SecretStore* store);

    // Between a keyring (nullptr: none answered) and the secret file at `filePath`: the keyring only
    // once it keeps a test write of its secrets, with those of a file left by a run without it taken
    // in (the file's are newer) and the file removed once they are kept; else the file, which takes
    // in whatever the keyring could read that it lacks. `why` says why a keyring was passed over.
    static std::unique_ptr<SecretStore> choose(std::unique_ptr<SecretStore> keyring, const QString& filePath,
                                               std::chrono::milliseconds wait, QString* why = nullptr);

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
    Secrets m_secrets;
};

} // namespace platform
