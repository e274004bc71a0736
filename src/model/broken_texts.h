#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <optional>

namespace model {

// The parser refuses a whole answer for one broken text: bytes that are not UTF-8, or a lone surrogate
// escape ("\ud800" without its pair, which stands for no character). Mending lets the rest of such an
// answer read: a broken text reads with U+FFFD in place of what is broken, as a decoder of UTF-8 would
// show it; a broken id cannot name what it stood for, so the innermost list entry holding it is passed
// over instead. Linear in the answer's size, in one pass; only run once the parser has refused it.
class BrokenTexts {
public:
    struct Mended {
        QByteArray bytes;
        // Where each text read with U+FFFD stood, as a decoding error's path reads:
        // "features[3].properties.name".
        QStringList replaced;
        // Where each entry passed over for a broken id stood: "features[3]".
        QStringList passedOver;
    };

    // The answer mended; nothing when it holds no broken text, or a broken id outside every list, which
    // no entry can be passed over for.
    static std::optional<Mended> mend(QByteArrayView bytes);

    // The console lines for what was mended.
    static void print(const Mended& mended);

    // Whether the member (or the list) named so holds ids: "id", "stopId", "disruptionIds".
    static bool isIdKey(QByteArrayView key);
};

// The bytes after a leading UTF-8 byte-order mark, which is no part of the JSON.
QByteArrayView withoutByteOrderMark(QByteArrayView bytes);

} // namespace model
