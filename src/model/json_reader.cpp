#include "model/json_reader.h"

#include "model/answer_reading.h"

#include "model/wire_date.h"

#include "platform/console.h"

#include "rx/main_scheduler.h"
#include "rx/scheduler.h"

#include <QMutex>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace model::json {

namespace {

struct ZoneState {
    QTimeZone zone;
    bool resolved = false;
};

thread_local ZoneState* t_zone = nullptr;

simdjson::dom::parser& threadParser()
{
    thread_local simdjson::dom::parser parser;
    return parser;
}

thread_local std::string t_rewritten;

// The short texts that repeat across answers (route ids, names, colours), kept once per thread for
// the life of the process. They are handed out like string literals: copies share the characters
// without a reference count, so copying and dropping them costs nothing. The storage never shrinks,
// so it is capped; past the cap texts are simply converted each time.
class InternedTexts {
public:
    // Room for the longest identifiers that repeat on every item (the parking kinds run to 35).
    static constexpr size_t maxLength = 48;

    QString get(std::string_view text)
    {
        const Probe probe = probeOf(text);
        size_t index = probe.hash & (capacity - 1);
        // One slot is one cache line: a probe that hits reads nothing else for texts up to 16 bytes.
        for (size_t step = 0; step < capacity; ++step, index = (index + 1) & (capacity - 1)) {
            const Slot& slot = m_slots[index];
            if (slot.hash == 0) {
                if (m_count >= capacity / 2)
                    return toQString(text);
                return intern(index, text, probe);
            }
            if (slot.hash == probe.hash && slot.size == text.size() && slot.first == probe.first &&
                slot.last == probe.last &&
                (text.size() <= 16 || std::memcmp(slot.utf8, text.data(), text.size()) == 0))
                return slot.value;
        }
        return toQString(text);
    }

private:
    // The first and last eight bytes (zero-filled when shorter) and a hash over them and the length.
    // Up to sixteen bytes, equal first and last words and lengths mean equal texts.
    struct Probe {
        uint64_t first = 0;
        uint64_t last = 0;
        uint32_t hash = 0;
    };

    struct alignas(64) Slot {
        uint32_t hash = 0; // 0: empty
        uint32_t size = 0;
        uint64_t first = 0;
        uint64_t last = 0;
        const char* utf8 = nullptr;
        QString value;
    };

    static uint64_t word(const char* p)
    {
        uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    }

    static uint32_t halfWord(const char* p)
    {
        uint32_t w;
        std::memcpy(&w, p, 4);
        return w;
    }

    static Probe probeOf(std::string_view text)
    {
        Probe p;
        const char* s = text.data();
        const size_t n = text.size();
        if (n >= 8) {
            p.first = word(s);
            p.last = word(s + n - 8);
        } else if (n >= 4) {
            // Two overlapping loads; the bytes they share are the same, so or-ing them is exact.
            p.first = uint64_t(halfWord(s)) | uint64_t(halfWord(s + n - 4)) << (8 * (n - 4));
        } else if (n > 0) {
            p.first = uint64_t(static_cast<unsigned char>(s[0])) |
                      uint64_t(static_cast<unsigned char>(s[n / 2])) << (8 * (n / 2)) |
                      uint64_t(static_cast<unsigned char>(s[n - 1])) << (8 * (n - 1));
        }
        uint64_t h = (p.first * 0x9E3779B97F4A7C15ull) ^ (p.last + n) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        p.hash = static_cast<uint32_t>(h ^ (h >> 32)) | 1; // never 0, the empty tag
        return p;
    }

    // Out of line: a text is new only once, and the lookup stays small without it.
    Q_NEVER_INLINE QString intern(size_t index, std::string_view text, const Probe& probe)
    {
        const QString converted = toQString(text);
        // The UTF-8 key and the UTF-16 characters, both kept for good.
        const size_t utf16Bytes = size_t(converted.size()) * sizeof(char16_t);
        char* storage = allocate(text.size() + utf16Bytes + alignof(char16_t));
        if (!storage)
            return converted;
        std::memcpy(storage, text.data(), text.size());
        char* characters = storage + text.size() + (text.size() % alignof(char16_t));
        std::memcpy(characters, converted.utf16(), utf16Bytes);
        Slot& slot = m_slots[index];
        slot.hash = probe.hash;
        slot.utf8 = storage;
        slot.size = static_cast<uint32_t>(text.size());
        slot.first = probe.first;
        slot.last = probe.last;
        slot.value = QString::fromRawData(reinterpret_cast<const QChar*>(characters), converted.size());
        ++m_count;
        return slot.value;
    }

