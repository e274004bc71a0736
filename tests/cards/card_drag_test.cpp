#include "cards/card_drag.h"
#include "cards/expandable_card_drag.h"
#include "cards/expandable_dockable_card_drag.h"

#include <gtest/gtest.h>

#include <QList>
#include <QObject>

#include <memory>

namespace cardstest {
namespace {

// One card's drag rules behind one face, so that the same finger paths read alike for every card.
// Rests are numbered from the top: 0 is the highest the card goes.
class Driver {
public:
    virtual ~Driver() = default;
    virtual void startAt(int rest) = 0;
    virtual void move(qreal dy, qreal fingerY) = 0;
    // Returns whether the card was dismissed.
    virtual bool end(qreal dy, qreal fingerY) = 0;
    virtual int rest() const = 0;
    virtual qreal topPadding() const = 0;
    virtual qreal yOffset() const { return 0; }
    virtual bool settling() const = 0;
    // The rest the card last told its owner of, or -1.
    int reported = -1;
};

// Collapsed at 500 in its container, expanded at 60.
class Expandable : public Driver {
public:
    Expandable() { drag.setInitialTopPadding(500); }
    void startAt(int rest) override
    {
        if (rest == 0)
            drag.expand();
    }
    void move(qreal dy, qreal) override { drag.dragChanged(dy); }
    bool end(qreal dy, qreal) override
    {
        return drag.dragEnded(dy) == cards::ExpandableCardDrag::Outcome::Dismissed;
    }
    int rest() const override { return drag.startingTopPadding() == 500 ? 1 : 0; }
    qreal topPadding() const override { return drag.topPadding(); }
    qreal yOffset() const override { return drag.yOffset(); }
    bool settling() const override { return drag.settling(); }

    cards::ExpandableCardDrag drag;
};

// On a screen 800 high, docked 300 high: maximized at 40, middle at 500, minimized at 700.
class Dockable : public Driver {
public:
    using Mode = cards::ExpandableDockableCardDrag::PositionMode;
    Dockable()
    {
        drag.setInitialTopPadding(700);
        drag.setDockerHeight(300);
        drag.setScreenHeight(800);
        drag.componentComplete();
        QObject::connect(&drag, &cards::ExpandableDockableCardDrag::positionSettled,
                         [this](Mode mode) { reported = indexOf(mode); });
    }
    static int indexOf(Mode mode) { return mode == Mode::Maximize ? 0 : mode == Mode::Middle ? 1 : 2; }
    void startAt(int rest) override
    {
        drag.moveTo(rest == 0 ? Mode::Maximize : rest == 1 ? Mode::Middle : Mode::Minimize);
        reported = -1;
    }
    void move(qreal dy, qreal) override { drag.dragChanged(dy); }
    bool end(qreal dy, qreal) override
    {
        drag.dragEnded(dy);
        return false;
    }
    int rest() const override
    {
        const qreal s = drag.startingTopPadding();
        return s == 40 ? 0 : s == 500 ? 1 : s == 700 ? 2 : -1;
    }
    qreal topPadding() const override { return drag.topPadding(); }
    bool settling() const override { return drag.settling(); }

    cards::ExpandableDockableCardDrag drag;
};

// Three rests followed by the finger's point: full screen at -120, normal at 253.2, minimized at 677,
// held under a strip of 120, on a screen 844 high; followed down from the top only past the strip, up
// from the bottom, and not at all from the middle.
class Journey : public Driver {
public:
    Journey()
    {
        drag.setRests({-120, 253.2, 677});
        drag.setFollows(
            {cards::CardDrag::FollowDown, cards::CardDrag::FollowNone, cards::CardDrag::FollowUp});
        drag.setFollowsAfter({120, 0, 0});
        drag.setGrabOffset(120);
        drag.setFollowLimit(844);
        QObject::connect(&drag, &cards::CardDrag::rest, [this](int index) { reported = index; });
    }
    void startAt(int rest) override { drag.placeAtRest(rest); }
    void move(qreal dy, qreal fingerY) override { drag.dragChanged(dy, fingerY); }
    bool end(qreal dy, qreal fingerY) override
    {
        return drag.dragEnded(dy, fingerY) == cards::CardDrag::Outcome::Dismissed;
    }
    int rest() const override { return drag.restIndex(); }
    qreal topPadding() const override { return drag.topPadding(); }
    bool settling() const override { return drag.settling(); }

