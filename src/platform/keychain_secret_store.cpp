#include "platform/keychain_secret_store.h"

#include "platform/console.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QObject>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <algorithm>
#include <optional>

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

int clampedMs(std::chrono::milliseconds ms)
{
    return int(std::clamp<std::chrono::milliseconds::rep>(ms.count(), 0, 24 * 3600 * 1000));
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, Secrets secrets)
    : SecretStore(std::move(secrets))
    , m_service(std::move(service))
    , m_context(std::make_unique<QObject>())
{
}

KeychainSecretStore::~KeychainSecretStore() = default;

std::unique_ptr<KeychainSecretStore> KeychainSecretStore::open(const QString& service,
                                                               std::chrono::milliseconds wait, QString* why)
{
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::unique_ptr<KeychainSecretStore>();
    };
    if (!hasSessionBus())
        return fail(QStringLiteral("no session bus"));
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(kEntry);

    // Nothing until the job answers; a job that answers after the wait finds the loop gone.
    std::optional<QKeychain::Error> error;
    QByteArray text;
    QString errorText;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* finished) {
        error = finished->error();
        if (*error == QKeychain::NoError)
            text = static_cast<QKeychain::ReadPasswordJob*>(finished)->textData().toUtf8();
        errorText = finished->errorString();
        loop.quit();
    });
    QTimer::singleShot(clampedMs(wait), &loop, &QEventLoop::quit);
    job->start();
    if (!error)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (error == QKeychain::EntryNotFound)
        return std::unique_ptr<KeychainSecretStore>(new KeychainSecretStore(service, {}));
    if (error == QKeychain::NoError)
        return std::unique_ptr<KeychainSecretStore>(
            new KeychainSecretStore(service, decoded(text).value_or(Secrets())));
    if (!error)
        return fail(QStringLiteral("no answer in ") + QString::number(wait.count()) + QStringLiteral(" ms"));
    return fail(errorText);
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
    ++m_saving;
    QObject::connect(job, &QKeychain::Job::finished, m_context.get(), [this, saved](QKeychain::Job* done) {
        QString failure;
        if (done->error() != QKeychain::NoError) {
            failure = done->errorString().isEmpty()
                          ? QStringLiteral("error ") + QString::number(done->error())
                          : done->errorString();
            Console::print(QStringLiteral("Secrets: the secret service did not save them:"), failure);
        }
        if (--m_saving == 0 && m_waiting)
            m_waiting->quit();
        if (saved)
            saved(failure);
    });
    // QtKeychain runs its jobs one at a time, in the order they start.
    job->start();
}

void KeychainSecretStore::finishSaving(std::chrono::milliseconds wait)
{
    if (m_saving == 0 || m_waiting)
        return;
    QEventLoop loop;
    m_waiting = &loop;
    QTimer::singleShot(clampedMs(wait), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_waiting = nullptr;
}

} // namespace platform
