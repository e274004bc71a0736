#pragma once

#include "kit/generated/localized_string.h"
#include "kit/localized_format.h"

#include <QString>

namespace kit {

// The app's texts. The members, grouped by screen, are listed in localized_string.toml, each reading
// one entry of the string table; one whose key the bundled table lacks fails the build. A key that an
// installed table lacks reads "[LOC_ERR] " followed by the key. Members named like a C++ keyword carry
// a trailing underscore (Shared::and_, Shared::or_, Shared::for_, Shared::continue_).
struct LocalizedString : generated::LocalizedString {
    // Direct lookups, for the few texts that have no member.
    static QString text(const QString& key);
    // The key's text used as a format with the given arguments.
    static QString format(const QString& key, const QList<LocalizedFormat::Arg>& args);
    // The key's plural form for n (its "one" form when n is 1) used as a format with n.
    static QString countFormat(const QString& key, long long n);

    struct Walkthrough : generated::LocalizedString::Walkthrough {
        // The page indicator: the table's format filled with the page number and count, as texts.
        static QString page_count(int page, int of);
    };
};

} // namespace kit
