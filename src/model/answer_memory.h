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
// takes (8 MB) they stay; after a larger answer they are given back. That, and handing the memory an
// answer above largeAnswerBytes leaves freed back to the system, waits until answers have been quiet
// for a moment (see ReleaseHook): answers in a burst reuse the buffers.
constexpr qsizetype parserReleaseThreshold = 8 * 1024 * 1024;
constexpr qsizetype largeAnswerBytes = 1024 * 1024;

// Readies this thread's answer memory for answers of up to answerBytes, so that the first large
// answer does not stall this thread on touching fresh pages: the parser's buffers, the documents held
// answers use, and heapBytes of this thread's heap for the records read from such an answer. The
// memory is reserved here at once; the returned work touches it and is meant for another thread.
// This thread takes the memory over at its first parse after the work has finished, and parses as
// before until then. The heap stays with the process from then on (it is not trimmed on each free).
// The defaults fit the parking answer of a busy city centre: 5,000 car parks and streets, 3 MB, whose
// records and layers take some 40 MB of fresh heap.
constexpr qsizetype preparedAnswerBytes = 4 * 1024 * 1024;
constexpr qsizetype preparedHeapBytes = 48 * 1024 * 1024;
std::function<void()> prepareAnswerMemory(qsizetype answerBytes = preparedAnswerBytes,
                                          qsizetype heapBytes = preparedHeapBytes);

// One answer read with this thread's parser: the one way the app parses JSON. Throws badJson for bytes
// that are not JSON or whose top level is not an object or an array. Its values live while it does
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
