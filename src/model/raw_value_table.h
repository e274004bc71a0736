#pragma once

#include <QList>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

namespace model {

// The wire texts of an enumeration whose cases are numbered in the order of its table: case i has the
// text of entry i. Each table's own file keeps its other columns (titles, string keys) beside the text.
template <class E>
struct RawValueTable {
    // Entries that are the texts themselves.
    template <std::size_t N>
    static std::optional<E> find(const std::array<const char16_t*, N>& raws, QStringView text)
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (text == QStringView(raws[i]))
                return E(i);
        }
        return std::nullopt;
    }

    // Entries with a text member among other columns.
    template <class Entry, std::size_t N, class Raw>
    static std::optional<E> find(const std::array<Entry, N>& entries, Raw Entry::*raw, QStringView text)
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (text == QStringView(entries[i].*raw))
                return E(i);
        }
        return std::nullopt;
    }

    // Whether a table that also names its cases lists them in their order, as the lookups assume.
    template <class Entry, std::size_t N>
    static constexpr bool inOrder(const std::array<Entry, N>& entries)
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (entries[i].type != E(i))
                return false;
        }
        return true;
    }

    // Every case, in table order.
    static QList<E> all(std::size_t count)
    {
        QList<E> cases;
        cases.reserve(qsizetype(count));
        for (std::size_t i = 0; i < count; ++i)
            cases.append(E(i));
        return cases;
    }
};

} // namespace model
