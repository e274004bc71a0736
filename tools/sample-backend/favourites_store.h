#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace sample {

// Each user's favourites list, kept exactly as the app sent it, one file per user.
class FavouritesStore {
public:
    explicit FavouritesStore(QString directory);

    // The stored list as its bytes; "[]" for a user who never saved one.
    QByteArray load(const QString& uid) const;
    // Whether the user ever saved a list.
    bool exists(const QString& uid) const;
    // The caller has checked that the bytes are a JSON array.
    bool save(const QString& uid, const QByteArray& favourites);

    // The quoted entity tag of a stored list: the same bytes, the same tag, across restarts too.
    static QByteArray entityTag(const QByteArray& favourites);
    // Whether an "If-Match" value names this tag ("*" names any).
    static bool matches(const QByteArray& ifMatch, const QByteArray& tag);
    // Whether a save with these request headers may replace the user's list: "If-Match" must name the
    // tag of the list as it is answered now ("[]" for none), and "If-None-Match" must name none of it,
    // where "*" names any stored list. `stored` is none when the user never saved one.
    static bool mayReplace(const std::optional<QByteArray>& stored, const std::optional<QByteArray>& ifMatch,
                           const std::optional<QByteArray>& ifNoneMatch);

private:
    QString pathFor(const QString& uid) const;

    QString m_directory;
};

} // namespace sample
