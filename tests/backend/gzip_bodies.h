#pragma once

// Gzip answer bodies for the backend's tests, made with zlib.

#include <QByteArray>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>

namespace testsupport {

// A gzip member of the bytes that piece(i) gives until it gives none, compressed as it goes, so that
// a bomb's inflated size is never held here either.
inline QByteArray gzipped(const std::function<QByteArray(int)>& piece)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (int i = 0;; ++i) {
        QByteArray in = piece(i);
        const int flush = in.isEmpty() ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef*>(in.data());
        stream.avail_in = uInt(in.size());
        int status = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            status = deflate(&stream, flush);
            out.append(buffer.constData(), buffer.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&stream);
    return out;
}

inline QByteArray gzipped(const QByteArray& plain)
{
    return gzipped([&plain](int i) { return i == 0 ? plain : QByteArray(); });
}

// Zeros, a piece at a time: a few kB on the wire for every MB inflated.
inline QByteArray gzippedZeros(qint64 size)
{
    return gzipped([size](int i) {
        constexpr qint64 piece = 1024 * 1024;
        return QByteArray(qsizetype(std::clamp<qint64>(size - i * piece, 0, piece)), '\0');
    });
}

} // namespace testsupport
