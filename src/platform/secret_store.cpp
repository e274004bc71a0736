#include "platform/secret_store.h"

#include "platform/console.h"
#include "platform/file_secret_store.h"
#include "platform/keychain_secret_store.h"
#include "platform/memory_secret_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

namespace platform {

namespace {

std::atomic<SecretStore*> g_installed{nullptr};

// A secret service that answers at all answers within this; a locked keyring asks its user later.
constexpr std::chrono::milliseconds kKeyringWait{5000};

std::unique_ptr<SecretStore> openAppStore()
{
    if (QStandardPaths::isTestModeEnabled())
        return std::make_unique<MemorySecretStore>();
    QString why;
    auto keychain = KeychainSecretStore::open(QCoreApplication::applicationName(), kKeyringWait, &why);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    auto store = SecretStore::choose(std::move(keychain), folder + QStringLiteral("/Secrets.json"),
                                     kKeyringWait, &why);
    if (auto* chosen = dynamic_cast<KeychainSecretStore*>(store.get())) {
        Console::print(QStringLiteral("Secrets:"), chosen->location());
        // Saves still running when the app quits are given a moment to finish.
        if (auto* app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, app,
                             [chosen] { chosen->finishSaving(kKeyringWait); });
        }
        return store;
    }
    Console::print(QStringLiteral("Secrets: no secret service (") + why + QStringLiteral("); kept in"),
                   store->location());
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

bool SecretStore::saveNow(std::chrono::milliseconds wait, QString* why)
{
    // Shared with the answer, which may come after the wait is over.
    struct Outcome {
        std::optional<QString> failure;
        QEventLoop* loop = nullptr;
    };
    auto outcome = std::make_shared<Outcome>();
    save(m_secrets, [outcome](const QString& failure) {
        outcome->failure = failure;
        if (outcome->loop)
            outcome->loop->quit();
    });
    if (!outcome->failure) {
        QEventLoop loop;
        outcome->loop = &loop;
        QTimer::singleShot(int(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, 24 * 3600 * 1000)),
                           &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        outcome->loop = nullptr;
    }
    const QString failure = outcome->failure.value_or(QStringLiteral("no answer in ") +
                                                      QString::number(wait.count()) + QStringLiteral(" ms"));
    if (why)
        *why = failure;
    return failure.isEmpty();
}

std::unique_ptr<SecretStore> SecretStore::choose(std::unique_ptr<SecretStore> keyring,
                                                 const QString& filePath, std::chrono::milliseconds wait,
                                                 QString* why)
{
    auto file = std::make_unique<FileSecretStore>(filePath);
    if (!keyring)
        return file;
    // A file beside a keyring was written by a run that had none: its secrets are the newer ones.
    for (auto it = file->m_secrets.constBegin(); it != file->m_secrets.constEnd(); ++it)
        keyring->m_secrets.insert(it.key(), it.value());
    QString failure;
    if (keyring->saveNow(wait, &failure)) {
        if (QFile::exists(filePath) && !QFile::remove(filePath))
            Console::print(QStringLiteral("Secrets: could not remove"), filePath);
        return keyring;
    }
    if (why)
        *why = QStringLiteral("the secret service does not keep them: ") + failure;
    bool added = false;
    for (auto it = keyring->m_secrets.constBegin(); it != keyring->m_secrets.constEnd(); ++it) {
        if (!file->m_secrets.contains(it.key())) {
            file->m_secrets.insert(it.key(), it.value());
            added = true;
        }
    }
    if (added)
        file->saveNow(wait);
    return file;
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
