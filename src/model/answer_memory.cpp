#include "model/answer_memory.h"

#include "model/broken_texts.h"
#include "model/json_numbers.h"
#include "model/json_reader.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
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

// The answer's bytes with the padding simdjson reads past the end, where it cannot read them where they
// are; reused between parses.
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

// Whether simdjson may read the padding past the end of the bytes where they are: it reads no further
// than the page of their last byte, which is mapped whole. Reading them in place spares the first large
// answer as much fresh memory again as it is long, and every answer a copy. The sanitizers report any
// read past an allocation: under them the bytes are always copied.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUMRA_READS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define LUMRA_READS_CHECKED 1
#endif
#endif

bool paddingReadable([[maybe_unused]] const char* data, [[maybe_unused]] size_t size)
{
#ifdef LUMRA_READS_CHECKED
    return false;
#else
    // The smallest page size of the systems the app runs on.
    constexpr std::uintptr_t page = 4096;
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(data) + size - 1;
    return size > 0 && last % page + simdjson::SIMDJSON_PADDING < page;
#endif
}

// Fails with badJson for bytes that are not JSON or whose top level is not an object or an array.
// Into the given document, else the parser's own. A leading byte-order mark is passed over. An answer
// the parser refuses for a broken text or an out-of-range number is mended and parsed again; one it
// takes (every answer of valid texts and numbers) is parsed once, as it came.
Element parse(QByteArrayView bytes, simdjson::dom::document* into = nullptr)
{
    auto& parser = threadParser();
    Element root;
    auto parseBytes = [&](QByteArrayView view) {
        const char* data = view.data();
        const auto size = size_t(view.size());
        if (!paddingReadable(data, size)) {
            if (t_padded.size() < size + simdjson::SIMDJSON_PADDING)
                t_padded.resize(size + simdjson::SIMDJSON_PADDING);
            std::memcpy(t_padded.data(), data, size);
            data = t_padded.data();
        }
        if (into)
            return parser.parse_into_document(*into, data, size, false).get(root);
        return parser.parse(data, size, false).get(root);
    };
    QByteArrayView current = withoutByteOrderMark(bytes);
    auto error = parseBytes(current);
    // Each mending at most once: an answer may need both, in either order.
    bool rewritten = false;
    bool mendingTried = false;
    std::optional<BrokenTexts::Mended> mended;
    while (error) {
        if (error == simdjson::NUMBER_ERROR && !rewritten) {
            rewritten = true;
            if (!rewriteOutOfRangeNumbers(current, t_rewritten))
                break;
            current = QByteArrayView(t_rewritten.data(), qsizetype(t_rewritten.size()));
        } else if (!mendingTried) {
            mendingTried = true;
            mended = BrokenTexts::mend(current);
            if (!mended)
                break;
            current = mended->bytes;
        } else {
            break;
        }
        error = parseBytes(current);
    }
    if (error)
        fail(DecodingError::Kind::badJson, QString::fromLatin1(simdjson::error_message(error)));
    if (!root.is_object() && !root.is_array())
        fail(DecodingError::Kind::badJson, QStringLiteral("top level is ") + typeName(root));
    if (mended)
        BrokenTexts::print(*mended);
    return root;
}

// How long after the last large answer the memory is handed back: answers that come in a burst reuse
// the parser's buffers, and the heap is walked once.
constexpr std::chrono::milliseconds quietTime{1000};

// How long after the last large answer the parser's buffers and spare documents go whatever their size:
// the screen has long shown what they held, and a parser kept at the size of a dense centre's answer
// holds several times that answer.
constexpr std::chrono::milliseconds idleTime{10000};

struct Cleanup {
    bool releaseParser = false;
    rx::Cancellable timer;
    rx::Cancellable idleTimer;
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

ReleaseHook& releaseHook()
{
    static auto* hook = new ReleaseHook;
    return *hook;
}

void releaseWhenIdle()
{
    releaseParserNow();
    malloc_trim(0);
}

void cleanUp()
{
    Cleanup& cleanup = threadCleanup();
    if (std::exchange(cleanup.releaseParser, false)) {
        releaseParserNow();
    } else if (const ReleaseHook& hook = releaseHook()) {
        // Kept for the next burst, as long as one may come.
        cleanup.idleTimer = hook(idleTime - quietTime, releaseWhenIdle);
    }
    // The freed records and buffers go back to the system; it walks the whole heap.
    malloc_trim(0);
}

// Answers are read on the thread whose loop the hook posts to, so the cleanup sees this thread's
// parser.
void releaseParserAfter(qsizetype answerSize)
{
    if (answerSize <= largeAnswerBytes)
        return;
    Cleanup& cleanup = threadCleanup();
    cleanup.releaseParser = cleanup.releaseParser || answerSize > parserReleaseThreshold;
    cleanup.idleTimer = {};
    const ReleaseHook& hook = releaseHook();
    if (!hook) {
        cleanUp();
        return;
    }
    cleanup.timer = hook(quietTime, cleanUp);
}

} // namespace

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
