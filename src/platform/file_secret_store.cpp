#include "platform/file_secret_store.h"

#include "platform/console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

FileSecretStore::FileSecretStore(QString path)
    : SecretStore(load(path))
    , m_path(std::move(path))
{
}

QString FileSecretStore::location() const
{
    return m_path + QStringLiteral(" (readable only by the user)");
}

FileSecretStore::Secrets FileSecretStore::load(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if ((file.permissions() & ~(kOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0)
        file.setPermissions(kOwnerOnly);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decoded(file.readAll()).value_or(Secrets());
}

void FileSecretStore::save(const Secrets& secrets, Saved saved)
{
    QString failure;
    if (secrets.isEmpty()) {
        if (QFile::exists(m_path) && !QFile::remove(m_path)) {
            failure = QStringLiteral("could not remove ") + m_path;
            Console::print(QStringLiteral("Secrets: could not remove"), m_path);
        }
    } else {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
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
