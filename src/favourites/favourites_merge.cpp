/*
 * Merges two lists of favourites against the base list they are compared with. Entries are matched
 * by key and compared by their JSON. One pass over the local entries keeps, replaces or drops
 * each, and a second pass over the remote ones appends the new. The result holds indices rather
 * than entries, so it is valid only while the local and remote lists stay as they were.
 */
#include "favourites/favourites_merge.h"

#include <QHash>
#include <QJsonDocument>
#include <QSet>

namespace favourites {

namespace {

// These kinds are keyed by kind alone, so a home moved to another address counts as one changed
// entry, not as one removed and one added.
bool isSingleKind(model::FavouriteType type)
{
    return type == model::FavouriteType::home || type == model::FavouriteType::work ||
           type == model::FavouriteType::education;
}

// Keys in list order; a key met again gets its occurrence number, so that repeated entries stay apart.
QStringList keysOf(const QList<model::Favouritable>& list)
{
    QHash<QString, int> seen;
    QStringList keys;
    for (const model::Favouritable& favourite : list) {
        const QString key = FavouritesMerge::key(favourite);
        // The count is read before it is raised: three entries with key k become k, k#1 and k#2.
        const int count = seen[key]++;
        keys.append(count == 0 ? key : key + u'#' + QString::number(count));
    }
    return keys;
}

} // namespace

QString FavouritesMerge::key(const model::Favouritable& favourite)
{
    if (const auto* stop = std::get_if<model::FavouriteTransport>(&favourite))
        return QStringLiteral("stop:") + stop->id;
    // Nothing of it is read: it is known by all of it.
    if (const auto* unread = std::get_if<model::UnreadFavourite>(&favourite))
        return QStringLiteral("unread:") +
               QString::fromUtf8(QJsonDocument(unread->entry).toJson(QJsonDocument::Compact));
    // std::get throws for any other alternative, so a new kind of favourite needs its own branch
    // above.
    const auto& place = std::get<model::FavouriteAddress>(favourite);
    const QString kind = QStringLiteral("place:") + model::rawValue(place.type);
    if (isSingleKind(place.type))
        return kind;
    return kind + u':' +
           model::FavouriteAddress::coordinateId(place.coordinate.latitude, place.coordinate.longitude);
}

// With base A, B, local A, B2 and remote A2, C, the result is A2, B2, C: A changed only remotely,
// B2 was changed here though removed there, and C is new.
QList<FavouritesMerge::Pick> FavouritesMerge::merge(const QList<model::Favouritable>& base,
                                                    const QList<model::Favouritable>& local,
                                                    const QList<model::Favouritable>& remote)
{
    QHash<QString, QJsonObject> before;
    const QStringList baseKeys = keysOf(base);
    for (qsizetype i = 0; i < base.size(); ++i)
        before.insert(baseKeys[i], model::toJson(base[i]));
    QHash<QString, qsizetype> there;
    const QStringList remoteKeys = keysOf(remote);
    for (qsizetype i = 0; i < remote.size(); ++i)
        there.insert(remoteKeys[i], i);

    QList<Pick> picks;
    const QStringList localKeys = keysOf(local);
    const QSet<QString> here(localKeys.begin(), localKeys.end());
    for (qsizetype i = 0; i < local.size(); ++i) {
        const auto was = before.constFind(localKeys[i]);
        // An entry absent from the base counts as changed here, so when both sides added the same
        // key the local one is taken.
        const bool unchangedHere = was != before.cend() && model::toJson(local[i]) == *was;
        const auto other = there.constFind(localKeys[i]);
        if (other == there.cend()) {
            // Removed there; a change made here since is kept rather than lost.
            if (!unchangedHere)
                picks.append({true, i});
            continue;
        }
        // When both sides are equal the local entry is picked, which lets isLocalAsItStands
        // recognise an unchanged list.
        if (unchangedHere && model::toJson(remote[*other]) != *was)
            picks.append({false, *other});
        else
            picks.append({true, i});
    }
    for (qsizetype i = 0; i < remote.size(); ++i) {
        // Added there; one that was read before and is gone here was removed here.
        if (!here.contains(remoteKeys[i]) && !before.contains(remoteKeys[i]))
            picks.append({false, i});
    }
    return picks;
}

// The count alone is not enough: one entry dropped and one added leave it equal, so each pick must
// also be local and at its own index.
bool FavouritesMerge::isLocalAsItStands(const QList<Pick>& picks, qsizetype localCount)
{
    if (picks.size() != localCount)
        return false;
    for (qsizetype i = 0; i < picks.size(); ++i) {
        if (!picks[i].local || picks[i].index != i)
            return false;
    }
    return true;
}

} // namespace favourites
