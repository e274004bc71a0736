#include "model/answer_memory.h"

#include "model/json_numbers.h"
#include "model/json_reader.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <malloc.h>

namespace model::json {

namespace {

simdjson::dom::parser& threadParser()
{
    thread_local simdjson::dom::parser parser;
    return parser;
}

// The answer's bytes with the padding simdjson reads past the end; reused between parses.
thread_local std::vector<char> t_padded;
// The answer with its out-of-range numbers rewritten, when it has any; reused between parses.
thread_local std::string t_rewritten;

// The documents of held answers that have gone, kept for the next ones as the parser keeps its own:
// the stop and the parking answers of a region may be held at once.
// Never destroyed: an answer may be let go after this thread's objects at exit.
constexpr std::size_t maxSpareDocuments = 2;
std::vector<std::unique_ptr<simdjson::dom::document>>& spareDocuments()
{
    thread_local auto* spares = new std::vector<std::unique_ptr<simdjson::dom::document>>;
    return *spares;
}

// Answer memory made ready on another thread for the thread that asked for it.
struct PreparedMemory {
    std::thread::id owner;
    qsizetype answerBytes = 0;
    std::vector<void*> heapBlocks; // this thread's heap, handed back to it once touched
    simdjson::dom::parser parser;
    std::vector<std::unique_ptr<simdjson::dom::document>> documents;
    std::vector<char> padded;
    std::atomic<bool> done{false};

