#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace backend {

// Reads the XML property lists of the app package: a <plist> whose top element is a <dict> of <string>,
// <integer>, <real>, <true/>, <false/>, nested <dict> and <array> values.
class PropertyList {
public:
    PropertyList() = delete;

    // The top-level dictionary; nothing when the text is not such a list or its top element is not a
    // dictionary.
    static std::optional<QVariantMap> readDictionary(const QByteArray& xml);
    static std::optional<QVariantMap> readDictionaryFile(const QString& path);
};

} // namespace backend
