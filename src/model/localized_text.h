#pragma once

#include <QString>

namespace model {

// Text helpers over the string table.
class LocalizedText {
public:
    // First letter of every word upper case, every other letter lower case.
    static QString capitalized(const QString& text);
    // The plural entry of a key for a count, with the count put in place of its number placeholder
    // ("%d", "%ld", "%lld", "%i", "%u", "%lu", "%llu" or "%@").
    static QString plural(const QString& key, qint64 count);
};

} // namespace model
