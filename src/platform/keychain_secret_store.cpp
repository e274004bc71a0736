#include "platform/keychain_secret_store.h"

#include "platform/console.h"

#include <QFileInfo>
#include <QObject>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace platform {

namespace {

// The one entry of the service that holds every secret of the app.
const QString kEntry = QStringLiteral("secrets");

// The secret service is reached over the session bus; without one, every job would only fail (or
// have the bus library start a bus of its own).
bool hasSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, Secrets secrets)
    : SecretStore(std::move(secrets))
    , m_service(std::move(service))
    , m_context(std::make_unique<QObject>())
{
}

KeychainSecretStore::~KeychainSecretStore() = default;

void KeychainSecretStore::open(const QString& service, Opened opened)
{
    if (!hasSessionBus()) {
        QTimer::singleShot(0, [opened] { opened(nullptr, QStringLiteral("no session bus")); });
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(kEntry);
    QObject::connect(job, &QKeychain::Job::finished, job, [service, opened](QKeychain::Job* finished) {
        const QKeychain::Error error = finished->error();
        if (error == QKeychain::EntryNotFound) {
            opened(std::unique_ptr<KeychainSecretStore>(new KeychainSecretStore(service, {})), {});
        } else if (error == QKeychain::NoError) {
            const QByteArray text = static_cast<QKeychain::ReadPasswordJob*>(finished)->textData().toUtf8();
            const auto secrets = decoded(text);
            // The next save replaces the entry: say what it held.
            if (!secrets)
                Console::print(QStringLiteral("Secrets: the secret service's entry could not be read; the "
                                              "secrets it held are lost (a signed-in user is signed out)"));
            opened(std::unique_ptr<KeychainSecretStore>(
                       new KeychainSecretStore(service, secrets.value_or(Secrets()))),
                   {});
        } else {
            opened(nullptr, finished->errorString().isEmpty()
                                ? QStringLiteral("error ") + QString::number(error)
                                : finished->errorString());
        }
    });
    job->start();
}

QString KeychainSecretStore::location() const
{
    return QStringLiteral("the desktop's secret service (") + m_service + QLatin1Char(')');
}

void KeychainSecretStore::save(const Secrets& secrets, Saved saved)
{
    // Even an empty set is written, not deleted: deleting an absent entry succeeds where writing fails
    // (a keyring that cannot store), so only a write tells whether the service keeps anything.
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setTextData(QString::fromUtf8(encoded(secrets)));
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(kEntry);
    QObject::connect(job, &QKeychain::Job::finished, m_context.get(), [saved](QKeychain::Job* done) {
        QString failure;
        if (done->error() != QKeychain::NoError) {
            failure = done->errorString().isEmpty()
                          ? QStringLiteral("error ") + QString::number(done->error())
                          : done->errorString();
            Console::print(QStringLiteral("Secrets: the secret service did not save them:"), failure);
        }
        if (saved)
            saved(failure);
    });
    // QtKeychain runs its jobs one at a time, in the order they start.
    job->start();
}

} // namespace platform