    // Bytes from storage that is never freed: the texts handed out may outlive this thread.
    char* allocate(size_t bytes)
    {
        if (m_chunkUsed + bytes > chunkSize) {
            if (m_chunks >= maxChunks)
                return nullptr;
            m_chunk = static_cast<char*>(::operator new(chunkSize));
            keepForGood(m_chunk);
            m_chunkUsed = 0;
            ++m_chunks;
        }
        char* out = m_chunk + m_chunkUsed;
        m_chunkUsed += (bytes + 7) & ~size_t(7);
        return out;
    }

    // Keeps the storage reachable after the thread's table is gone.
    static void keepForGood(void* chunk)
    {
        static QMutex mutex;
        static auto* chunks = new std::vector<void*>;
        QMutexLocker lock(&mutex);
        chunks->push_back(chunk);
    }

    static constexpr size_t capacity = 4096;
    static constexpr size_t chunkSize = 64 * 1024;
    static constexpr size_t maxChunks = 16;

    std::vector<Slot> m_slots = std::vector<Slot>(capacity);
    size_t m_count = 0;
    char* m_chunk = nullptr;
    size_t m_chunkUsed = chunkSize;
    size_t m_chunks = 0;
};

thread_local InternedTexts t_interned;

// The answer's bytes with the padding simdjson reads past the end; reused between parses.
thread_local std::vector<char> t_padded;

bool isNumberStart(char c)
{
    return c == '-' || (c >= '0' && c <= '9');
}
bool isNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// simdjson refuses numbers beyond 64-bit integers and beyond the double range. Rewrites such tokens
// (outside strings) so that they parse: a long integer gains ".0" and becomes a double, a value beyond
// the double range saturates. Returns false when there was nothing to rewrite.
bool rewriteOutOfRangeNumbers(QByteArrayView bytes, std::string& out)
{
    out.clear();
    out.reserve(size_t(bytes.size()) + 64);
    bool changed = false;
    bool inString = false;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const char c = *p;
        if (inString) {
            out.push_back(c);
            if (c == '\\' && p + 1 < end) {
                out.push_back(p[1]);
                p += 2;
                continue;
            }
            if (c == '"')
                inString = false;
            ++p;
            continue;
        }
        if (c == '"') {
            inString = true;
            out.push_back(c);
            ++p;
            continue;
        }
        if (!isNumberStart(c)) {
            out.push_back(c);
            ++p;
            continue;
        }
        const char* start = p;
        while (p < end && isNumberChar(*p))
            ++p;
        const std::string_view token(start, size_t(p - start));
        const bool integral = token.find_first_of(".eE") == std::string_view::npos;
        if (integral) {
            long long asSigned;
            unsigned long long asUnsigned;
            const bool fits =
                std::from_chars(token.data(), token.data() + token.size(), asSigned).ec == std::errc() ||
                std::from_chars(token.data(), token.data() + token.size(), asUnsigned).ec == std::errc();
            out.append(token);
            if (!fits) {
                out.append(".0");
                changed = true;
            }
            continue;
        }
        double value;
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        if (result.ec == std::errc::result_out_of_range) {
            // Overflow saturates; underflow reads as zero.
            const bool negative = token.front() == '-';
            const auto exponent = token.find_first_of("eE");
            const bool tiny = exponent != std::string_view::npos && token.size() > exponent + 1 &&
                              token[exponent + 1] == '-';
            out.append(tiny ? (negative ? "-0.0" : "0.0")
                            : (negative ? "-1.7976931348623157e308" : "1.7976931348623157e308"));
            changed = true;
        } else {
            out.append(token);
        }
    }
    return changed;
}

} // namespace

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void textsTogether(const std::string_view* texts, QString* out, size_t count)
{
    const auto together = [](std::string_view text) {
        unsigned char bits = 0;
        for (const char c : text)
            bits |= static_cast<unsigned char>(c);
        return !text.empty() && bits < 0x80;
    };
    // Each text keeps its terminating zero, as QString's own allocations do.
    qsizetype units = 0;
    size_t shared = 0;
    for (size_t i = 0; i < count; ++i) {
        if (together(texts[i])) {
            units += qsizetype(texts[i].size()) + 1;
            ++shared;
        } else {
            out[i] = toQString(texts[i]);
        }
    }
    if (shared == 0)
        return;
    auto [header, characters] = QTypedArrayData<char16_t>::allocate(units);
    Q_CHECK_PTR(header);
    // One reference for each text; the block goes with the last of them. No other thread sees the
    // block yet, so the count is set rather than raised one locked step at a time.
    header->ref_.storeRelaxed(int(shared));
    char16_t* p = characters;
    for (size_t i = 0; i < count; ++i) {
        if (!together(texts[i]))
            continue;
        char16_t* const start = p;
        for (const char c : texts[i])
            *p++ = char16_t(c);
        *p++ = 0;
        out[i] = QString(QString::DataPointer(header, start, qsizetype(texts[i].size())));
    }
}

