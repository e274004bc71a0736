#pragma once

#include <QtGlobal>

namespace sample {

// A fixed-sequence generator (splitmix64): the standard distributions differ between
// libraries, so the sample data draws its numbers from this alone.
class SampleRandom {
public:
    explicit SampleRandom(quint64 seed)
        : m_state(seed)
    {
    }

    quint64 next()
    {
        quint64 z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double between(double low, double high) { return low + (high - low) * unit(); }
    int below(int bound) { return bound <= 0 ? 0 : int(next() % quint64(bound)); }

    static quint64 hash(const QByteArray& text)
    {
        quint64 h = 1469598103934665603ULL;
        for (char c : text) {
            h ^= quint8(c);
            h *= 1099511628211ULL;
        }
        return h;
    }

private:
    quint64 m_state;
};

} // namespace sample
