#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace platform {

// Where the app keeps its secrets (the identity service's refresh token), apart from the user
// defaults. The secrets are read once, when the store opens; after that reads come from memory and
// writes are kept at once and saved behind the caller's back, so no caller waits on the keyring.
class SecretStore {
public:
    using Secrets = QHash<QString, QString>;

    virtual ~SecretStore();
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;

    std::optional<QString> secret(const QString& key) const;
    // Setting the value a key already has saves nothing.
    void setSecret(const QString& key, const QString& value);
    void removeSecret(const QString& key);

    // Where the secrets are kept, in words for the console.
    virtual QString location() const = 0;

    // The app's store: the installed one, else the desktop's secret service when it answers in time,
    // else a file readable only by the user in the app's data folder; the choice is written to the
    // console in one line. Under Qt's test mode it is a store in memory, so tests never reach the
    // desktop's keyring. The first call may wait a few seconds for the keyring: make it at start.
    static SecretStore& standard();
    // Installs a store (not owned; nullptr goes back to the app's own) and returns the previous one.
    static SecretStore* install(SecretStore* store);

protected:
    explicit SecretStore(Secrets secrets = {});
    // Saves the whole set after a change.
    virtual void save(const Secrets& secrets) = 0;

    // The set as stored text: a JSON object of texts.
    static QByteArray encoded(const Secrets& secrets);
    // Nothing for a text that is not such an object.
    static std::optional<Secrets> decoded(const QByteArray& text);

private:
    Secrets m_secrets;
};

} // namespace platform
