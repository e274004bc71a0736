#pragma once

#include "model/opening_hour.h"

#include <QList>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace model {

// Car parks mostly keep one of a few sets of opening hours: what a set gives (its status for a stay,
// its marker) is worked out once, and the car parks that keep the set share its first list. The first
// `capacity` sets met are kept; a set met after them is worked out each time it comes, so a run of
// unlike hours costs no more than it would without this.
template <typename Value = std::monostate>
class OpeningHoursOnce {
public:
    static constexpr std::size_t capacity = 16;

    struct Entry {
        // The first list met of these hours.
        QList<OpeningHour> hours;
        Value value;
    };

    OpeningHoursOnce() { m_known.reserve(capacity); }

    // The entry of hours equal to `hours`; the first time, its value is make(list).
    template <typename Make>
    const Entry& of(const QList<OpeningHour>& hours, Make&& make)
    {
        if (const Entry* known = find(std::span<const OpeningHour>(hours.constData(), std::size_t(hours.size()))))
            return *known;
        return keep(hours, std::forward<Make>(make));
    }
    template <typename Make>
    const Entry& of(std::span<const OpeningHour> hours, Make&& make)
    {
        if (const Entry* known = find(hours))
            return *known;
        return keep(QList<OpeningHour>(hours.begin(), hours.end()), std::forward<Make>(make));
    }

    // The first list met of hours equal to `hours`.
    const QList<OpeningHour>& shared(std::span<const OpeningHour> hours)
        requires std::is_same_v<Value, std::monostate>
    {
        return of(hours, [](const QList<OpeningHour>&) { return std::monostate{}; }).hours;
    }

    std::size_t keptCount() const { return m_known.size(); }

private:
    const Entry* find(std::span<const OpeningHour> hours) const
    {
        for (const Entry& entry : m_known) {
            // Car parks that share a list need no comparison of its days.
            if (entry.hours.constData() == hours.data() && std::size_t(entry.hours.size()) == hours.size())
                return &entry;
            if (std::equal(hours.begin(), hours.end(), entry.hours.cbegin(), entry.hours.cend()))
                return &entry;
        }
        return nullptr;
    }

    template <typename Make>
    const Entry& keep(QList<OpeningHour> hours, Make&& make)
    {
        Value value = make(std::as_const(hours));
        if (m_known.size() < capacity) {
            m_known.push_back(Entry{std::move(hours), std::move(value)});
            return m_known.back();
        }
        m_passing.emplace(Entry{std::move(hours), std::move(value)});
        return *m_passing;
    }

    std::vector<Entry> m_known;
    // A set met after the kept ones, until the next such.
    std::optional<Entry> m_passing;
};

} // namespace model
