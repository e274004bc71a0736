#include "cards/card_presentation_state_coordinator.h"

#include "map/map_store.h"
#include "rx/combine_latest.h"

#include <QPointer>

namespace cards {

// --- Long press ---
// This rule runs in the call that changes what it watches, not on a later turn.

void CardPresentationStateCoordinator::setupLongPressAllowanceSubscriber()
{
    auto& mapStore = m_store.mapStore();
    rx::combineLatest(m_viewState.selectedSearchResultCardPresentedPublisher(),
                      m_viewState.dashboardCardPresentedPublisher(),
                      m_viewState.findingOnMapPresentedPublisher(),
                      m_viewState.pinOnMapDetailInfoCardPresentedPublisher(),
                      [](bool searchResultCard, bool dashboard, bool findingOnMap, bool pinCard) {
                          return !searchResultCard && (dashboard || findingOnMap || pinCard);
                      })
        .sink([weak = QPointer<map::MapStore>(&mapStore)](bool allowed) {
            if (weak)
                weak->setShouldAllowLongPress(allowed);
        })
        .storeIn(m_cancellables);
}

} // namespace cards
