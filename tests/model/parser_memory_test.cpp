#include "model/geojson_feature.h"
#include "model/json_reader.h"
#include "model/point_of_interest.h"
#include "rx/virtual_scheduler.h"
#include "support/resident_memory.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>

namespace json = model::json;

namespace {

// Bytes the process holds from the allocator (heap in use and mapped blocks).
qint64 allocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

qsizetype elementCount(const QByteArray& bytes)
{
    const auto decoded = json::run<qsizetype>(bytes, QTimeZone::utc(), [](json::Element root) {
        return qsizetype(root.get_array().value_unsafe().size());
    });
    return decoded.value();
}

QByteArray stopsAnswer(qsizetype count)
{
    QByteArray out = "[";
    out.reserve(count * 40);
    for (qsizetype i = 0; i < count; ++i)
        out += (i ? "," : "") + QByteArray(R"({"id":"S)") + QByteArray::number(i) + R"(","lat":-37.81})";
    return out + "]";
}

// An answer is read where it lies when the padding the parser reads past its end stays on the page of
// its last byte, and copied otherwise: bytes that end anywhere near the end of a page, whose next page
// cannot be read, read alike, in the parser's own document and in a held one.
TEST(ParserMemory, AnAnswerEndingNearAnUnreadablePageReadsAlike)
{
    const long page = sysconf(_SC_PAGESIZE);
    char* pages = static_cast<char*>(
        mmap(nullptr, size_t(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages + page, size_t(page), PROT_NONE), 0);
    const QByteArray answer = stopsAnswer(40);
    ASSERT_LT(answer.size() + 200, page);
    for (qsizetype gap = 0; gap <= 130; ++gap) {
        char* at = pages + page - gap - answer.size();
        std::memcpy(at, answer.constData(), size_t(answer.size()));
        const QByteArrayView bytes(at, answer.size());
        const json::ParsedAnswer parsed(bytes);
        EXPECT_EQ(parsed.root().get_array().value_unsafe().size(), 40u) << gap;
        const json::HeldAnswer held(bytes);
        EXPECT_EQ(held.root().at(39)["id"].get_string().value_unsafe(), "S39") << gap;
    }
    munmap(pages, size_t(2 * page));
}

TEST(ParserMemory, ALargeAnswerGivesItsBuffersBackOnceRead)
{
    const QByteArray small = stopsAnswer(100);
    const QByteArray large = stopsAnswer(350000); // about 10 MB, a parser of several times that
    ASSERT_GT(large.size(), json::parserReleaseThreshold);
    ASSERT_EQ(elementCount(small), 100); // the parser as the app has it between answers

    const qint64 before = allocatedBytes();
    ASSERT_EQ(elementCount(large), 350000);
    EXPECT_LT(allocatedBytes() - before, 1024 * 1024);

    // The parser reads on as before, small answers keeping their buffers.
    EXPECT_EQ(elementCount(small), 100);
    EXPECT_EQ(elementCount(large), 350000);
    EXPECT_EQ(elementCount(small), 100);
    EXPECT_LT(allocatedBytes() - before, 1024 * 1024);
}

TEST(ParserMemory, ALargeHeldAnswerGivesItsDocumentBackOnceLetGo)
{
    const QByteArray small = stopsAnswer(100);
    const QByteArray large = stopsAnswer(350000);
    {
        const json::HeldAnswer warm(small); // a spare document, as the app has one between answers
    }
    const qint64 before = allocatedBytes();
    {
        const json::HeldAnswer held(large);
        ASSERT_EQ(held.root().get_array().value_unsafe().size(), 350000u);
    }
    EXPECT_LT(allocatedBytes() - before, 1024 * 1024);

    // Held answers read on as before, small ones keeping their documents.
    for (const QByteArray* bytes : {&small, &large, &small}) {
        const json::HeldAnswer held(*bytes);
        EXPECT_EQ(held.root().get_array().value_unsafe().size(), size_t(bytes == &large ? 350000 : 100));
    }
    EXPECT_LT(allocatedBytes() - before, 1024 * 1024);
}

// With a release hook, a large answer asks for its memory to be seen to once answers have been quiet for
// a second: the answers of a burst keep the buffers, and each ask stands in for the one before.
TEST(ParserMemory, ALargeAnswerAsksTheHookToReleaseOnceAnswersAreQuiet)
{
    rx::VirtualScheduler scheduler;
    int asks = 0;
    const json::ScopedReleaseHook hook([&](std::chrono::milliseconds quiet, std::function<void()> release) {
        ++asks;
        EXPECT_EQ(quiet, std::chrono::milliseconds(1000));
        return scheduler.postAfter(quiet, std::move(release));
    });
    const QByteArray small = stopsAnswer(100);
    const QByteArray large = stopsAnswer(350000);
    ASSERT_EQ(elementCount(small), 100);
    EXPECT_EQ(asks, 0); // a small answer asks nothing
    const qint64 before = allocatedBytes();

    // The sanitizer's allocator reports no heap figures: there only the asks are counted.
    const bool counted = testsupport::residentMemoryFollowsFrees();
    ASSERT_EQ(elementCount(large), 350000);
    EXPECT_EQ(asks, 1);
    scheduler.advance(500);
    if (counted) {
        EXPECT_GT(allocatedBytes() - before, 8 * 1024 * 1024); // kept for the next answer of a burst
    }
    ASSERT_EQ(elementCount(large), 350000);
    EXPECT_EQ(asks, 2);
    scheduler.advance(999);
    if (counted) {
        EXPECT_GT(allocatedBytes() - before, 8 * 1024 * 1024); // the first ask went with the second
    }
    scheduler.advance(1);
    EXPECT_LT(allocatedBytes() - before, 1024 * 1024);
}

// An answer under the threshold keeps the parser's buffers and its document through a burst, and once no
// large answer has come for a while longer they go too, parser's and held alike; an answer in between
// puts that off.
TEST(ParserMemory, BuffersUnderTheThresholdGoOnceNoLargeAnswerHasComeForAWhile)
{
    rx::VirtualScheduler scheduler;
    const json::ScopedReleaseHook hook([&](std::chrono::milliseconds quiet, std::function<void()> release) {
        return scheduler.postAfter(quiet, std::move(release));
    });
    if (!testsupport::residentMemoryFollowsFrees())
        GTEST_SKIP() << "the sanitizer's allocator reports no heap figures";
    const QByteArray small = stopsAnswer(100);
    const QByteArray large = stopsAnswer(100000); // about 3 MB: kept through a burst
    ASSERT_GT(large.size(), json::largeAnswerBytes);
    ASSERT_LT(large.size(), json::parserReleaseThreshold);
    ASSERT_EQ(elementCount(small), 100);
    {
        const json::HeldAnswer warm(small);
    }
    scheduler.advance(20000);
    const qint64 before = allocatedBytes();

    const auto readBoth = [&] {
        ASSERT_EQ(elementCount(large), 100000);
        const json::HeldAnswer held(large);
        ASSERT_EQ(held.root().get_array().value_unsafe().size(), 100000u);
    };
    readBoth();
    scheduler.advance(1000);
    EXPECT_GT(allocatedBytes() - before, 4 * 1024 * 1024); // kept for the next answer of a burst
    scheduler.advance(8000);
    readBoth(); // a large answer within the while puts the release off
    scheduler.advance(9999);
    EXPECT_GT(allocatedBytes() - before, 4 * 1024 * 1024);
    scheduler.advance(1);
    EXPECT_LT(allocatedBytes() - before, 1024 * 1024);
    // And the parser reads on.
    readBoth();
    EXPECT_EQ(elementCount(small), 100);
}

qsizetype decodedStops(const QByteArray& bytes)
{
    const auto decoded =
        model::decode<model::GeoJSONFeatureCollection<model::PointOfInterest>>(bytes, QTimeZone::utc());
    return decoded.ok() ? decoded->features.size() : -1;
}

// The records of a 50,000-stop answer and the parser's buffers for it come to well over 100 MB; once
// they are dropped and the loop has been quiet for a second, the process is back near where it was.
TEST(ParserMemory, ResidentMemoryComesBackAfterAFiftyThousandStopAnswer)
{
    if (!testsupport::residentMemoryFollowsFrees())
        GTEST_SKIP() << "the sanitizer's allocator keeps freed memory";
    rx::VirtualScheduler scheduler;
    const json::ScopedReleaseHook hook([&](std::chrono::milliseconds quiet, std::function<void()> release) {
        return scheduler.postAfter(quiet, std::move(release));
    });
    const QByteArray small = testsupport::stopsAnswer(200);
    const QByteArray large = testsupport::stopsAnswer(50000);
    ASSERT_GT(large.size(), json::parserReleaseThreshold);
    ASSERT_EQ(decodedStops(small), 200);
    scheduler.runUntilIdle();
    malloc_trim(0); // the level to come back to, with nothing left over from making the answers

    const qint64 before = testsupport::residentBytes();
    ASSERT_GT(before, 0);
    ASSERT_EQ(decodedStops(large), 50000);
    scheduler.advance(1000);
    EXPECT_LT(testsupport::residentBytes() - before, 10 * 1024 * 1024);

    // A small answer after it reads as before.
    EXPECT_EQ(decodedStops(small), 200);
    scheduler.advance(1000);
    EXPECT_LT(testsupport::residentBytes() - before, 10 * 1024 * 1024);
}

} // namespace
