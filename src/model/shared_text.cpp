#include "model/shared_text.h"

#include "model/answer_reading.h"
#include "model/json_reader.h"

#include <QMutex>

#include <cstdint>
#include <cstring>
#include <vector>

namespace model::json {

namespace {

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

} // namespace

QString sharedText(std::string_view text)
{
    if (text.size() > InternedTexts::maxLength)
        return toQString(text);
    return t_interned.get(text);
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

} // namespace model::json
