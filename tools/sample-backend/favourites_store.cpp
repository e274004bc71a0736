/*
 * Keeps each user's list in a file of its own and decides from HTTP entity tags whether a save may
 * replace it. Tags are computed from the list's bytes when asked for and are not stored. save does
 * not consult mayReplace, so that check has to come before it.
 */
#include "favourites_store.h"

#include "private_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace sample {

FavouritesStore::FavouritesStore(QString directory)
    : m_directory(std::move(directory))
{
}

QString FavouritesStore::pathFor(const QString& uid) const
{
    // The file name comes from a hash, so no user id can reach outside the directory.
    const QByteArray name =
        QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QDir(m_directory)
        .filePath(QStringLiteral("favourites/") + QString::fromLatin1(name) + QStringLiteral(".json"));
}

QByteArray FavouritesStore::load(const QString& uid) const
{
    QFile file(pathFor(uid));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("[]");
    return file.readAll();
}

// load answers "[]" for a saved empty list as well as for none; this tells the two apart.
bool FavouritesStore::exists(const QString& uid) const
{
    return QFile::exists(pathFor(uid));
}

bool FavouritesStore::save(const QString& uid, const QByteArray& favourites)
{
    PrivateFiles::makeFolder(QDir(m_directory).filePath(QStringLiteral("favourites")));
    QSaveFile file(pathFor(uid));
    // QSaveFile replaces the old list only on commit, so leaving here keeps it. A failed write
    // makes commit return false.
    if (!file.open(QIODevice::WriteOnly) || !PrivateFiles::restrict(file))
        return false;
    file.write(favourites);
    return file.commit();
}

QByteArray FavouritesStore::entityTag(const QByteArray& favourites)
{
    // The quotes are part of the tag, so matches can compare it directly with the header's text.
    return '"' + QCryptographicHash::hash(favourites, QCryptographicHash::Sha256).toHex().left(24) + '"';
}

bool FavouritesStore::matches(const QByteArray& ifMatch, const QByteArray& tag)
{
    // Strong comparison: a weak tag never matches.
    for (const QByteArray& candidate : ifMatch.split(',')) {
        const QByteArray trimmed = candidate.trimmed();
        if (trimmed == "*" || trimmed == tag)
            return true;
    }
    return false;
}

bool FavouritesStore::mayReplace(const std::optional<QByteArray>& stored,
                                 const std::optional<QByteArray>& ifMatch,
                                 const std::optional<QByteArray>& ifNoneMatch)
{
    // A user without a list can be matched by the tag of "[]", so a first save may carry
    // "If-Match".
    const QByteArray tag = entityTag(stored.value_or(QByteArrayLiteral("[]")));
    if (ifMatch && !matches(*ifMatch, tag))
        return false;
    if (!ifNoneMatch)
        return true;
    for (const QByteArray& candidate : ifNoneMatch->split(',')) {
        QByteArray trimmed = candidate.trimmed();
        if (trimmed == "*") {
            // "*" lets a first save through but blocks replacing a list.
            if (stored)
                return false;
            continue;
        }
        // Weak comparison, as this header has it.
        if (trimmed.startsWith("W/"))
            trimmed = trimmed.mid(2);
        if (trimmed == tag)
            return false;
    }
    return true;
}

} // namespace sample
