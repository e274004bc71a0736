/*
 * Turns a finger's travel into a card's position and chooses where the card comes to rest.
 * dragChanged drops moves that are too short, against the rest's rule or too low, and hands the
 * others to follow; dragEnded reports a dismissal, or settles the card at the rest named by
 * chooseRest or back at its start. m_startingTopPadding is the base for both and stays fixed while
 * the finger moves. The setters signal only real changes, so repeated values do not wake the bound
 * view.
 */
#include "cards/card_drag.h"

#include <algorithm>
#include <cmath>

namespace cards {

CardDrag::CardDrag(QObject* parent)
    : QObject(parent)
{
}

void CardDrag::setRests(const QList<qreal>& rests)
{
    if (m_rests == rests)
        return;
    m_rests = rests;
    emit restsChanged();
}

void CardDrag::setStartThreshold(qreal threshold)
{
    if (m_startThreshold == threshold)
        return;
    m_startThreshold = threshold;
    emit rulesChanged();
}

void CardDrag::setSwitchTravel(qreal travel)
{
    if (m_switchTravel == travel)
        return;
    m_switchTravel = travel;
    emit rulesChanged();
}

void CardDrag::setFollows(const QList<int>& follows)
{
    if (m_follows == follows)
        return;
    m_follows = follows;
    emit rulesChanged();
}

void CardDrag::setFollowsAfter(const QList<qreal>& travels)
{
    if (m_followsAfter == travels)
        return;
    m_followsAfter = travels;
    emit rulesChanged();
}

void CardDrag::setGrabOffset(qreal offset)
{
    if (m_grabOffset == offset)
        return;
    m_grabOffset = offset;
    emit rulesChanged();
}

void CardDrag::setFollowLimit(qreal limit)
{
    if (m_followLimit == limit)
        return;
    m_followLimit = limit;
    emit rulesChanged();
}

void CardDrag::setDismissOffset(qreal offset)
{
    if (m_dismissOffset == offset)
        return;
    m_dismissOffset = offset;
    emit rulesChanged();
}

qreal CardDrag::restPadding(int index) const
{
    // An index outside the rests falls back to the padding the last drag began from.
    return index >= 0 && index < m_rests.size() ? m_rests.at(index) : m_startingTopPadding;
}

bool CardDrag::followsFrom(qreal dy) const
{
    // Both lists may be shorter than the rests: a missing rule means the card follows both ways, a
    // missing travel means none is needed.
    const bool known = m_restIndex >= 0 && m_restIndex < m_follows.size();
    const int rule = known ? m_follows.at(m_restIndex) : FollowBoth;
    const qreal after =
        m_restIndex >= 0 && m_restIndex < m_followsAfter.size() ? m_followsAfter.at(m_restIndex) : 0;
    switch (rule) {
    case FollowUp:
        // Upward travel is negative. With a needed travel of 30, a dy of -31 is followed and -30
        // is not.
        return dy < -after;
    case FollowDown:
        return dy > after;
    case FollowBoth:
        return true;
    // Covers FollowNone and also numbers outside the enum, since the list holds plain integers.
    default:
        return false;
    }
}

void CardDrag::dragChanged(qreal dy, qreal fingerY)
{
    if (std::abs(dy) < m_startThreshold || !followsFrom(dy))
        return;
    // A finger at or below the limit leaves the card at the last place it was followed to.
    if (!std::isnan(fingerY) && fingerY >= m_followLimit)
        return;
    aboutToMove();
    // Settling is switched off before the position changes, or the view would animate each step
    // and lag behind the finger.
    setSettling(false);
    follow(dy, fingerY);
    // Compares with the previous followed move, not with the start: a dy of 80 followed by 60 is
    // Up, though the card is still below where it began. An unchanged dy counts as Up too.
    setDirection(dy > m_lastDy ? Direction::Down : Direction::Up);
    m_lastDy = dy;
}

void CardDrag::follow(qreal dy, qreal fingerY)
{
    // A given finger point is followed without clamping to the rests. Neither branch touches
    // yOffset, so a card that is to be dismissed by a fling has to set it in its own override.
    if (!std::isnan(fingerY)) {
        setTopPadding(fingerY - m_grabOffset);
        return;
    }
    if (m_rests.isEmpty())
        return;
    // With rests 100 and 400 and a start of 100, a dy of 350 gives 450 and is held at 400; a dy of
    // -50 gives 50 and is held at 100.
    const qreal padding = m_startingTopPadding + dy;
    setTopPadding(padding >= m_rests.last() ? m_rests.last() : std::max(padding, m_rests.first()));
}

CardDrag::Outcome CardDrag::dragEnded(qreal dy, qreal fingerY)
{
    // Cleared so that the first move of the next drag is compared with no travel.
    m_lastDy = 0;
    // Short travel alone is not enough to stop below: a card dragged away and brought nearly back
    // is off its start and still has to settle.
    const qreal distance = std::abs(dy);
    // A touch moves nothing.
    if (distance < m_startThreshold && m_topPadding == m_startingTopPadding && m_yOffset == 0)
        return Outcome::Settled;
    // A fling below the lowest rest dismisses the card when it may; otherwise the card settles like after
    // any other drag rather than staying displaced.
    if (m_dismissOffset >= 0 && m_yOffset > m_dismissOffset && distance > m_switchTravel &&
        m_direction == Direction::Down)
        return Outcome::Dismissed;
    const int index = chooseRest(dy, fingerY);
    if (index >= 0)
        goToRest(index);
    else
        settleAt(m_startingTopPadding);
    return Outcome::Settled;
}

int CardDrag::chooseRest(qreal dy, qreal fingerY)
{
    const int last = int(m_rests.size()) - 1;
    if (last < 0)
        return -1;
    const qreal at = std::isnan(fingerY) ? m_topPadding : fingerY;
    // Beyond either end the nearest end rest wins at once, whatever the travel.
    if (m_topPadding < m_rests.first() || at < m_rests.first())
        return 0;
    if (m_topPadding > m_rests.last() || at > m_rests.last())
        return last;
    int from = m_restIndex;
    // The card may have been left between rests. The rest closest to the start then counts as its
    // origin; on a tie the higher one stays, so a start of 250 between 100 and 400 gives index 0.
    if (from < 0 || from > last) {
        from = 0;
        for (int i = 1; i <= last; ++i) {
            if (std::abs(m_rests.at(i) - m_startingTopPadding) <
                std::abs(m_rests.at(from) - m_startingTopPadding))
                from = i;
        }
    }
    const qreal distance = std::abs(dy);
    // A travel exactly equal to the switch travel still returns to the origin.
    if (distance <= m_switchTravel || last == 0)
        return from;
    // From an end rest the only way is away from it; between, the drag's sign says which.
    const int step = from == 0 ? 1 : from == last ? -1 : dy >= 0 ? 1 : -1;
    // With rests 100, 300 and 700, a switch travel of 150 and a start at the first, a dy of 340
    // stops at index 1. A dy of 360 exceeds 200 + 150 and goes on to index 2.
    int to = from + step;
    // Past a rest by more than the switch travel, on to the next; rests at one height are passed alike.
    while (to + step >= 0 && to + step <= last &&
           (distance > std::abs(m_rests.at(to) - m_rests.at(from)) + m_switchTravel ||
            m_rests.at(to + step) == m_rests.at(to)))
        to += step;
    return to;
}

void CardDrag::goToRest(int index)
{
    m_lastDy = 0;
    aboutToMove();
    setRestIndex(index);
    setStartingTopPadding(restPadding(index));
    // Listeners already read the new restIndex and startingTopPadding here, while topPadding still
    // holds the old place.
    emit rest(index);
    // Must precede the new padding, so that the view animates the change.
    setSettling(true);
    setTopPadding(m_startingTopPadding);
    setYOffset(0);
}

void CardDrag::placeAtRest(int index)
{
    aboutToMove();
    // Turned off before the padding changes, so the card jumps without animation.
    setSettling(false);
    setRestIndex(index);
    setStartingTopPadding(restPadding(index));
    setTopPadding(m_startingTopPadding);
    setYOffset(0);
}

void CardDrag::settleAt(qreal padding)
{
    aboutToMove();
    // Matches by exact value: a padding that equals no rest gives -1, and of equal rests the first
    // is taken.
    setRestIndex(int(m_rests.indexOf(padding)));
    setSettling(true);
    setStartingTopPadding(padding);
    setTopPadding(padding);
    setYOffset(0);
}

void CardDrag::setStartingTopPadding(qreal padding)
{
    if (m_startingTopPadding == padding)
        return;
    m_startingTopPadding = padding;
    emit startingTopPaddingChanged();
}

void CardDrag::setTopPadding(qreal padding)
{
    if (m_topPadding == padding)
        return;
    m_topPadding = padding;
    emit topPaddingChanged();
}

void CardDrag::setYOffset(qreal offset)
{
    if (m_yOffset == offset)
        return;
    m_yOffset = offset;
    emit yOffsetChanged();
}

void CardDrag::setSettling(bool settling)
{
    if (m_settling == settling)
        return;
    m_settling = settling;
    emit settlingChanged();
}

void CardDrag::setRestIndex(int index)
{
    if (m_restIndex == index)
        return;
    m_restIndex = index;
    emit restIndexChanged();
}

void CardDrag::setDirection(Direction direction)
{
    if (m_direction == direction)
        return;
    m_direction = direction;
    emit directionChanged();
}

} // namespace cards