    cards::CardDrag drag;
};

// Two rests followed by the finger's point after 20 points: pulled up at 116, low at 600; followed down
// from the top and up from the bottom.
class Guidance : public Driver {
public:
    Guidance()
    {
        drag.setRests({116, 600});
        drag.setStartThreshold(20);
        drag.setFollows({cards::CardDrag::FollowDown, cards::CardDrag::FollowUp});
        drag.placeAtRest(1);
    }
    void startAt(int rest) override
    {
        if (rest == 0) {
            drag.dragChanged(-500, 100);
            drag.dragEnded(-500, 100);
        }
    }
    void move(qreal dy, qreal fingerY) override { drag.dragChanged(dy, fingerY); }
    bool end(qreal dy, qreal fingerY) override
    {
        return drag.dragEnded(dy, fingerY) == cards::CardDrag::Outcome::Dismissed;
    }
    int rest() const override { return drag.restIndex(); }
    qreal topPadding() const override { return drag.topPadding(); }
    bool settling() const override { return drag.settling(); }

    cards::CardDrag drag;
};

enum class Card { Expandable, Dockable, Journey, Guidance };

std::unique_ptr<Driver> driverFor(Card card)
{
    switch (card) {
    case Card::Expandable:
        return std::make_unique<Expandable>();
    case Card::Dockable:
        return std::make_unique<Dockable>();
    case Card::Journey:
        return std::make_unique<Journey>();
    case Card::Guidance:
        break;
    }
    return std::make_unique<Guidance>();
}

struct Step {
    qreal dy;
    qreal fingerY; // where the finger is, for the cards that follow it
};

struct Trace {
    const char* name;
    Card card;
    int from;
    QList<Step> path; // the finger lifts at the last step
    qreal heldAt;     // the top padding before the finger lifts
    qreal heldOffset;
    int rest;
    qreal restsAt;
    bool settling;
    bool dismissed;
    int reported;
};

TEST(CardDragTest, EveryCardFollowsTheFingerAndRestsWhereItsRulesSay)
{
    using C = Card;
    const Trace traces[] = {
        // Two rests, and a fling down from the lower one dismisses.
        {"long drag up expands", C::Expandable, 1, {{-200, 0}}, 300, 0, 0, 60, true, false, -1},
        {"short drag up returns", C::Expandable, 1, {{-100, 0}}, 400, 0, 1, 500, true, false, -1},
        {"fling down dismisses", C::Expandable, 1, {{100, 0}, {200, 0}}, 500, 200, 1, 500, false, true, -1},
        {"pulled down then back up settles",
         C::Expandable,
         1,
         {{300, 0}, {160, 0}},
         500,
         160,
         1,
         500,
         true,
         false,
         -1},
        {"long drag down collapses", C::Expandable, 0, {{100, 0}, {200, 0}}, 260, 0, 1, 500, true, false, -1},
        {"short drag down returns", C::Expandable, 0, {{100, 0}}, 160, 0, 0, 60, true, false, -1},
        {"held at the container's top", C::Expandable, 0, {{-100, 0}}, 0, 0, 0, 60, true, false, -1},

        // Three rests; the drag's length against the docked height and the middle rest decides.
        {"up from minimized docks", C::Dockable, 2, {{-100, 0}}, 600, 0, 1, 500, true, false, 1},
        {"far up from minimized maximizes", C::Dockable, 2, {{-400, 0}}, 300, 0, 0, 40, true, false, 0},
        {"down from minimized stays", C::Dockable, 2, {{50, 0}}, 700, 0, 2, 700, true, false, 2},
        {"long up from the middle maximizes", C::Dockable, 1, {{-200, 0}}, 300, 0, 0, 40, true, false, 0},
        {"short down from the middle returns", C::Dockable, 1, {{100, 0}}, 600, 0, 1, 500, true, false, -1},
        {"long down from the middle minimizes", C::Dockable, 1, {{200, 0}}, 700, 0, 2, 700, true, false, 2},
        // The home card's boundary: a drag of 150 points is not longer than 150.
        {"150 down from the middle returns", C::Dockable, 1, {{150, 0}}, 650, 0, 1, 500, true, false, -1},
        {"151 down from the middle minimizes", C::Dockable, 1, {{151, 0}}, 651, 0, 2, 700, true, false, 2},
        {"150 up from the middle returns", C::Dockable, 1, {{-150, 0}}, 350, 0, 1, 500, true, false, -1},
        {"151 up from the middle maximizes", C::Dockable, 1, {{-151, 0}}, 349, 0, 0, 40, true, false, 0},
        {"150 down from maximized returns", C::Dockable, 0, {{150, 0}}, 190, 0, 0, 40, true, false, -1},
        {"151 down from maximized docks", C::Dockable, 0, {{151, 0}}, 191, 0, 1, 500, true, false, 1},
        {"down from maximized docks", C::Dockable, 0, {{200, 0}}, 240, 0, 1, 500, true, false, 1},
        {"far down from maximized minimizes", C::Dockable, 0, {{600, 0}}, 640, 0, 2, 700, true, false, 2},
        {"held at the top", C::Dockable, 0, {{-100, 0}}, 40, 0, 0, 40, true, false, -1},

        // Three rests; followed from full screen and minimized only, by where the finger is.
        {"up from minimized to normal", C::Journey, 2, {{-300, 400}}, 280, 0, 1, 253.2, true, false, 1},
        {"far up from minimized to full", C::Journey, 2, {{-600, 100}}, -20, 0, 0, -120, true, false, 0},
        {"short up from minimized returns", C::Journey, 2, {{-100, 577}}, 457, 0, 2, 677, true, false, 2},
        {"down from minimized is not followed", C::Journey, 2, {{50, 750}}, 677, 0, 2, 677, true, false, 2},
        {"normal is not followed, up goes full",
         C::Journey,
         1,
         {{-300, 100}},
         253.2,
         0,
         0,
         -120,
         true,
         false,
         0},
        {"long down from normal minimizes", C::Journey, 1, {{151, 400}}, 253.2, 0, 2, 677, true, false, 2},
        {"within the strip from full is not followed",
         C::Journey,
         0,
         {{120, 100}},
         -120,
         0,
         0,
         -120,
         true,
         false,
         0},
        {"down from full to normal", C::Journey, 0, {{400, 300}}, 180, 0, 1, 253.2, true, false, 1},
        {"far down from full minimizes", C::Journey, 0, {{550, 500}}, 380, 0, 2, 677, true, false, 2},
        {"below the screen is not followed", C::Journey, 0, {{900, 900}}, -120, 0, 2, 677, true, false, 2},

        // Two rests; the card's top follows the finger after 20 points.
        {"long drag up pulls up", C::Guidance, 1, {{-160, 440}}, 440, 0, 0, 116, true, false, -1},
        {"short drag up returns", C::Guidance, 1, {{-140, 460}}, 460, 0, 1, 600, true, false, -1},
        {"a touch does not move it", C::Guidance, 1, {{-10, 590}}, 600, 0, 1, 600, false, false, -1},
        {"down from low is not followed", C::Guidance, 1, {{50, 650}}, 600, 0, 1, 600, true, false, -1},
        {"past the top rest", C::Guidance, 1, {{-500, 100}}, 100, 0, 0, 116, true, false, -1},
        {"long drag down lowers", C::Guidance, 0, {{160, 276}}, 276, 0, 1, 600, true, false, -1},
        {"short drag down returns", C::Guidance, 0, {{134, 250}}, 250, 0, 0, 116, true, false, -1},
    };
    for (const Trace& t : traces) {
        SCOPED_TRACE(t.name);
        const std::unique_ptr<Driver> drag = driverFor(t.card);
        drag->startAt(t.from);
        ASSERT_EQ(drag->rest(), t.from);
        for (const Step& step : t.path)
            drag->move(step.dy, step.fingerY);
        EXPECT_EQ(drag->topPadding(), t.heldAt);
        EXPECT_EQ(drag->yOffset(), t.heldOffset);
        drag->reported = -1;
        EXPECT_EQ(drag->end(t.path.last().dy, t.path.last().fingerY), t.dismissed);
        EXPECT_EQ(drag->rest(), t.rest);
        EXPECT_EQ(drag->topPadding(), t.restsAt);
        EXPECT_EQ(drag->settling(), t.settling);
        EXPECT_EQ(drag->reported, t.reported);
    }
}

} // namespace
} // namespace cardstest
