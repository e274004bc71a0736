#include "model/route_order.h"

#include <QSet>
#include <QVarLengthArray>

#include <charconv>
#include <optional>

namespace model {

namespace {

std::optional<qint64> wholeNumber(const QString& name)
{
    const qsizetype n = name.size();
    if (n == 0 || n > 21)
        return std::nullopt;
    char buffer[24];
    qsizetype out = 0;
    qsizetype i = 0;
    if (name[0] == QLatin1Char('+')) {
        i = 1;
    } else if (name[0] == QLatin1Char('-')) {
        buffer[out++] = '-';
        i = 1;
    }
    if (i == n)
        return std::nullopt;
    for (; i < n; ++i) {
        const char16_t c = name[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        buffer[out++] = char(c);
    }
    qint64 value;
    const auto result = std::from_chars(buffer, buffer + out, value);
    if (result.ec != std::errc() || result.ptr != buffer + out)
        return std::nullopt;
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

char16_t asciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

struct SortKey {
    const Route* route = nullptr;
    std::optional<qint64> number;
    bool ascii = true;
    QList<uint> text; // lower-cased NFC scalar values, only for names beyond ASCII
};

SortKey keyOf(const Route& r)
{
    SortKey key{&r, wholeNumber(r.name), true, {}};
    if (!key.number && !isAscii(r.name)) {
        key.ascii = false;
        key.text = r.name.toLower().normalized(QString::NormalizationForm_C).toUcs4();
    }
    return key;
}

bool keyBefore(const SortKey& a, const SortKey& b)
{
    if (a.number && b.number)
        return *a.number < *b.number;
    if (a.ascii && b.ascii) {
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
    const QList<uint> ta = a.ascii ? a.route->name.toLower().toUcs4() : a.text;
    const QList<uint> tb = b.ascii ? b.route->name.toLower().toUcs4() : b.text;
    return std::lexicographical_compare(ta.begin(), ta.end(), tb.begin(), tb.end());
}

// Both sorts below keep every index within bounds whatever the comparator answers, and move an element
// ahead of an earlier one only when the comparator says so.
template <class Keys>
void insertionSort(Keys& keys)
{
    for (qsizetype i = 1; i < keys.size(); ++i) {
        SortKey moving = std::move(keys[i]);
        qsizetype j = i;
        while (j > 0 && keyBefore(moving, keys[j - 1])) {
            keys[j] = std::move(keys[j - 1]);
            --j;
        }
        keys[j] = std::move(moving);
    }
}

template <class Keys>
void mergeSort(Keys& keys)
{
    const qsizetype n = keys.size();
    Keys buffer(n);
    for (qsizetype width = 1; width < n; width *= 2) {
        for (qsizetype lo = 0; lo < n; lo += 2 * width) {
            const qsizetype mid = std::min(lo + width, n);
            const qsizetype hi = std::min(lo + 2 * width, n);
            qsizetype i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                if (keyBefore(keys[j], keys[i]))
                    buffer[k++] = std::move(keys[j++]);
                else
                    buffer[k++] = std::move(keys[i++]);
            }
            while (i < mid)
                buffer[k++] = std::move(keys[i++]);
            while (j < hi)
                buffer[k++] = std::move(keys[j++]);
        }
        std::swap(keys, buffer);
    }
}

} // namespace

bool RouteOrder::before(const Route& a, const Route& b) { return keyBefore(keyOf(a), keyOf(b)); }

QList<Route> RouteOrder::deduplicatedAndSorted(QList<Route> routes)
{
    const QList<Route>& source = routes;
    QVarLengthArray<SortKey, 16> keys;
    keys.reserve(source.size());
    if (source.size() <= 16) {
        for (const Route& r : source) {
            bool seen = false;
            for (const SortKey& k : keys)
                seen = seen || *k.route == r;
            if (!seen)
                keys.append(keyOf(r));
        }
    } else {
        QSet<Route> seen;
        seen.reserve(source.size());
        for (const Route& r : source) {
            if (!seen.contains(r)) {
                seen.insert(r);
                keys.append(keyOf(r));
            }
        }
    }
    if (keys.size() <= 16)
        insertionSort(keys);
    else
        mergeSort(keys);

    bool unchanged = keys.size() == source.size();
    for (qsizetype i = 0; unchanged && i < keys.size(); ++i)
        unchanged = keys[i].route == &source[i];
    if (unchanged)
        return routes;
    // Reorder in place: each key names a distinct element, so each is moved out once.
    QVarLengthArray<Route, 16> ordered;
    ordered.reserve(keys.size());
    for (const SortKey& k : keys)
        ordered.append(std::move(*const_cast<Route*>(k.route)));
    routes.resize(ordered.size());
    for (qsizetype i = 0; i < ordered.size(); ++i)
        routes[i] = std::move(ordered[i]);
    return routes;
}

} // namespace model
