/*
 * Builds the flows of the registered card families, sets up their rules in one common order and
 * passes calls between families. Flows fill in a shared table of steps as they are made, and the
 * coordinator's methods forward to that table, so a family can call on another without knowing it.
 * The coordinator also has rules of its own: they bring the home card back when no card needs the
 * full screen, reset the screen when the home page returns, and show or hide the map's loading
 * error.
 */
#include "cards/card_presentation_state_coordinator.h"

#include "kit/ui/lumra_banner_store.h"
#include "map/card_map.h"

#include <algorithm>

namespace cards {

CardPresentationStateCoordinator::CardPresentationStateCoordinator(
    CardPresentationStore& store, CardPresentationViewState& viewState, Animation animation,
    kit::LumraBannerStore& alertStore, Services services, CardFamilies families, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_viewState(viewState)
    , m_alertStore(alertStore)
    , m_animation(animation)
    , m_services(services)
    , m_families(std::move(families))
{
    // The coordinator's own rules join the same list, so their order values place them among the
    // families' rules.
    QList<CardFlow::Rule> rules{
        {homeCardRulesOrder, [this] { setupDashboardCardSubscribers(); }},
        {mapLoadingErrorRulesOrder, [this] { setupMapLoadingErrorSubscribers(); }},
    };
    for (const CardFamily& family : m_families) {
        // A family without a flow still gets a null entry, which keeps m_flows parallel to
        // m_families.
        m_flows.push_back(family.makeFlow ? family.makeFlow(shared()) : std::unique_ptr<CardFlow>());
        if (m_flows.back())
            rules += m_flows.back()->rules();
    }
    // The order is part of the behaviour: rules that receive on the same turn run in this order.
    std::stable_sort(rules.begin(), rules.end(),
                     [](const CardFlow::Rule& a, const CardFlow::Rule& b) { return a.order < b.order; });
    // Starts after every flow has been made, so a rule can already use steps set by a family
    // registered later.
    for (const CardFlow::Rule& rule : rules)
        rule.setUp();
    // Last, after every card's own rules.
    setupRequiresFullScreenSubscriber(); // home card, here
}

CardPresentationStateCoordinator::~CardPresentationStateCoordinator() = default;

CardFlow::Shared CardPresentationStateCoordinator::shared()
{
    // Holds references to this coordinator's members, so a flow that writes to steps or
    // cancellables changes the coordinator's own. It is used during construction too, when the
    // flows are made.
    return CardFlow::Shared{*this, m_steps, m_store, m_viewState, m_animation, m_services, m_cancellables};
}

// Finds the family that declares the card, then closes the families it lists, in the listed order.
// If a card declares closes of "a" then "b", a's closeCards runs before b's.
void CardPresentationStateCoordinator::closeCardsClosedBy(const QString& card)
{
    for (const CardFamily& family : m_families) {
        const auto opening = std::find_if(family.cards.begin(), family.cards.end(),
                                          [&card](const CardFamily::Card& own) { return own.name == card; });
        if (opening == family.cards.end())
            continue;
        for (const QString& closed : opening->closes) {
            const auto other = std::find_if(m_families.begin(), m_families.end(),
                                            [&closed](const CardFamily& f) { return f.name == closed; });
            // A listed name that is not registered, or a family without closeCards, is passed
            // over, so families can be left out of a screen.
            if (other != m_families.end() && other->closeCards)
                other->closeCards(shared());
        }
        // Card names are looked up in registration order and the first family declaring the card
        // settles it; an undeclared card closes nothing.
        return;
    }
}

void CardPresentationStateCoordinator::hidePinOnMapDetailPopup()
{
    // Steps are empty when no family sets them, and calling an empty std::function throws, hence
    // the test here and in the forwarding methods below.
    if (m_steps.hidePinOnMapDetailPopup)
        m_steps.hidePinOnMapDetailPopup();
}

void CardPresentationStateCoordinator::presentFavouriteItemOnMap(const model::FavouriteItem& item,
                                                                 bool unFavourited)
{
    if (m_steps.presentFavouriteItemOnMap)
        m_steps.presentFavouriteItemOnMap(item, unFavourited);
}

void CardPresentationStateCoordinator::quickSelectFavouriteItemForRouting(const model::FavouriteItem& item)
{
    if (m_steps.quickSelectFavouriteItemForRouting)
        m_steps.quickSelectFavouriteItemForRouting(item);
}

void CardPresentationStateCoordinator::quickSelectFavouritePOIItemForRouting(
    const model::PointOfInterest& pointOfInterest)
{
    if (m_steps.quickSelectFavouritePOIItemForRouting)
        m_steps.quickSelectFavouritePOIItemForRouting(pointOfInterest);
}

void CardPresentationStateCoordinator::continueHandleFavouriteItemAction()
{
    if (m_steps.continueHandleFavouriteItemAction)
        m_steps.continueHandleFavouriteItemAction();
}

void CardPresentationStateCoordinator::continueHandleFavouriteSeachItemAction()
{
    if (m_steps.continueHandleFavouriteSeachItemAction)
        m_steps.continueHandleFavouriteSeachItemAction();
}

map::PointOfInterestAnnotationPtr CardPresentationStateCoordinator::selectedStop() const
{
    // Null stands both for no stop family and for no open stop; callers cannot tell them apart.
    return m_steps.selectedStop ? m_steps.selectedStop() : nullptr;
}

void CardPresentationStateCoordinator::selectStop(const map::PointOfInterestAnnotationPtr& stop)
{
    if (m_steps.selectStop)
        m_steps.selectStop(stop);
}

map::POIParkingAnnotationPtr CardPresentationStateCoordinator::selectedParking() const
{
    return m_steps.selectedParking ? m_steps.selectedParking() : nullptr;
}

void CardPresentationStateCoordinator::selectParking(const map::POIParkingAnnotationPtr& parking)
{
    if (m_steps.selectParking)
        m_steps.selectParking(parking);
}

QList<map::PinOnMapAnnotationPtr> CardPresentationStateCoordinator::pins() const
{
    return m_steps.pins ? m_steps.pins() : QList<map::PinOnMapAnnotationPtr>();
}

void CardPresentationStateCoordinator::setPins(const QList<map::PinOnMapAnnotationPtr>& pins)
{
    if (m_steps.setPins)
        m_steps.setPins(pins);
}

map::MapArea::LocationSearchResultPtr CardPresentationStateCoordinator::chosenPlace() const
{
    return m_steps.chosenPlace ? m_steps.chosenPlace() : nullptr;
}

void CardPresentationStateCoordinator::choosePlace(const map::MapArea::LocationSearchResultPtr& place)
{
    if (m_steps.choosePlace)
        m_steps.choosePlace(place);
}

std::function<void()> CardPresentationStateCoordinator::pointOfInterestDetailsRetryAction() const
{
    // Hands back the action for the caller to run later, without running it. The result can be
    // empty, so it must be tested before it is called.
    return m_steps.pointOfInterestDetailsRetryAction ? m_steps.pointOfInterestDetailsRetryAction()
                                                     : std::function<void()>();
}

// --- The home card ---

void CardPresentationStateCoordinator::setupDashboardCardSubscribers()
{
    // The handler runs on a later turn of the main loop, so other state may have moved on since
    // the value was sent.
    receiveOnMain(m_viewState.dashboardCardPresentedPublisher(),
                  &CardPresentationStateCoordinator::dashboardCardPresentedChanged);
}

void CardPresentationStateCoordinator::setupRequiresFullScreenSubscriber()
{
    receiveOnMain(m_viewState.requiresFullScreenPublisher(),
                  &CardPresentationStateCoordinator::requiresFullScreenChanged);
}

bool CardPresentationStateCoordinator::shouldOnHomePage() const
{
    // A family without holdsHomePage never objects, so with no families at all the answer is true.
    // One family answering true is enough to make it false.
    return std::none_of(m_families.begin(), m_families.end(), [this](const CardFamily& family) {
        return family.holdsHomePage && family.holdsHomePage(m_viewState);
    });
}

void CardPresentationStateCoordinator::dashboardCardPresentedChanged(bool presented)
{
    // Hiding the home card resets nothing, and neither does showing it while a family holds the
    // home page; the user's context survives in both cases.
    if (presented && shouldOnHomePage()) {
        m_store.reset();
        // The chosen place is kept by the search family, so it is cleared through that family's
        // step.
        choosePlace(nullptr);
    }
}

void CardPresentationStateCoordinator::requiresFullScreenChanged(bool requiresFullScreen)
{
    if (requiresFullScreen) {
        // The home card goes without this coordinator's animation, but returns with it below.
        m_viewState.setDashboardCardPresented(false);
        return;
    }
    m_viewState.withAnimation(m_animation, [this] { m_viewState.setDashboardCardPresented(true); });
    // The journey cards switch the layer shown; the home card shows the one the user chose.
    auto& cardMap = m_store.cardMap();
    // Applied only on a difference, so a return with the chosen layer already active does not show
    // it again.
    if (cardMap.activeFilter() != cardMap.chosenFilter())
        cardMap.showFilter(cardMap.chosenFilter());
}

void CardPresentationStateCoordinator::hideBanner()
{
    m_alertStore.setIsShowBanner(false);
    // Reads the flag back after setting it, and clears the banner's contents only once the store
    // reports it hidden.
    if (!m_alertStore.isShowBanner())
        m_alertStore.resetStore();
}

// --- The map's loading error ---

void CardPresentationStateCoordinator::setupMapLoadingErrorSubscribers()
{
    receiveOnMain(m_viewState.mapLoadingError().publisher(),
                  &CardPresentationStateCoordinator::mapLoadingErrorChanged);
}

void CardPresentationStateCoordinator::mapLoadingErrorChanged(
    const CardPresentationViewState::MapLoadingError& error)
{
    // An error present shows the message and an empty one hides it, both animated. The lambda
    // holds the error by reference, so it must run before this method returns.
    m_viewState.withAnimation(m_animation,
                              [this, &error] { m_viewState.setMapLoadingErrorPresented(error.has_value()); });
}

} // namespace cards
