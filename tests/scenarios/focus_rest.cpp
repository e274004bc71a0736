/*
 * Adds up how long the focus has stayed put, one look at a time. A look that finds a new identity
 * zeroes the counts and adds no time; later looks add the time since the one before. The list of
 * places outlives restarts.
 */
#include "focus_rest.h"

#include <algorithm>

namespace scenarios {

void FocusRest::look(qint64 atMs, const QString& identity, const QString& name, bool screenStill)
{
    if (m_identity != identity) {
        m_identity = identity;
        restart();
        if (m_way.isEmpty() || m_way.last() != name) {
            m_way.append(name);
            // The first few places and the last ones tell where it went; the middle of a long way does not.
            if (m_way.size() > wayKept) {
                // Dropping the fourth entry keeps the first three and the newest; way() splits at
                // the same place.
                m_way.removeAt(3);
                ++m_wayLeftOut;
            }
        }
    } else if (m_lastLookMs) {
        // Looks at 0, 30 and 500 ms add 30 and then 100, giving 130.
        const qint64 turn = std::clamp(atMs - *m_lastLookMs, qint64(0), turnCountsAtMostMs);
        m_stillMs += turn;
        ++m_stillTurns;
        if (screenStill)
            m_quietMs += turn;
    }
    m_lastLookMs = atMs;
}

void FocusRest::restart()
{
    m_stillMs = 0;
    m_quietMs = 0;
    m_stillTurns = 0;
}

QString FocusRest::way() const
{
    if (m_wayLeftOut == 0)
        return m_way.join(QStringLiteral(" > "));
    return m_way.mid(0, 3).join(QStringLiteral(" > ")) + QStringLiteral(" > (%1 more) > ").arg(m_wayLeftOut) +
           m_way.mid(3).join(QStringLiteral(" > "));
}

QString FocusRest::restInWords() const
{
    const auto seconds = [](qint64 ms) { return QString::number(double(ms) / 1000, 'f', 1); };
    return seconds(m_stillMs) + QStringLiteral(" s over %1 turns, ").arg(m_stillTurns) + seconds(m_quietMs) +
           QStringLiteral(" s of it on a still screen");
}

} // namespace scenarios
