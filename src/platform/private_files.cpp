#include "platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

constexpr QFileDevice::Permissions kOwnersRights = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                   QFileDevice::WriteUser | QFileDevice::ExeUser;

// Makes the folder and those missing above it; folders already there are left as they are.
bool makeFolders(const QString& absolute)
{
    if (QFileInfo(absolute).isDir())
        return true;
    const QString parent = QFileInfo(absolute).path();
    if (parent == absolute || !makeFolders(parent))
        return false;
    // Made with its mode, so it is never listable by others, not even for a moment.
    return QDir().mkdir(absolute, kPrivateFolder) || QFileInfo(absolute).isDir();
}

} // namespace

bool PrivateFiles::makeFolder(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo(absolute).isDir())
        return makeFolders(absolute);
    narrowFolder(absolute);
    return true;
}

void PrivateFiles::narrowFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return;
    // The owner keeps what rights it had; others lose theirs. (ReadUser and the like mirror the
    // owner's bits for the user who owns it.)
    const QFileDevice::Permissions permissions = info.permissions();
    if (permissions & ~kOwnersRights)
        QFile::setPermissions(path, permissions & kPrivateFolder);
}

void PrivateFiles::narrow(const QString& filePath)
{
    QFile file(filePath);
    // ReadUser and WriteUser mirror the owner's bits for the user who owns the file.
    if (file.exists() &&
        (file.permissions() & ~(kPrivateFile | QFileDevice::ReadUser | QFileDevice::WriteUser)))
        file.setPermissions(kPrivateFile);
}

void PrivateFiles::create(const QString& filePath)
{
    if (QFileInfo::exists(filePath) || !makeFolder(QFileInfo(filePath).path()))
        return;
    QFile file(filePath);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile))
        file.close();
}

QString PrivateFiles::putAside(const QString& path, const QDateTime& now)
{
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString base = path + QStringLiteral(".damaged-") + stamp;
    QString aside = base;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    // rename(2) moves a folder as well as a file, and never replaces a folder with a file.
    if (!QDir().rename(path, aside))
        return {};
    return aside;
}

} // namespace platform
