/*
 * Keeps a set of secrets in one file, read whole at construction and rewritten whole at each save.
 * Reading tells an absent file, which is an empty set, from one that is present but unusable,
 * which is reported and put aside. Saving finishes before it returns and gives its callback a
 * failure text, empty on success.
 */
#include "platform/file_secret_store.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/private_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace platform {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

// The base class is initialised before m_path, so load still sees the path before it is moved
// from.
FileSecretStore::FileSecretStore(QString path, const Clock& clock)
    : SecretStore(load(path, clock))
    , m_path(std::move(path))
{
}

QString FileSecretStore::location() const
{
    return m_path + QStringLiteral(" (readable only by the user)");
}

FileSecretStore::Secrets FileSecretStore::load(const QString& path, const Clock& clock)
{
    // A folder left open to others by an earlier version is narrowed now, not at the next save.
    PrivateFiles::narrowFolder(QFileInfo(path).absolutePath());
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one; the second test sends such a link on
    // to be handled as damage, not as a first run.
    if (!info.exists() && !info.isSymLink())
        return {};
    QString damage;
    std::optional<Secrets> secrets;
    if (!info.isFile()) {
        damage = QStringLiteral("it is not a file");
    } else {
        PrivateFiles::narrow(path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            damage = file.errorString();
        else if (secrets = decoded(file.readAll()); !secrets)
            damage = QStringLiteral("it is not a set of secrets");
    }
    // A readable set with nothing in it returns here too; past this point reading or decoding has
    // failed and damage says why.
    if (secrets)
        return *secrets;
    // The next save would replace it: it is kept for support, and the loss said.
    const QString aside = PrivateFiles::putAside(path, clock.now());
    Console::print(QStringLiteral("Secrets: could not read"), path,
                   QStringLiteral("(") + damage +
                       QStringLiteral("); the secrets in it are lost (a signed-in user is signed out);"),
                   aside.isEmpty() ? QStringLiteral("it could not be moved aside")
                                   : QStringLiteral("kept as ") + aside);
    return {};
}

void FileSecretStore::save(const Secrets& secrets, Saved saved)
{
    QString failure;
    // An empty set is stored as no file, which load reads back as an empty set; a file already
    // absent counts as success.
    if (secrets.isEmpty()) {
        if (QFile::exists(m_path) && !QFile::remove(m_path)) {
            failure = QStringLiteral("could not remove ") + m_path;
            Console::print(QStringLiteral("Secrets: could not remove"), m_path);
        }
    } else {
        PrivateFiles::makeFolder(QFileInfo(m_path).absolutePath());
        // QSaveFile replaces the target only at commit, so a failure at any step of the chain
        // below leaves the previous secrets in place.
        QSaveFile file(m_path);
        // The new file is narrowed before a byte of it is written.
        const bool kept = file.open(QIODevice::WriteOnly) && file.setPermissions(kOwnerOnly) &&
                          file.write(encoded(secrets)) >= 0 && file.commit();
        if (!kept) {
            failure = QStringLiteral("could not save ") + m_path + QStringLiteral(": ") + file.errorString();
            Console::print(QStringLiteral("Secrets: could not save"), m_path, file.errorString());
        }
    }
    if (saved)
        saved(failure);
}

} // namespace platform
