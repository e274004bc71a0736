#pragma once

#include "cards/card_presentation_state_coordinator.h"
#include "map/map_store.h"
#include "model/coordinate.h"
#include "rx/cancellable.h"
#include "rx/publisher.h"
#include "rx/scheduler.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace cards {

// The part of one card family: what it shares with the coordinator's core. Its subscriptions are the
// coordinator's and end with it.
class CardFlow : public QObject {
public:
    using Animation = CardPresentationStateCoordinator::Animation;
    using Services = CardPresentationStateCoordinator::Services;

protected:
    explicit CardFlow(CardPresentationStateCoordinator& core)
        : m_core(core)
        , m_store(core.store())
        , m_viewState(core.viewState())
        , m_animation(core.animation())
        , m_services(core.services())
        , m_cancellables(core.cancellables())
    {
    }

    // Runs each value of the source on a later turn of the main loop, on this flow while it exists.
    template <class T, class Flow, class... Args>
    void receiveOnMain(const rx::Publisher<T>& source, void (Flow::*handler)(Args...));

    // Where a search made now is centred.
    static std::optional<model::Coordinate> mapCenterCoordinate(const map::MapStore& mapStore)
    {
        if (const auto& region = mapStore.mapRegion())
            return region->centerCoordinate;
        return std::nullopt;
    }

    CardPresentationStateCoordinator& m_core;
    CardPresentationStore& m_store;
    CardPresentationViewState& m_viewState;
    const Animation& m_animation;
    Services& m_services;
    rx::CancellableSet& m_cancellables;
};

template <class T, class Flow, class... Args>
inline void CardFlow::receiveOnMain(const rx::Publisher<T>& source, void (Flow::*handler)(Args...))
{
    source.receiveOn(rx::Scheduler::main())
        .sink([weak = QPointer<Flow>(static_cast<Flow*>(this)), handler](const T& value) {
            if (!weak)
                return;
            if constexpr (sizeof...(Args) == 0)
                (weak.data()->*handler)();
            else
                (weak.data()->*handler)(value);
        })
        .storeIn(m_cancellables);
}

} // namespace cards
