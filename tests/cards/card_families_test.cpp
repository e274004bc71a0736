/*
 * Checks that what a card family declares (rule order, cards its own card closes, a hold on the
 * home page, flags needing the full screen) takes effect in the coordinator and the view state
 * built from it. Probe families write to one log in the fixture, so a test reads off what ran and
 * in which order. The coordinator must be made before a probe is opened, since that creates the
 * probes' flows. The last test covers finding a factory's store again from its interface pointer.
 */
#include "cards/made_stores.h"
#include "cards_fixture.h"

#include <QHash>
#include <QPointer>

using namespace cardstest;

namespace {

// A family beside the app's: it notes when its rules are set up, and opens its card on demand.
class ProbeFlow final : public cards::CardFlow {
public:
    ProbeFlow(const Shared& shared, QString name, int order, QStringList& log)
        : cards::CardFlow(shared)
        , m_name(std::move(name))
        , m_order(order)
        , m_log(log)
    {
    }

    QList<Rule> rules() override
    {
        return {{m_order, [this] { m_log.append(m_name + QStringLiteral(" set up")); }}};
    }
    // Stands for the moment the family's card opens: it shows nothing itself and only asks the
    // core to close what the card of this name declares.
    void open() { m_core.closeCardsClosedBy(m_name); }

private:
    QString m_name;
    int m_order;
    QStringList& m_log;
};

class CardFamiliesTest : public CardsFixture {
protected:
    // A family named name whose rules go at order and whose card closes the named families' cards.
    cards::CardFamily probe(const QString& name, int order, const QStringList& closes = {})
    {
        cards::CardFamily family;
        family.name = name;
        // The raw pointer is noted before ownership goes to the caller, so m_probes owns nothing:
        // an entry appears only once makeFlow has run and is valid only while the flow lives.
        family.makeFlow = [this, name, order](const cards::CardFlow::Shared& shared) {
            auto flow = std::make_unique<ProbeFlow>(shared, name, order, m_log);
            m_probes[name] = flow.get();
            return flow;
        };
        family.closeCards = [this, name](const cards::CardFlow::Shared&) {
            m_log.append(name + QStringLiteral(" closed"));
        };
        family.cards = {{name, closes}};
        return family;
    }

    // Empties the log as it reads it, so the next call returns only what happened since.
    QStringList takeLog() { return std::exchange(m_log, {}); }

