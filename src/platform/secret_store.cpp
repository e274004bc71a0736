#include "platform/secret_store.h"

#include "platform/console.h"
#include "platform/keyring_or_file_secret_store.h"
#include "platform/memory_secret_store.h"
#include "rx/scheduler.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <atomic>
#include <chrono>
#include <memory>

namespace platform {

namespace {

std::atomic<SecretStore*> g_installed{nullptr};

// A secret service that answers at all answers within this; a locked keyring asks its user later,
// and its answer is still taken then.
constexpr std::chrono::milliseconds kKeyringWait{5000};

std::unique_ptr<SecretStore> openAppStore()
{
    if (QStandardPaths::isTestModeEnabled())
        return std::make_unique<MemorySecretStore>();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    auto store = KeyringOrFileSecretStore::forDesktop(QCoreApplication::applicationName(),
                                                      folder + QStringLiteral("/Secrets.json"),
                                                      rx::Scheduler::main(), kKeyringWait);
    // A keyring save still under way when the app quits would otherwise be lost with the process.
    if (auto* app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, app,
                         [chosen = store.get()] { chosen->keepUnconfirmedInFile(); });
    }
    return store;
}

} // namespace

SecretStore::SecretStore(Secrets secrets)
    : m_secrets(std::move(secrets))
{
}

SecretStore::~SecretStore() = default;

std::optional<QString> SecretStore::secret(const QString& key) const
{
    const auto found = m_secrets.constFind(key);
    if (found == m_secrets.constEnd())
        return std::nullopt;
    return *found;
}

void SecretStore::setSecret(const QString& key, const QString& value, Kept kept)
{
    const auto found = m_secrets.constFind(key);
    if (found != m_secrets.constEnd() && *found == value && !kept)
        return;
    m_secrets.insert(key, value);
    save(m_secrets, kept ? Saved([kept](const QString& failure) { kept(failure.isEmpty()); }) : Saved());
}

void SecretStore::removeSecret(const QString& key)
{
    if (m_secrets.remove(key) > 0)
        save(m_secrets, {});
}

QByteArray SecretStore::encoded(const Secrets& secrets)
{
    QJsonObject object;
    for (auto it = secrets.constBegin(); it != secrets.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<SecretStore::Secrets> SecretStore::decoded(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        return std::nullopt;
    Secrets secrets;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.value().isString())
            secrets.insert(it.key(), it.value().toString());
    }
    return secrets;
}

SecretStore& SecretStore::standard()
{
    if (auto* installed = g_installed.load())
        return *installed;
    static const std::unique_ptr<SecretStore> appStore = openAppStore();
    return *appStore;
}

SecretStore* SecretStore::install(SecretStore* store)
{
    return g_installed.exchange(store);
}

} // namespace platform
