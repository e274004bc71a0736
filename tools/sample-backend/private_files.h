#pragma once

#include <QString>

class QFileDevice;

namespace sample {

// The data folder holds the token secret, the users and their favourites: anyone who reads the
// secret can sign a bearer token for any user, so the folder and what the server keeps in it are
// of the owner alone (0700 and 0600), whatever the umask.
class PrivateFiles {
public:
    // Creates the folder (and its parents), or tightens an existing one and the files the server
    // keeps in it; false when the folder is not there afterwards.
    static bool prepareFolder(const QString& directory);
    // A folder of the owner alone, created when missing.
    static bool makeFolder(const QString& path);
    // An open file (a QSaveFile before its commit too) of the owner alone.
    static bool restrict(QFileDevice& file);
};

} // namespace sample
