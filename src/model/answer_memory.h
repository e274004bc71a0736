#pragma once

#include "rx/cancellable.h"

#include <QByteArrayView>

#include <chrono>
#include <functional>
#include <memory>
#include <simdjson.h>

// Where answers are parsed, and the memory that takes: this thread's parser and its buffers, the
// documents of held answers, and when they are given back.
namespace model::json {

using Element = simdjson::dom::element;

// The parser keeps its buffers at the size of the largest answer it read, several times the answer's
// own size, so that the next answer is read without allocating. Up to the largest body the HTTP client
// takes (8 MB) they stay through a burst; after a larger answer they are given back. That, and handing
// the memory an answer above largeAnswerBytes leaves freed back to the system, waits until answers have
// been quiet for a moment (see ReleaseHook): answers in a burst reuse the buffers. Once no large answer
// has come for a while longer (10 s), the buffers a large answer left go whatever their size.
constexpr qsizetype parserReleaseThreshold = 8 * 1024 * 1024;
constexpr qsizetype largeAnswerBytes = 1024 * 1024;

// One answer read with this thread's parser: the one way the app parses JSON. Throws badJson for bytes
// that are not JSON or whose top level is not an object or an array. A leading byte-order mark is passed
// over, and a broken text does not fail the answer (see BrokenTexts). Its values live while it does
// (and until the next parse on this thread); when it goes, the memory of a large answer is seen to.
class ParsedAnswer {
public:
    explicit ParsedAnswer(QByteArrayView bytes);
    ~ParsedAnswer();
    ParsedAnswer(const ParsedAnswer&) = delete;
    ParsedAnswer& operator=(const ParsedAnswer&) = delete;

    Element root() const { return m_root; }

private:
    qsizetype m_size;
    Element m_root;
};

// An answer parsed into a document of its own, so that it can be handed on and read a turn or more
// later: other parses on this thread leave it alone. Copies share the document, which goes back to
// this thread's spares when the last copy goes. Throws badJson as ParsedAnswer does.
class HeldAnswer {
public:
    explicit HeldAnswer(QByteArrayView bytes);

    Element root() const;

private:
    struct Document;
    std::shared_ptr<const Document> m_document;
};

// How the model asks for the memory of a large answer to be seen to once answers have been quiet for
// a while: release is to run on this thread after quiet, unless the handle goes first. Whoever runs
// the loop answers are read on hands one over; without one (tools, fuzzers) the memory is seen to at
// once.
using ReleaseHook =
    std::function<rx::Cancellable(std::chrono::milliseconds quiet, std::function<void()> release)>;

// Hands the release hook over for a scope; the previous one is back after.
class ScopedReleaseHook {
public:
    explicit ScopedReleaseHook(ReleaseHook hook);
    ~ScopedReleaseHook();
    ScopedReleaseHook(const ScopedReleaseHook&) = delete;
    ScopedReleaseHook& operator=(const ScopedReleaseHook&) = delete;

private:
    ReleaseHook m_previous;
};

} // namespace model::json
