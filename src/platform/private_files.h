#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

// Files that hold the user's own data (secrets, the session's contact details, trips' positions):
// readable only by the user, in folders only the user can list, and kept for support when damaged.
class PrivateFiles {
public:
    // Makes the folder and any missing folder above it, each readable only by the user (0700); the
    // folder itself, when it is there already, is narrowed as narrowFolder does, and the folders above
    // it that were there are left as they are. Whether the folder is there now.
    static bool makeFolder(const QString& path);
    // Takes from a folder (an earlier version's, copied, restored from a backup) every right of others,
    // so that only the user can list it.
    static void narrowFolder(const QString& path);
    // Narrows a file readable or writable by others to the user alone (0600).
    static void narrow(const QString& filePath);
    // Makes an empty file readable only by the user, with its folder, unless something is there.
    static void create(const QString& filePath);
    // Moves a damaged file (or whatever is in its place) aside, beside it, as "<name>.damaged-<UTC
    // time>" (the time `now`), never over an earlier one; the new path, or an empty text when it could not
    // be moved.
    static QString putAside(const QString& path, const QDateTime& now);
};

} // namespace platform
