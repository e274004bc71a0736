#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <optional>

namespace model {

// The parser refuses a whole answer for a single lone surrogate escape ("\ud800" without its pair, which
// stands for no character). Such an answer, cut free of the entries that hold one, can still be read:
// an entry is an element of the outermost list of the answer (a feature of a collection). Linear in the
// answer's size, in one pass; it touches nothing else of the bytes but the separators between entries.
class BrokenTextEntries {
public:
    struct Mended {
        QByteArray bytes;
        // Where each entry passed over stood, as a decoding error's path reads: "features[3]".
        QStringList passedOver;
    };

    // The answer without its entries that hold a lone surrogate escape; nothing when it holds none, or
    // one outside every list, which no entry can be passed over for.
    static std::optional<Mended> withoutThem(QByteArrayView bytes);

    // The console line for each entry passed over.
    static void printPassedOver(const QStringList& paths);
};

} // namespace model
