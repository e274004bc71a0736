#pragma once

#include "model/decoded.h"

#include <QByteArrayView>
#include <QTimeZone>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the input as the decoders take it, and the device's zone.
namespace fuzz {

inline QByteArrayView bytes(const uint8_t* data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A zone with daylight saving, so timestamps in its gaps and overlaps are read too.
QTimeZone deviceZone();

// A failed decoding is logged with its description: build that too.
template <class T>
void describe(const model::Decoded<T>& decoded)
{
    if (!decoded.ok())
        static_cast<void>(decoded.error().description());
}

} // namespace fuzz