void printPassedOver(const DecodingError& error)
{
    platform::Console::print(QStringLiteral("Passed over a feature placed off the earth:"), error.description());
}

void fail(DecodingError::Kind kind, QString detail)
{
    throw DecodingError::make(kind, std::move(detail));
}

QString typeName(Element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::ARRAY:
        return QStringLiteral("array");
    case simdjson::dom::element_type::OBJECT:
        return QStringLiteral("object");
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
        return QStringLiteral("integer");
    case simdjson::dom::element_type::DOUBLE:
        return QStringLiteral("number");
    case simdjson::dom::element_type::STRING:
        return QStringLiteral("string");
    case simdjson::dom::element_type::BOOL:
        return QStringLiteral("boolean");
    case simdjson::dom::element_type::NULL_VALUE:
        return QStringLiteral("null");
    }
    return {};
}

void failType(Element value, const char* expected)
{
    if (value.is_null())
        throw DecodingError::make(DecodingError::Kind::nullValue, QStringLiteral("expected ") + expected);
    throw DecodingError::make(DecodingError::Kind::wrongType, QStringLiteral("expected ") + expected +
                                                                  QStringLiteral(", got ") + typeName(value));
}

QString Reader<QString>::read(Element value)
{
    std::string_view text;
    if (value.get_string().get(text))
        failType(value, "string");
    return toQString(text);
}

bool Reader<bool>::read(Element value)
{
    bool b;
    if (value.get_bool().get(b))
        failType(value, "boolean");
    return b;
}

qint64 Reader<qint64>::read(Element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::INT64:
        return value.get_int64().value_unsafe();
    case simdjson::dom::element_type::UINT64:
        return -1; // beyond the signed range
    case simdjson::dom::element_type::DOUBLE: {
        const double d = value.get_double().value_unsafe();
        if (d != std::trunc(d))
            failType(value, "whole number");
        // 2^63 itself is out of range; -2^63 is not.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
            return -1;
        return static_cast<qint64>(d);
    }
    default:
        failType(value, "whole number");
    }
}

double Reader<double>::read(Element value)
{
    double d;
    if (value.get_double().get(d))
        failType(value, "number");
    return d;
}

float Reader<float>::read(Element value)
{
    const double d = Reader<double>::read(value);
    if (d > double(FLT_MAX))
        return FLT_MAX;
    if (d < -double(FLT_MAX))
        return -FLT_MAX;
    return static_cast<float>(d);
}

DateTimeZone Reader<DateTimeZone>::read(Element value)
{
    std::string_view text;
    if (value.get_string().get(text))
        failType(value, "string");
    const QString string = toQString(text);
    auto date = WireDate::parse(string);
    if (!date)
        fail(DecodingError::Kind::badDate, string);
    return {std::move(*date), deviceZone()};
}

DateTimeZone wireDate(const QString& text, std::string_view key)
{
    auto date = WireDate::parse(text);
    if (!date)
        throw DecodingError{DecodingError::Kind::badDate, toQString(key), text};
    return {std::move(*date), deviceZone()};
}

Object Reader<Object>::read(Element value)
{
    simdjson::dom::object object;
    if (value.get_object().get(object))
        failType(value, "object");
    return Object(object);
}

Array Reader<Array>::read(Element value)
{
    simdjson::dom::array array;
    if (value.get_array().get(array))
        failType(value, "array");
    return Array(array);
}