    ~PreparedMemory()
    {
        for (void* block : heapBlocks)
            std::free(block);
    }
};

// Blocks under the size the allocator maps on its own, so that they come from the heap itself.
constexpr std::size_t heapBlockBytes = 64 * 1024;

struct Preparation {
    std::mutex mutex;
    std::shared_ptr<PreparedMemory> memory;
    std::atomic<bool> pending{false};
};

// Never destroyed: the work may end after this thread's objects at exit.
Preparation& preparation()
{
    static auto* shared = new Preparation;
    return *shared;
}

// An answer as dense in values as a map region's: a list of features with a point, ids, names and
// numbers, of about the given size.
std::string exampleAnswer(qsizetype bytes)
{
    std::string out = R"({"type":"FeatureCollection","features":[)";
    out.reserve(size_t(bytes) + 512);
    char feature[512];
    for (int i = 0; qsizetype(out.size()) < bytes; ++i) {
        const int n = std::snprintf(
            feature, sizeof feature,
            R"(%s{"type":"Feature","geometry":{"type":"Point","coordinates":[144.%06d,-37.%06d]},)"
            R"("properties":{"id":"P-%d","name":"Example %d","kind":"off_street","cost":%d.5,)"
            R"("bays":%d,"open":true,"routes":[{"id":"R-%d","arrival":"2023-05-01T10:41:12+1000"}]}})",
            i ? "," : "", i % 1000000, (i * 7) % 1000000, i, i, i % 40, i % 900, i % 97);
        out.append(feature, size_t(n));
    }
    out += "]}";
    return out;
}

void touch(PreparedMemory& memory)
{
    for (void* block : memory.heapBlocks)
        std::memset(block, 0, heapBlockBytes);
    const std::string example = exampleAnswer(memory.answerBytes);
    memory.padded.resize(example.size() + simdjson::SIMDJSON_PADDING);
    std::memcpy(memory.padded.data(), example.data(), example.size());
    simdjson::dom::element root;
    // Parsing the example touches what a real answer of its size touches: the parser's own buffers
    // and document, and each spare document.
    const bool parsed = !memory.parser.parse(memory.padded.data(), example.size(), false).get(root);
    for (std::size_t i = 0; parsed && i < maxSpareDocuments; ++i) {
        auto document = std::make_unique<simdjson::dom::document>();
        if (!memory.parser.parse_into_document(*document, memory.padded.data(), example.size(), false)
                 .get(root))
            memory.documents.push_back(std::move(document));
    }
    memory.done.store(true, std::memory_order_release);
}

// Takes over the memory made ready for this thread, once it is.
void adoptPreparedMemory()
{
    Preparation& shared = preparation();
    if (!shared.pending.load(std::memory_order_acquire))
        return;
    std::shared_ptr<PreparedMemory> memory;
    {
        std::lock_guard lock(shared.mutex);
        if (!shared.memory || shared.memory->owner != std::this_thread::get_id() ||
            !shared.memory->done.load(std::memory_order_acquire))
            return;
        memory = std::move(shared.memory);
        shared.pending.store(false, std::memory_order_release);
    }
    threadParser() = std::move(memory->parser);
    auto& spares = spareDocuments();
    for (auto& document : memory->documents) {
        if (spares.size() < maxSpareDocuments)
            spares.push_back(std::move(document));
    }
    if (t_padded.size() < memory->padded.size())
        t_padded.swap(memory->padded);
    // Freed here, on the thread whose heap they are: they join its free memory, touched.
    memory.reset();
}

// Fails with badJson for bytes that are not JSON or whose top level is not an object or an array.
// Into the given document, else the parser's own.
Element parse(QByteArrayView bytes, simdjson::dom::document* into = nullptr)
{
    adoptPreparedMemory();
    auto& parser = threadParser();
    Element root;
    auto parseBytes = [&](const char* data, size_t size) {
        if (t_padded.size() < size + simdjson::SIMDJSON_PADDING)
            t_padded.resize(size + simdjson::SIMDJSON_PADDING);
        std::memcpy(t_padded.data(), data, size);
        if (into)
            return parser.parse_into_document(*into, t_padded.data(), size, false).get(root);
        return parser.parse(t_padded.data(), size, false).get(root);
    };
    auto error = parseBytes(bytes.data(), size_t(bytes.size()));
    if (error == simdjson::NUMBER_ERROR) {
        if (rewriteOutOfRangeNumbers(bytes, t_rewritten))
            error = parseBytes(t_rewritten.data(), t_rewritten.size());
    }
    if (error)
        fail(DecodingError::Kind::badJson, QString::fromLatin1(simdjson::error_message(error)));
    if (!root.is_object() && !root.is_array())
        fail(DecodingError::Kind::badJson, QStringLiteral("top level is ") + typeName(root));
    return root;
}

// How long after the last large answer the memory is handed back: answers that come in a burst reuse
// the parser's buffers, and the heap is walked once.
constexpr std::chrono::milliseconds quietTime{1000};

struct Cleanup {
    bool releaseParser = false;
    rx::Cancellable timer;
};

// Never destroyed: the timer may outlive the loop that runs it at exit.
Cleanup& threadCleanup()
{
    thread_local Cleanup* cleanup = new Cleanup;
    return *cleanup;
}

void releaseParserNow()
{
    threadParser() = simdjson::dom::parser();
    spareDocuments().clear();
    std::vector<char>().swap(t_padded);
    std::string().swap(t_rewritten);
}

void cleanUp()
{
    if (std::exchange(threadCleanup().releaseParser, false))
        releaseParserNow();
    // The freed records and buffers go back to the system; it walks the whole heap.
    malloc_trim(0);
}

ReleaseHook& releaseHook()
{
    static auto* hook = new ReleaseHook;
    return *hook;
}

// Answers are read on the thread whose loop the hook posts to, so the cleanup sees this thread's
// parser.
void releaseParserAfter(qsizetype answerSize)
{
    if (answerSize <= largeAnswerBytes)
        return;
    Cleanup& cleanup = threadCleanup();
    cleanup.releaseParser = cleanup.releaseParser || answerSize > parserReleaseThreshold;
    const ReleaseHook& hook = releaseHook();
    if (!hook) {
        cleanUp();
        return;
    }
    cleanup.timer = hook(quietTime, cleanUp);
}

} // namespace

std::function<void()> prepareAnswerMemory(qsizetype answerBytes, qsizetype heapBytes)
{
    auto memory = std::make_shared<PreparedMemory>();
    memory->owner = std::this_thread::get_id();
    memory->answerBytes = answerBytes;
#ifdef M_TRIM_THRESHOLD
    // The touched heap is kept when the blocks are freed rather than given back at once.
    if (heapBytes > 0)
        mallopt(M_TRIM_THRESHOLD, int(std::min<qsizetype>(heapBytes + 4 * 1024 * 1024, INT_MAX)));
#endif
    for (qsizetype reserved = 0; reserved < heapBytes; reserved += qsizetype(heapBlockBytes)) {
        void* block = std::malloc(heapBlockBytes);
        if (!block)
            break;
        memory->heapBlocks.push_back(block);
    }
    Preparation& shared = preparation();
    {
        std::lock_guard lock(shared.mutex);
        shared.memory = memory;
        shared.pending.store(true, std::memory_order_release);
    }
    return [memory] { touch(*memory); };
}

ParsedAnswer::ParsedAnswer(QByteArrayView bytes)
    : m_size(bytes.size())
{
    try {
        m_root = parse(bytes);
    } catch (...) {
        releaseParserAfter(m_size);
        throw;
    }
}

ParsedAnswer::~ParsedAnswer()
{
    releaseParserAfter(m_size);
}

struct HeldAnswer::Document {
    std::unique_ptr<simdjson::dom::document> document;
    qsizetype size = 0;
    Element root;

    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document()
    {
        auto& spares = spareDocuments();
        if (document && spares.size() < maxSpareDocuments)
            spares.push_back(std::move(document));
        releaseParserAfter(size);
    }
};

HeldAnswer::HeldAnswer(QByteArrayView bytes)
{
    auto held = std::make_shared<Document>();
    held->size = bytes.size();
    auto& spares = spareDocuments();
    if (spares.empty()) {
        held->document = std::make_unique<simdjson::dom::document>();
    } else {
        held->document = std::move(spares.back());
        spares.pop_back();
    }
    // A failure hands the document back and sees to the memory, as a parse of the parser's own does.
    held->root = parse(bytes, held->document.get());
    m_document = std::move(held);
}

Element HeldAnswer::root() const
{
    return m_document->root;
}

ScopedReleaseHook::ScopedReleaseHook(ReleaseHook hook)
    : m_previous(std::exchange(releaseHook(), std::move(hook)))
{
}

ScopedReleaseHook::~ScopedReleaseHook()
{
    releaseHook() = std::move(m_previous);
}

} // namespace model::json
