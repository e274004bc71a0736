#pragma once

#include <QString>

#include <optional>

namespace kit {

// The version and build texts of the app package, read from the information list once.
class Bundle {
public:
    // "CFBundleShortVersionString" when it is text, else "0".
    static QString versionNumberString();
    // "CFBundleVersion" when it is text other than "0"; absent otherwise.
    static std::optional<QString> ciBuildNumber();
    // "GitBranchNumber" when it is text, else "0".
    static QString gitBranchNumber();
    // ciBuildNumber when present, else gitBranchNumber.
    static QString buildNumberString();

    static void resetCacheForTesting();
};

} // namespace kit
