#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace scenarios {

// Whether the keyboard's focus has come to rest, counted in turns of the event loop and in the still time
// between them. One turn counts for at most turnCountsAtMostMs of still time: a machine that stalls for
// seconds in one turn has not shown the focus still for seconds. The count starts again whenever the
// focus moves (to another item, another name or another place in the tree). The quiet time is the part
// of it in which the screen stood still too: what moves on the screen may still move the focus.
class FocusRest {
public:
    static constexpr qint64 turnCountsAtMostMs = 100;

    // A look after one turn of the loop, at `atMs` on the wait's clock: where the focus is, as what tells
    // one focused node from another, said as `name` in what the wait reports, and whether the screen
    // stands still.
    void look(qint64 atMs, const QString& identity, const QString& name, bool screenStill);
    // What was seen so far no longer counts, as though the focus had just moved (the bus read a node
    // that changed while it was asked).
    void restart();

    qint64 stillMs() const { return m_stillMs; }
    qint64 quietMs() const { return m_quietMs; }
    int stillTurns() const { return m_stillTurns; }
    bool restedFor(qint64 ms, int turns) const { return m_stillMs >= ms && m_stillTurns >= turns; }
    // Where the focus was seen, in order ("Search > Parking > Car parks"); a long way keeps its start and
    // its end.
    QString way() const;
    // The rest so far, in words: "0.3 s over 12 turns, 0.2 s of it on a still screen".
    QString restInWords() const;

private:
    static constexpr int wayKept = 24;

    std::optional<qint64> m_lastLookMs;
    std::optional<QString> m_identity;
    qint64 m_stillMs = 0;
    qint64 m_quietMs = 0;
    int m_stillTurns = 0;
    QStringList m_way;
    int m_wayLeftOut = 0;
};

} // namespace scenarios
