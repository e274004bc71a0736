/*
 * Checks the card flags of CardPresentationViewState, the full-screen value derived from them and
 * the animation in force while a flag changes. Timing is the main rule: a flag's own publisher
 * sends inside the setter's call, while the full-screen value follows one scheduler turn later.
 * Tests therefore write flags and then turn the fixture's virtual scheduler by hand. Each test
 * makes its own state, so changes do not carry over.
 */
#include "cards_fixture.h"

#include <QMetaProperty>

using namespace cardstest;
using cards::CardPresentationViewState;

namespace {

class ViewStateTest : public CardsFixture {
protected:
    // Every value requiresFullScreenPublisher sends from now on.
    void record(CardPresentationViewState& state)
    {
        forget();
        // The publisher replays its current value on subscription, and dropFirst removes that one
        // so that only later sends are recorded.
        m_recording = state.requiresFullScreenPublisher().dropFirst().sink(
            [this](bool value) { m_recorded.append(value); });
    }
    QList<bool> recorded() const { return m_recorded; }
    // A new empty list, not a cleared one: Qt 6.4 compares a cleared list of plain values with an empty
    // one by handing memcmp a null pointer, which the undefined-behaviour sanitizer stops at.
    void forget() { m_recorded = {}; }

    QList<bool> m_recorded;
    // Declared after the list its sink appends to, so it is destroyed first.
    rx::Cancellable m_recording;
};

TEST_F(ViewStateTest, NineteenFlagsInTheirOrderWithOnlyTheHomeCardRaised)
{
    CardPresentationViewState state(cards::flagsRequiringFullScreen(app::cardFamilies()));
    QStringList names;
    const QMetaObject* meta = state.metaObject();
    // Starting at propertyOffset leaves out what the base classes declare, such as objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        ASSERT_EQ(property.metaType(), QMetaType::fromType<bool>()) << property.name();
        EXPECT_TRUE(property.isWritable()) << property.name();
        // The name list is empty only on the first pass, so this expects true for the first flag
        // and false for the rest. The append has to stay below it.
        EXPECT_EQ(property.read(&state).toBool(), names.isEmpty()) << property.name();
        names.append(QString::fromLatin1(property.name()));
    }
    QStringList expected;
    for (const Flag& flag : allFlags())
        expected.append(QString::fromLatin1(flag.name));
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(state.shouldContinueHandleFavouriteItem());
    EXPECT_FALSE(state.shouldContinueHandleAddFavouriteItem());
    EXPECT_FALSE(state.currentAnimation());

    // False at once, and one more false on the first turn.
    QList<bool> all;
    auto c = state.requiresFullScreenPublisher().sink([&](bool v) { all.append(v); });
    // False although the home card is raised, because that flag is not one of those that need the
    // full screen.
    EXPECT_EQ(all, QList<bool>{false});
    m_scheduler.runOneTurn();
    EXPECT_EQ(all, (QList<bool>{false, false}));
    m_scheduler.runUntilIdle();
    EXPECT_EQ(all.size(), 2);
}

TEST_F(ViewStateTest, EachChangeOfTheTenSendsTheirOrOneTurnLaterAndTheOthersSendNothing)
{
    CardPresentationViewState state(cards::flagsRequiringFullScreen(app::cardFamilies()));
    // Lets the extra false of the first turn go by before recording starts; otherwise it would be
    // counted against the first flag.
    settle();
    record(state);
    for (const Flag& flag : allFlags()) {
        const QString name = QString::fromLatin1(flag.name);
        const bool fullScreen = fullScreenFlags().contains(name);
        const bool initial = state.property(flag.name).toBool();
        // Raised, raised again (an equal value), then back where it started.
        for (const bool value : {true, true, initial}) {
            state.setProperty(flag.name, value);
            EXPECT_TRUE(recorded().isEmpty()) << flag.name << " sent in the writer's call";
            m_scheduler.runOneTurn();
            const QList<bool> expected = fullScreen ? QList<bool>{value} : QList<bool>{};
            EXPECT_EQ(recorded(), expected) << flag.name << " set to " << value;
            EXPECT_EQ(state.requiresFullScreen(), fullScreen && value) << flag.name;
            forget();
        }
    }
}

TEST_F(ViewStateTest, TwoChangesSendTwoValuesAndTheOrHoldsWhileOneCardStaysOpen)
{
    CardPresentationViewState state(cards::flagsRequiringFullScreen(app::cardFamilies()));
    settle();
    record(state);
    state.setPointOfInterestDetailsCardPresented(true);
    state.setPOIParkingDetailsCardPresented(true);
    m_scheduler.runOneTurn();
    // Both writes happen before a single turn, and each still gets a send of its own instead of
    // being merged.
    EXPECT_EQ(recorded(), (QList<bool>{true, true}));

    forget();
    state.setPointOfInterestDetailsCardPresented(false);
    settle();
    // The parking card is still up, so lowering the stop card sends true again.
    EXPECT_EQ(recorded(), QList<bool>{true});
    state.setPOIParkingDetailsCardPresented(false);
    settle();
    EXPECT_EQ(recorded(), (QList<bool>{true, false}));
}

TEST_F(ViewStateTest, AnimationBlocksNestAndEndWithTheirChanges)
{
    CardPresentationViewState state(cards::flagsRequiringFullScreen(app::cardFamilies()));
    const CardPresentationViewState::Animation slow{QEasingCurve::Linear, 900};
    QStringList log;
    // Declared after the state and the log because its sinks refer to both and must go first.
    FlagLog flags(state, log, {"dashboardCardPresented", "isSettingPresented", "findingOnMapPresented"});
    state.withAnimation(cardAnimation, [&] {
        state.setDashboardCardPresented(false);
        // The inner block applies its own 900 ms animation and then gives the outer one back, so
        // the next flag is logged with 300 ms again. The write after both blocks carries none.
        state.withAnimation(slow, [&] { state.setIsSettingPresented(true); });
        state.setFindingOnMapPresented(true);
    });
    state.setIsSettingPresented(false);
    // The loop is never turned here, so these lines were logged during the setters, while the
    // animation was still current.
    EXPECT_EQ(
        log,
        (QStringList{animated("dashboardCardPresented false"),
                     QStringLiteral("isSettingPresented true animated %1 900").arg(int(QEasingCurve::Linear)),
                     animated("findingOnMapPresented true"), "isSettingPresented false"}));
    EXPECT_FALSE(state.currentAnimation());
}

TEST_F(ViewStateTest, TheTabBarFollowsTheSameFullScreenSubject)
{
    CardPresentationViewState state(cards::flagsRequiringFullScreen(app::cardFamilies()));
    shell::ViewStateRequiresFullScreen& forShell = state;
    state.setJourneySearchViewPresented(true);
    // The subject is updated a turn after the write, so reading it without settling would be too
    // early.
    settle();
    EXPECT_TRUE(forShell.requiresFullScreenSubject().value());
}

} // namespace
