#include "model/json_reader.h"

#include <gtest/gtest.h>

#include <malloc.h>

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

TEST(ParserMemory, ALargeAnswerGivesItsBuffersBackOnceRead)
{
    const QByteArray small = stopsAnswer(100);
    const QByteArray large = stopsAnswer(150000); // about 4 MB, a parser of several times that
    ASSERT_GT(large.size(), json::parserReleaseThreshold);
    ASSERT_EQ(elementCount(small), 100); // the parser as the app has it between answers

    const qint64 before = allocatedBytes();
    ASSERT_EQ(elementCount(large), 150000);
    EXPECT_LT(allocatedBytes() - before, 1024 * 1024);

    // The parser reads on as before, small answers keeping their buffers.
    EXPECT_EQ(elementCount(small), 100);
    EXPECT_EQ(elementCount(large), 150000);
    EXPECT_EQ(elementCount(small), 100);
    EXPECT_LT(allocatedBytes() - before, 1024 * 1024);
}

} // namespace
