#include "private_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDevice>
#include <sys/stat.h>
#include <unistd.h>

namespace sample {

namespace {

// What the server writes there; other files in the folder are not its own to change.
const char* const kKeptFiles[] = {"server-secret",   "identity-users.json", "locations.log",
                                  "locations.log.1", "feedback.log",        "feedback.log.1"};

void tighten(const QString& path, mode_t mode)
{
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    // A shared folder such as /tmp (sticky, or another account's) stays as it is.
    if (::lstat(name.constData(), &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & S_ISVTX) ||
        S_ISLNK(info.st_mode))
        return;
    if ((info.st_mode & 07777) != mode)
        ::chmod(name.constData(), mode);
}

} // namespace

bool PrivateFiles::makeFolder(const QString& path)
{
    const bool existed = QFileInfo(path).isDir();
    if (!QDir().mkpath(path))
        return false;
    if (!existed)
        tighten(path, 0700);
    return true;
}

bool PrivateFiles::prepareFolder(const QString& directory)
{
    if (!makeFolder(directory))
        return false;
    const QDir folder(directory);
    tighten(directory, 0700);
    for (const char* name : kKeptFiles)
        tighten(folder.filePath(QLatin1String(name)), 0600);
    const QString favourites = folder.filePath(QStringLiteral("favourites"));
    tighten(favourites, 0700);
    QDirIterator it(favourites, {QStringLiteral("*.json")}, QDir::Files | QDir::Hidden);
    while (it.hasNext())
        tighten(it.next(), 0600);
    return true;
}

bool PrivateFiles::restrict(QFileDevice& file)
{
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace sample
