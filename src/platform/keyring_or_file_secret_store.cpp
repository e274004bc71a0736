/*
 * Moves a set of secrets through a state machine, from a file to a keyring that ask() requests on
 * first use. The opener's answer goes to answered(), which merges both sets and makes a trial
 * save, and tried() then settles on the keyring or the file. save() picks the destination of a
 * change from m_state, while read() releases waiting readers at the answer or at the end of the
 * wait. m_secrets, m_fileSet and m_unconfirmed together decide when the file can be emptied.
 */
#include "platform/keyring_or_file_secret_store.h"

#include "platform/console.h"
#include "platform/file_secret_store.h"
#include "platform/keychain_secret_store.h"
#include "rx/scheduler.h"

#include <QFileInfo>

namespace platform {

KeyringOrFileSecretStore::KeyringOrFileSecretStore(const QString& filePath, KeyringOpener opener,
                                                   rx::Scheduler& scheduler, std::chrono::milliseconds wait,
                                                   const Clock& clock)
    : m_file(std::make_unique<FileSecretStore>(filePath, clock))
    , m_opener(std::move(opener))
    , m_scheduler(scheduler)
    , m_wait(wait)
{
    // All three sets start equal, so the first save() marks as changed only what really differs
    // from the file.
    m_fileSet = static_cast<SecretStore&>(*m_file).m_secrets;
    m_secrets = m_fileSet;
    m_saved = m_fileSet;
}

KeyringOrFileSecretStore::~KeyringOrFileSecretStore()
{
    *m_alive = false;
}

std::unique_ptr<KeyringOrFileSecretStore> KeyringOrFileSecretStore::forDesktop(const QString& service,
                                                                               const QString& filePath,
                                                                               rx::Scheduler& scheduler,
                                                                               std::chrono::milliseconds wait,
                                                                               const Clock& clock)
{
    // The opener runs later, from ask(), so it holds its own copy of the service name, and the
    // inner callback its own copy of `opened`.
    auto opener = [service](KeyringOpened opened) {
        KeychainSecretStore::open(service, [opened](std::unique_ptr<KeychainSecretStore> keyring,
                                                    const QString& why) { opened(std::move(keyring), why); });
    };
    return std::make_unique<KeyringOrFileSecretStore>(filePath, std::move(opener), scheduler, wait, clock);
}

QString KeyringOrFileSecretStore::location() const
{
    // During the trial save this is still the file, because that is where save() sends changes
    // until the keyring has kept something.
    return m_state == State::InKeyring ? m_keyring->location() : m_file->location();
}

void KeyringOrFileSecretStore::whenRead(Ready ready)
{
    ask();
    if (m_read)
        ready();
    else
        m_readers.append(std::move(ready));
}

void KeyringOrFileSecretStore::whenRead(Ready ready, std::chrono::milliseconds patience)
{
    ask();
    // The general wait ends no later than such a patience would: with a wait of 3000 ms and a
    // patience of 5000 ms the reader is served by 3000 ms, so a second timer adds nothing.
    if (m_read || patience >= m_wait) {
        whenRead(std::move(ready));
        return;
    }
    // Served once, by whichever comes first: the read or the end of the reader's patience.
    struct Pending {
        Ready ready;
        rx::Cancellable patience;
    };
    auto pending = std::make_shared<Pending>(Pending{std::move(ready), {}});
    // The timer holds the state weakly and the entry in m_readers owns it, so the two do not keep
    // each other alive.
    pending->patience = m_scheduler.postAfter(patience, [weak = std::weak_ptr(pending)] {
        if (const auto p = weak.lock(); p && p->ready)
            std::exchange(p->ready, {})();
    });
    m_readers.append([pending] {
        if (!pending->ready)
            return;
        pending->patience.cancel();
        // Emptying `ready` before the call marks the reader as served, so the other path finds
        // nothing to run.
        std::exchange(pending->ready, {})();
    });
}

bool KeyringOrFileSecretStore::hasReadAll() const
{
    // Waited is left out although readers have been released by then: a late keyring can still add
    // secrets.
    return m_state == State::Trying || m_state == State::InKeyring || m_state == State::InFile;
}

void KeyringOrFileSecretStore::read()
{
    m_read = true;
    // The list is taken out first, so a reader that calls whenRead() again does not alter the list
    // being walked; with m_read set it is served at once. A second read(), after a late answer,
    // finds the list empty.
    const auto readers = std::exchange(m_readers, {});
    for (const auto& ready : readers)
        ready();
}

void KeyringOrFileSecretStore::ask()
{
    if (m_state != State::NotAsked)
        return;
    m_state = State::Asking;
    // The callbacks below hold only a weak token, which expires with the store, so one that runs
    // later does not touch a destroyed object.
    const std::weak_ptr<bool> alive = m_alive;
    // The timer is set before the opener runs, so that answered() has it to cancel.
    m_waiting = m_scheduler.postAfter(m_wait, [this, alive] {
        if (alive.expired() || m_state != State::Asking)
            return;
        m_state = State::Waited;
        Console::print(QStringLiteral("Secrets: the secret service did not answer in"), m_wait.count(),
                       QStringLiteral("ms; kept in"), m_file->location(), QStringLiteral("until it does"));
        read();
    });
    m_opener([this, alive](std::unique_ptr<SecretStore> keyring, const QString& why) {
        if (!alive.expired())
            answered(std::move(keyring), why);
    });
}

void KeyringOrFileSecretStore::answered(std::unique_ptr<SecretStore> keyring, const QString& why)
{
    // Only the first answer counts: it leads to Trying or InFile, and both are turned away here.
    if (m_state != State::Asking && m_state != State::Waited)
        return;
    // A keyring that answers late has had its console line already.
    m_late = m_state == State::Waited;
    m_waiting.cancel();
    if (!keyring) {
        m_state = State::InFile;
        if (!m_late)
            Console::print(QStringLiteral("Secrets: no secret service (") + why +
                               QStringLiteral("); kept in"),
                           m_file->location());
        read();
        return;
    }
    // The file's secrets were written by a run without the keyring, and this run's changes came after
    // it was asked: both are newer than the keyring's.
    for (auto it = keyring->m_secrets.constBegin(); it != keyring->m_secrets.constEnd(); ++it) {
        // The second test keeps removals. With b=2 in the keyring and b=3 in the file, a run that
        // removes b leaves it only in m_changed, and without the test the keyring's b=2 would come
        // back.
        if (!m_secrets.contains(it.key()) && !m_changed.contains(it.key()))
            m_secrets.insert(it.key(), it.value());
    }
    m_changed.clear();
    m_saved = m_secrets;
    m_keyring = std::move(keyring);
    m_state = State::Trying;
    read();
    // Until the keyring keeps a first save, what changes goes on to the file.
    ++m_unconfirmed;
    const std::weak_ptr<bool> alive = m_alive;
    // The callback keeps a copy of the set it sent, because m_secrets may change before the answer
    // and tried() has to compare the two.
    static_cast<SecretStore&>(*m_keyring)
        .save(m_secrets, [this, alive, tried = m_secrets](const QString& failure) {
            if (alive.expired())
                return;
            --m_unconfirmed;
            // The captured set hides the method of the same name, hence `this->`.
            this->tried(tried, failure);
        });
}

void KeyringOrFileSecretStore::tried(const Secrets& tried, const QString& failure)
{
    if (m_state != State::Trying)
        return;
    if (!failure.isEmpty()) {
        m_keyring.reset();
        m_state = State::InFile;
        if (!m_late)
            Console::print(
                QStringLiteral("Secrets: no secret service (the secret service does not keep them: ") +
                    failure + QStringLiteral("); kept in"),
                m_file->location());
        // The file takes in what only the keyring held.
        if (m_fileSet != m_secrets)
            saveToFile(m_secrets);
        return;
    }
    m_state = State::InKeyring;
    Console::print(QStringLiteral("Secrets:"), m_keyring->location());
    // Changes made during the trial went to the file alone, so the keyring needs another save
    // before the file can be emptied.
    if (tried != m_secrets)
        saveToKeyring(m_secrets, {});
    else
        dropFile();
}

void KeyringOrFileSecretStore::save(const Secrets& secrets, Saved saved)
{
    // Keys are tracked only until the answer is merged; after that m_secrets already holds the
    // result for both sides.
    if (m_state == State::NotAsked || m_state == State::Asking || m_state == State::Waited) {
        for (auto it = secrets.constBegin(); it != secrets.constEnd(); ++it) {
            // The contains() test catches a new key with an empty value, which would otherwise
            // equal the default returned for a missing key.
            if (m_saved.value(it.key(), QString()) != it.value() || !m_saved.contains(it.key()))
                m_changed.insert(it.key());
        }
        for (auto it = m_saved.constBegin(); it != m_saved.constEnd(); ++it) {
            if (!secrets.contains(it.key()))
                m_changed.insert(it.key());
        }
    }
    m_saved = secrets;
    // Comes after the comparison, so the very change that causes the keyring to be asked is in
    // m_changed before any answer is merged.
    ask();
    if (m_state == State::InKeyring) {
        saveToKeyring(secrets, std::move(saved));
        return;
    }
    const QString failure = saveToFile(secrets);
    if (saved)
        saved(failure);
}

void KeyringOrFileSecretStore::saveToKeyring(const Secrets& secrets, Saved saved)
{
    ++m_unconfirmed;
    const std::weak_ptr<bool> alive = m_alive;
    static_cast<SecretStore&>(*m_keyring)
        .save(secrets, [this, alive, secrets, saved](const QString& failure) {
            if (alive.expired())
                return;
            // The file is emptied only by the answer that leaves no save open and matches the
            // current set. After saves A and B, A's success leaves one open and the file stays;
            // B's success then empties it. If B fails first, A's later success does not match
            // m_secrets and the file is kept.
            --m_unconfirmed;
            QString lost = failure;
            if (!failure.isEmpty())
                // Nothing is lost: the file keeps the set until the keyring does.
                lost = saveToFile(m_secrets);
            else if (m_unconfirmed == 0 && secrets == m_secrets)
                dropFile();
            if (saved)
                saved(lost);
        });
}

QString KeyringOrFileSecretStore::saveToFile(const Secrets& secrets)
{
    QString failure;
    // Relies on the file store answering before save() returns, since `failure` is a local
    // captured by reference.
    static_cast<SecretStore&>(*m_file).save(secrets, [&failure](const QString& f) { failure = f; });
    if (failure.isEmpty())
        m_fileSet = secrets;
    return failure;
}

void KeyringOrFileSecretStore::dropFile()
{
    // The existence test also covers a file that is present but holds no secrets.
    if (!m_fileSet.isEmpty() || QFileInfo::exists(m_file->path()))
        saveToFile({});
}

void KeyringOrFileSecretStore::keepUnconfirmedInFile()
{
    // In the other states save() has already sent this run's changes to the file.
    if (m_state == State::InKeyring && m_unconfirmed > 0)
        saveToFile(m_secrets);
}

} // namespace platform
