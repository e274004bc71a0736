/*
 * Builds the store and the screen state of a guidance from the services the factory holds, and
 * finds the concrete object again from the interface pointer kept by the card store. Both make
 * methods pass the new object through a registry on its way out, and the two find methods ask that
 * same registry. Settings and feedback reasons are read from the configuration when a store is
 * made, so a configuration that arrives later counts for the next store.
 */
#include "guidance/turn_by_turn_store_factory.h"

#include "backend/launch_configuration_store.h"
#include "backend/user_store.h"
#include "guidance/turn_by_turn_navigation_store.h"
#include "guidance/turn_by_turn_navigation_view_state.h"
#include "journeys/journey_list_item.h"

namespace guidance {

TurnByTurnStoreFactory::TurnByTurnStoreFactory(Services services)
    : m_services(std::move(services))
{
}

GuidanceTunables TurnByTurnStoreFactory::tunables(const backend::LaunchConfigurationStore& configuration)
{
    return GuidanceTunables::from(configuration.turnByTurn(), configuration.gpsUpdateDistanceMeters(),
                                  configuration.defaultZoomLevel());
}

std::shared_ptr<cards::GuidanceStore>
TurnByTurnStoreFactory::makeStore(const JourneyDetailItemPtr& journeyDetailItem, bool isReroute,
                                  bool isRerouting)
{
    // Made first: the map follows the position ahead of the guidance.
    auto navigationMap = m_services.makeMap();
    const auto turnByTurn = m_services.configuration.turnByTurn();
    QList<model::FeedbackReasonCode> reasons;
    // Either level may be unset. The reason list then stays empty and the store is made all the
    // same.
    if (turnByTurn && turnByTurn->feedback)
        reasons = turnByTurn->feedback->reasonCodes;
    TurnByTurnNavigationStore::Services services{
        .journeySearch = m_services.journeySearch,
        .location = m_services.location,
        .feedback = m_services.feedback,
        .notifications = m_services.notifications,
        .clock = m_services.clock,
        .mainRouteId = [userStore = &m_services.userStore] { return userStore->mainRouteId(); },
        .tunables = tunables(m_services.configuration),
        .feedbackReasons = reasons,
        .speaker = m_services.speaker,
        .makeDetailItem =
            [clock = &m_services.clock](const model::Journey& journey, const model::JourneyRoutes& answer,
                                        TurnByTurnNavigationStore::LocationSearchResultPtr from,
                                        TurnByTurnNavigationStore::LocationSearchResultPtr to) {
                // The store keeps this lambda after makeStore has returned, so it captures the
                // clock's address and nothing local. The locale is asked for on each call, so a
                // later answer uses the locale of that moment.
                return journeys::JourneyListItem::make(journey, answer.routes, answer.disruptions,
                                                       clock->locale())
                    ->makeDetailItem(from, to);
            },
    };
    // The map is moved in, which leaves the new store as its one owner. The registry notes the
    // store here, so madeStore can find it later.
    return m_madeStores.handOut(std::make_shared<TurnByTurnNavigationStore>(
        std::move(services), std::move(navigationMap), journeyDetailItem, isReroute, isRerouting));
}

std::shared_ptr<cards::GuidanceViewState> TurnByTurnStoreFactory::makeViewState()
{
    return m_madeViewStates.handOut(std::make_shared<TurnByTurnNavigationViewState>());
}

std::shared_ptr<TurnByTurnNavigationStore>
TurnByTurnStoreFactory::madeStore(const cards::GuidanceStore* held) const
{
    return m_madeStores.find(held);
}

std::shared_ptr<TurnByTurnNavigationViewState>
TurnByTurnStoreFactory::madeViewState(const cards::GuidanceViewState* held) const
{
    return m_madeViewStates.find(held);
}

} // namespace guidance
