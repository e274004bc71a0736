/*
 * Reads an XML property list whose root value is a dictionary into a QVariantMap. readDictionary
 * checks the outer elements, then readDict and readValue call each other down the nesting, sharing
 * one reader that each leaves just past what it consumed. Reading is all or nothing: a single
 * malformed or unsupported value makes the whole result empty.
 */
#include "backend/property_list.h"

#include <QFile>
#include <QVariantList>
#include <QXmlStreamReader>

namespace backend {

namespace {

std::optional<QVariant> readValue(QXmlStreamReader& xml);

// At the start of <dict>; ends after </dict>.
std::optional<QVariantMap> readDict(QXmlStreamReader& xml)
{
    QVariantMap map;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"key")
            return std::nullopt;
        const QString key = xml.readElementText();
        // A key must be followed by a value element; a key standing last before </dict> fails
        // here.
        if (xml.hasError() || !xml.readNextStartElement())
            return std::nullopt;
        auto value = readValue(xml);
        if (!value)
            return std::nullopt;
        // A repeated key keeps its last value, since insert replaces the earlier one.
        map.insert(key, *value);
    }
    // The loop ends both at </dict> and on a parse error, so only this check tells a complete
    // dictionary from a broken one.
    if (xml.hasError())
        return std::nullopt;
    return map;
}

// At the start of a value element; ends after its end element.
std::optional<QVariant> readValue(QXmlStreamReader& xml)
{
    const auto name = xml.name();
    // Unexpected child elements raise an error in the reader, which the enclosing container's
    // hasError check then catches.
    if (name == u"string")
        return QVariant(xml.readElementText());
    if (name == u"integer") {
        bool ok = false;
        // Surrounding blanks are allowed, so " 42 " gives 42, but "4.2" or a number beyond 64 bits
        // fails the read.
        const qint64 n = xml.readElementText().trimmed().toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(n)) : std::nullopt;
    }
    if (name == u"real") {
        bool ok = false;
        const double d = xml.readElementText().trimmed().toDouble(&ok);
        return ok ? std::optional<QVariant>(QVariant(d)) : std::nullopt;
    }
    if (name == u"true" || name == u"false") {
        // The name is a view into the reader's data, so it is compared before the reader moves on.
        const bool value = name == u"true";
        xml.skipCurrentElement();
        return QVariant(value);
    }
    if (name == u"dict") {
        auto map = readDict(xml);
        return map ? std::optional<QVariant>(QVariant(*map)) : std::nullopt;
    }
    if (name == u"array") {
        QVariantList list;
        while (xml.readNextStartElement()) {
            auto value = readValue(xml);
            if (!value)
                return std::nullopt;
            list.append(*value);
        }
        if (xml.hasError())
            return std::nullopt;
        return QVariant(list);
    }
    // Other element types, such as date and data, are refused rather than skipped.
    return std::nullopt;
}

} // namespace

std::optional<QVariantMap> PropertyList::readDictionary(const QByteArray& text)
{
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement() || xml.name() != u"plist")
        return std::nullopt;
    if (!xml.readNextStartElement() || xml.name() != u"dict")
        return std::nullopt;
    auto map = readDict(xml);
    if (!map)
        return std::nullopt;
    // Only the closing </plist> may follow.
    if (xml.readNextStartElement() || xml.hasError())
        return std::nullopt;
    return map;
}

std::optional<QVariantMap> PropertyList::readDictionaryFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as malformed text.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readDictionary(file.readAll());
}

} // namespace backend
