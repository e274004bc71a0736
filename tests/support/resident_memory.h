#pragma once

#include "support/sanitizers.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <unistd.h>

namespace testsupport {

// Whether freed memory goes back to the kernel as the release asks: the address sanitizer's allocator
// holds freed blocks in quarantine and never hands them back on a trim.
inline constexpr bool residentMemoryFollowsFrees()
{
    return !underAddressSanitizer();
}

// Resident memory of the process, from the kernel's count of its pages; -1 when unreadable.
inline qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// A stops answer as the backend writes it, about 450 bytes a stop, spread over a grid of 0.0005 degrees
// around the city centre.
inline QByteArray stopsAnswer(int count)
{
    QByteArray out = R"({"type":"FeatureCollection","features":[)";
    out.reserve(qsizetype(count) * 460 + 64);
    for (int i = 0; i < count; ++i) {
        const QByteArray id = QByteArray::number(10000 + i);
        const QByteArray route = QByteArray::number(i % 90);
        out += (i ? "," : "") + QByteArray(R"({"type":"Feature","geometry":{"type":"Point","coordinates":[)") +
               QByteArray::number(144.9 + (i / 300) * 0.0005, 'f', 6) + "," +
               QByteArray::number(-37.75 - (i % 300) * 0.0005, 'f', 6) +
               R"(]},"properties":{"property-identifier":"point_of_interest","id":")" + id +
               R"(","name":"Stop )" + id +
               R"( Street","type":"tram_stop","point-of-interest-details":{"address":")" + id +
               R"( Example Rd, Melbourne","routes":[{"id":"R-)" + route + R"(","name":")" + route +
               R"(","color":"FFB531","nightService":false}],"disruptions":[]}}})";
    }
    return out + "]}";
}

} // namespace testsupport
