#pragma once

#include <QHash>
#include <QString>

namespace platform {

// The app's string table "Localizable". A plain entry is a text; a plural entry has one text per
// plural category ("one", "other"), chosen by the count it is applied to.
class StringTable {
public:
    struct Entry {
        QString text; // plain entry, or the "other" form of a plural one
        QString one;  // set only for plural entries
        bool plural = false;
    };

    // The text of a key; a missing key reads "[LOC_ERR] " followed by the key.
    static QString text(const QString& key);
    // The plural form for count n: "one" when n == 1, else "other"; missing reads as text() does.
    static QString plural(const QString& key, long long n);
    static bool contains(const QString& key);

    // Loads a table written as one JSON object (key -> text, or key -> {"one", "other"}).
    // Returns false and leaves the current table when the data cannot be read.
    static bool loadJson(const QByteArray& json);
    // Replaces the whole table (tests install their own).
    static void install(QHash<QString, Entry> table);

    // Where the app's table is read from on first use.
    static constexpr const char* resourcePath = ":/lumra/strings/Localizable.json";
};

} // namespace platform
