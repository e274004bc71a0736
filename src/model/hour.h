#pragma once

#include <QHashFunctions>
#include <QString>

namespace model {

// One opening interval as the backend sends it ("HH:mm"; "" where none was sent).
struct Hour {
    QString openTime;
    QString closeTime;

    friend bool operator==(const Hour&, const Hour&) = default;
};

inline size_t qHash(const Hour& h, size_t seed = 0)
{
    return qHashMulti(seed, h.openTime, h.closeTime);
}

} // namespace model
