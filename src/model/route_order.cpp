#include "model/route_order.h"

#include <QSet>
#include <QVarLengthArray>

#include <limits>
#include <optional>

namespace model {

namespace {

// An optional sign and ASCII digits only, within the signed 64-bit range; leading zeros allowed.
std::optional<qint64> wholeNumber(const QString& name)
{
    const qsizetype n = name.size();
    qsizetype i = 0;
    const bool negative = n > 0 && name[0] == QLatin1Char('-');
    if (negative || (n > 0 && name[0] == QLatin1Char('+')))
        i = 1;
    if (i == n)
        return std::nullopt;
    // Accumulate towards the negative side, which holds one value more than the positive one.
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = name[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

bool isAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// A route's place in the order. The sort moves pointers to keys, never the keys themselves: a key
// copied right after it was written stalls on the partial stores of its fields.
struct SortKey {
    const Route* route = nullptr;
    qint64 number = 0;
    qint32 text = -1; // index into the texts of names beyond ASCII
    qint32 isNumber = 0;
};

class SortKeys {
public:
    void fill(SortKey& key, const Route& r)
    {
        key.route = &r;
        if (const auto number = wholeNumber(r.name)) {
            key.number = *number;
            key.isNumber = 1;
        } else if (!isAscii(r.name)) {
            key.text = addText(r.name);
        }
    }

    SortKey keyOf(const Route& r)
    {
        SortKey key;
        fill(key, r);
        return key;
    }

    bool before(const SortKey& a, const SortKey& b) const
    {
        if (a.isNumber && b.isNumber)
            return a.number < b.number;
        if (a.text < 0 && b.text < 0) {
            // ASCII lower-casing and code-unit order equal the full rules for ASCII names.
            const QString& x = a.route->name;
            const QString& y = b.route->name;
            const qsizetype n = std::min(x.size(), y.size());
            for (qsizetype i = 0; i < n; ++i) {
                const char16_t cx = asciiLower(x[i].unicode());
                const char16_t cy = asciiLower(y[i].unicode());
                if (cx != cy)
                    return cx < cy;
            }
            return x.size() < y.size();
        }
        const QList<uint> ta = a.text >= 0 ? m_texts[a.text] : lowered(a.route->name);
        const QList<uint> tb = b.text >= 0 ? m_texts[b.text] : lowered(b.route->name);
        return std::lexicographical_compare(ta.begin(), ta.end(), tb.begin(), tb.end());
    }

private:
    // Kept out of line, so that the common ASCII keys are built in place.
    Q_NEVER_INLINE qint32 addText(const QString& name)
    {
        m_texts.append(lowered(name));
        return qint32(m_texts.size() - 1);
    }

    // Full lower-casing, then the scalar values of the canonical (NFC) form.
    static QList<uint> lowered(const QString& name)
    {
        return name.toLower().normalized(QString::NormalizationForm_C).toUcs4();
    }

    QVarLengthArray<QList<uint>, 2> m_texts;
};

// A bottom-up merge sort of n items, using a buffer of n more: every index stays within bounds
// whatever the comparator answers, and an item moves ahead of an earlier one only when the
// comparator says so, so it is stable. The sorted items end in `items`.
template <class T, class Before>
void mergeSort(T* items, T* buffer, qsizetype n, const Before& before)
{
    T* from = items;
    T* to = buffer;
    for (qsizetype width = 1; width < n; width *= 2) {
        for (qsizetype lo = 0; lo < n; lo += 2 * width) {
            const qsizetype mid = std::min(lo + width, n);
            const qsizetype hi = std::min(lo + 2 * width, n);
            qsizetype i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                to[k++] = before(from[j], from[i]) ? from[j++] : from[i++];
            while (i < mid)
                to[k++] = from[i++];
            while (j < hi)
                to[k++] = from[j++];
        }
        std::swap(from, to);
    }
    if (from != items)
        std::copy(from, from + n, items);
}

} // namespace

bool RouteOrder::before(const Route& a, const Route& b)
{
    SortKeys keys;
    return keys.before(keys.keyOf(a), keys.keyOf(b));
}

QList<Route> RouteOrder::deduplicatedAndSorted(QList<Route> routes)
{
    if (routes.size() < 2)
        return routes;
    // The keys point into the list and the routes are moved out of it below: own the data first, so
    // that a list shared with the caller is never touched.
    Route* const data = routes.data();
    const qsizetype count = routes.size();
    SortKeys order;
    QVarLengthArray<SortKey, 16> keys;
    if (count <= 16) {
        for (qsizetype i = 0; i < count; ++i) {
            bool seen = false;
            for (const SortKey& k : keys)
                seen = seen || *k.route == data[i];
            if (!seen)
                order.fill(keys.emplace_back(), data[i]);
        }
    } else {
        QSet<Route> seen;
        seen.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            if (!seen.contains(data[i])) {
                seen.insert(data[i]);
                order.fill(keys.emplace_back(), data[i]);
            }
        }
    }
    const qsizetype n = keys.size();
    QVarLengthArray<const SortKey*, 16> sorted(n);
    QVarLengthArray<const SortKey*, 16> buffer(n);
    for (qsizetype i = 0; i < n; ++i)
        sorted[i] = &keys[i];
    mergeSort(sorted.data(), buffer.data(), n,
              [&](const SortKey* a, const SortKey* b) { return order.before(*a, *b); });

    // Routes ahead of the first one that moved stay where they are.
    qsizetype first = 0;
    while (first < n && sorted[first]->route == data + first)
        ++first;
    if (first == count)
        return routes;
    // Each key names a distinct element of the list this function owns, so each is moved out once.
    QVarLengthArray<Route, 16> ordered;
    ordered.reserve(n - first);
    for (qsizetype i = first; i < n; ++i)
        ordered.append(std::move(data[sorted[i]->route - data]));
    routes.resize(n);
    for (qsizetype i = first; i < n; ++i)
        routes[i] = std::move(ordered[i - first]);
    return routes;
}

} // namespace model