    QStringList m_log;
    QHash<QString, ProbeFlow*> m_probes;
    // Read each time the holder's holdsHomePage is called, so a test can end the hold after the
    // coordinator is made.
    bool m_holding = true;
};

TEST_F(CardFamiliesTest, RulesAreSetUpByTheirDeclaredOrderAndThenByRegistration)
{
    // Registered at 1200, 50 and 50: both 50s come before 1200, and the tie keeps registration
    // order, so early precedes second.
    makeCoordinator({probe("late", 1200), probe("early", 50), probe("second", 50)});
    EXPECT_EQ(takeLog(), (QStringList{"early set up", "second set up", "late set up"}));
}

TEST_F(CardFamiliesTest, AnOpeningCardClosesTheDeclaredFamiliesCardsInTheirOrderAndNoOthers)
{
    auto families = app::cardFamilies();
    // Registration and rule order (1300, 1400) both put a before b, while hello lists b first, so
    // the log tells the declared closing order from either of them.
    families << probe("hello", 1200, {"b", "stop", "a", "unregistered"}) << probe("a", 1300)
             << probe("b", 1400);
    makeCoordinator(families);
    settle();
    takeLog();

    viewState().setPointOfInterestDetailsCardPresented(true);
    selectStop(stop("1"));
    viewState().setPOIParkingDetailsCardPresented(true);
    // Made after the flags are raised and sharing the probes' log, so a flag going down appears
    // between their lines, at its place in the closing order.
    FlagLog flags(viewState(), m_log,
                  {"pointOfInterestDetailsCardPresented", "pOIParkingDetailsCardPresented"});
    m_probes.value("hello")->open();
    EXPECT_EQ(takeLog(), (QStringList{"b closed", "pointOfInterestDetailsCardPresented false", "a closed"}));
    EXPECT_FALSE(mapStore().selectedStop());
    EXPECT_TRUE(viewState().pOIParkingDetailsCardPresented());

    // Cards that close nothing leave every card as it is.
    m_probes.value("a")->open();
    m_probes.value("b")->open();
    EXPECT_TRUE(takeLog().isEmpty());
}

TEST_F(CardFamiliesTest, WithoutAStopOrASearchFamilyTheirStepsDoNothing)
{
    // The probe is the only family here, so these calls must leave no value behind in either the
    // coordinator or the map store.
    auto& coordinator = makeCoordinator({probe("only", 100)});
    coordinator.selectStop(stop("1"));
    coordinator.setPins({pinWithId("p")});
    coordinator.choosePlace(place("p"));
    EXPECT_FALSE(coordinator.selectedStop());
    EXPECT_TRUE(coordinator.pins().isEmpty());
    EXPECT_FALSE(coordinator.chosenPlace());
    EXPECT_FALSE(mapStore().selectedStop());
    EXPECT_TRUE(mapStore().pins().isEmpty());
    EXPECT_FALSE(mapStore().selectedPlace());
}

TEST_F(CardFamiliesTest, AFamilyThatHoldsTheHomePageKeepsTheCardStoreWhenTheHomeCardReturns)
{
    auto families = app::cardFamilies();
    auto holder = probe("holder", 1200);
    holder.holdsHomePage = [this](const cards::CardPresentationViewState&) { return m_holding; };
    families << holder;
    makeCoordinator(families);
    settle();

    const auto planner = std::make_shared<FakeJourneyPlannerStore>();
    m_store->setJourneySearchStore(planner);
    viewState().setDashboardCardPresented(true);
    settle();
    EXPECT_EQ(m_store->journeySearchStore(), planner);

    // The flag is raised again with only the hold changed, so letting go of the search store
    // depends on the hold alone.
    m_holding = false;
    viewState().setDashboardCardPresented(true);
    settle();
    EXPECT_FALSE(m_store->journeySearchStore());
}

TEST_F(CardFamiliesTest, TheFlagsTheFamiliesDeclareRequireTheFullScreenAndEachChangeSendsOneValue)
{
    auto families = app::cardFamilies();
    // Named twice by one family and again by another.
    auto settings = probe("settings", 1200);
    settings.requiresFullScreen = {&ViewState::isSettingPresentedPublisher,
                                   &ViewState::isSettingPresentedPublisher};
    auto again = probe("again", 1300);
    again.requiresFullScreen = {&ViewState::isSettingPresentedPublisher};
    families << settings << again;
    ViewState withSettings(cards::flagsRequiringFullScreen(families));
    ViewState appOnly(cards::flagsRequiringFullScreen(app::cardFamilies()));
    ViewState unregistered;
    settle();

    QList<bool> sent;
    auto recording = withSettings.requiresFullScreenPublisher().dropFirst().sink(
        [&sent](bool value) { sent.append(value); });
    for (ViewState* state : {&withSettings, &appOnly, &unregistered})
        state->setIsSettingPresented(true);
    unregistered.setPointOfInterestDetailsCardPresented(true);
    settle();
    // The flag was named three times, twice by settings and once by again, yet one change must
    // send one value.
    EXPECT_EQ(sent, QList<bool>{true});
    EXPECT_TRUE(withSettings.requiresFullScreen());
    EXPECT_FALSE(appOnly.requiresFullScreen());
    EXPECT_FALSE(unregistered.requiresFullScreen());

    withSettings.setIsSettingPresented(false);
    settle();
    EXPECT_EQ(sent, (QList<bool>{true, false}));
}

TEST_F(CardFamiliesTest, AFlagOfAFamilysOwnStateRequiresTheFullScreenForAsLongAsTheViewStateLasts)
{
    std::unique_ptr<ViewState> viewState;
    QPointer<ViewState> own;
    {
        // The family keeps its card's flag in a state of its own, held only by its declaration.
        auto ownState = std::make_shared<ViewState>();
        own = ownState.get();
        auto family = probe("own", 1200);
        // The argument goes unused because the flag lives in ownState, which the capture keeps
        // alive. The return type is spelled out so that the lambda returns a reference to the
        // publisher and not a copy.
        family.requiresFullScreen = {[ownState](const ViewState&) -> const rx::Publisher<bool>& {
            return ownState->isSettingPresentedPublisher();
        }};
        viewState = std::make_unique<ViewState>(cards::flagsRequiringFullScreen({family}));
    }
    settle();
    // The local pointer and the family are gone by now, so only the view state's copy of the
    // function can keep the state alive. Stopping here on null protects the calls through own
    // below.
    ASSERT_TRUE(own);
    EXPECT_FALSE(viewState->requiresFullScreen());

    own->setIsSettingPresented(true);
    settle();
    EXPECT_TRUE(viewState->requiresFullScreen());
    own->setIsSettingPresented(false);
    settle();
    EXPECT_FALSE(viewState->requiresFullScreen());

    viewState.reset();
    EXPECT_FALSE(own);
}

// What a family's factory keeps of what it made.
class MadeStoresTest : public ::testing::Test {
protected:
    cards::MadeStores<cards::StopDetailsStore, FakeStopDetailsStore> m_made;
};

TEST_F(MadeStoresTest, TheStoreBehindAnInterfaceIsFoundOnlyWhileItLivesAndOnlyForWhatTheFactoryMade)
{
    auto made = std::make_shared<FakeStopDetailsStore>();
    const std::shared_ptr<cards::StopDetailsStore> held = m_made.handOut(made);
    EXPECT_EQ(held.get(), made.get());
    EXPECT_EQ(m_made.find(held.get()), made);

    const auto other = std::make_shared<FakeStopDetailsStore>();
    EXPECT_FALSE(m_made.find(other.get()));
    EXPECT_FALSE(m_made.find(nullptr));
    EXPECT_FALSE(m_made.handOut(nullptr));

    // A later store does not hide an earlier one that still lives.
    auto later = std::make_shared<FakeStopDetailsStore>();
    m_made.handOut(later);
    EXPECT_EQ(m_made.find(held.get()), made);
    EXPECT_EQ(m_made.find(later.get()), later);

    // The address is noted before the last owner lets go; finding nothing for it afterwards shows
    // that m_made does not keep stores alive itself.
    const cards::StopDetailsStore* gone = later.get();
    later.reset();
    EXPECT_FALSE(m_made.find(gone));
}

} // namespace
