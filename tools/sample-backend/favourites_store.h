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
    // The caller has checked that the bytes are a JSON array.
    bool save(const QString& uid, const QByteArray& favourites);

private:
    QString pathFor(const QString& uid) const;

    QString m_directory;
};

} // namespace sample