std::optional<Element> Object::scan(std::string_view key) const
{
    // The member at the cursor was tried already.
    if (m_cursor != m_end) {
        for (auto field = std::next(m_cursor); field != m_end; ++field) {
            if (keyIs(field, key))
                return take(field);
        }
    }
    for (auto field = m_object.begin(); field != m_cursor; ++field) {
        if (keyIs(field, key))
            return take(field);
    }
    return std::nullopt;
}

void Object::failText(const Member& member)
{
    if (!member.value)
        throw DecodingError{DecodingError::Kind::missingKey, member.name(), {}};
    try {
        failType(*member.value, "string");
    } catch (DecodingError& error) {
        error.prependKey(member.name());
        throw;
    }
}

QString Object::requiredShared(const Member& member)
{
    return sharedText(requiredText(member));
}

QString sharedText(std::string_view text)
{
    if (text.size() > InternedTexts::maxLength)
        return toQString(text);
    return t_interned.get(text);
}

namespace {

QVariant dynamicMember(Element value);
QVariant dynamicElement(Element value);

QVariantMap dynamicObject(simdjson::dom::object object)
{
    QVariantMap map;
    for (auto field : object) {
        QVariant v = dynamicMember(field.value);
        if (v.isValid())
            map.insert(toQString(field.key), std::move(v));
    }
    return map;
}

QVariantList dynamicArray(simdjson::dom::array array)
{
    QVariantList list;
    list.reserve(qsizetype(array.size()));
    for (Element element : array) {
        QVariant v = dynamicElement(element);
        if (v.isValid())
            list.append(std::move(v));
    }
    return list;
}

// Members try boolean, text, whole number, number, object, list in this order.
QVariant dynamicMember(Element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::BOOL:
        return value.get_bool().value_unsafe();
    case simdjson::dom::element_type::STRING:
        return toQString(value.get_string().value_unsafe());
    case simdjson::dom::element_type::INT64:
        return qint64(value.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
        // Beyond a signed whole number: the number attempt reads it.
        return double(value.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE: {
        const double d = value.get_double().value_unsafe();
        if (d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return qint64(d);
        return d;
    }
    case simdjson::dom::element_type::OBJECT:
        return dynamicObject(value.get_object().value_unsafe());
    case simdjson::dom::element_type::ARRAY:
        return dynamicArray(value.get_array().value_unsafe());
    case simdjson::dom::element_type::NULL_VALUE:
        break;
    }
    return {};
}

// Elements try boolean, number, text, object, list: a number in a list is always a double.
QVariant dynamicElement(Element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
    case simdjson::dom::element_type::DOUBLE:
        return value.get_double().value_unsafe();
    default:
        return dynamicMember(value);
    }
}

} // namespace

QVariantMap Object::dynamic() const
{
    return dynamicObject(m_object);
}

QVariantList Array::dynamic() const
{
    return dynamicArray(m_array);
}

QTimeZone deviceZone()
{
    if (!t_zone)
        return QTimeZone::systemTimeZone();
    if (!t_zone->resolved) {
        t_zone->zone = QTimeZone::systemTimeZone();
        t_zone->resolved = true;
    }
    return t_zone->zone;
}

ZoneScope::ZoneScope(const QTimeZone& zone)
    : m_hadPrevious(t_zone != nullptr)
{
    if (m_hadPrevious)
        m_previous = t_zone->resolved ? t_zone->zone : QTimeZone();
    else
        t_zone = new ZoneState;
    t_zone->zone = zone;
    t_zone->resolved = zone.isValid();
}

ZoneScope::~ZoneScope()
{
    if (m_hadPrevious) {
        t_zone->zone = m_previous;
        t_zone->resolved = m_previous.isValid();
    } else {
        delete t_zone;
        t_zone = nullptr;
    }
}

namespace {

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
        if (!memory.parser.parse_into_document(*document, memory.padded.data(), example.size(), false).get(root))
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

// Answers are read on the main loop's thread, so the cleanup it runs sees this thread's parser.
// Without a main loop (tools, fuzzers) it runs at once.
void releaseParserAfter(qsizetype answerSize)
{
    if (answerSize <= largeAnswerBytes)
        return;
    Cleanup& cleanup = threadCleanup();
    cleanup.releaseParser = cleanup.releaseParser || answerSize > parserReleaseThreshold;
    if (!rx::hasMainScheduler()) {
        cleanUp();
        return;
    }
    cleanup.timer = rx::Scheduler::main().postAfter(quietTime, cleanUp);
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

} // namespace model::json
