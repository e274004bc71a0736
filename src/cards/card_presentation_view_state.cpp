#include "cards/card_presentation_view_state.h"

#include "rx/combine_latest.h"
#include "rx/scheduler.h"

#include <QPointer>

#include <tuple>

namespace cards {

namespace {
template <class Tuple>
bool anyOf(const Tuple& flags)
{
    return std::apply([](auto... flag) { return (flag || ...); }, flags);
}
} // namespace

CardPresentationViewState::CardPresentationViewState(QObject* parent)
    : QObject(parent)
{
    setupSubscribers();
}

CardPresentationViewState::~CardPresentationViewState() = default;

void CardPresentationViewState::withAnimation(const Animation& animation,
                                              const std::function<void()>& changes)
{
    const auto outer = m_currentAnimation;
    m_currentAnimation = animation;
    changes();
    m_currentAnimation = outer;
}

void CardPresentationViewState::setupSubscribers()
{
    // No duplicates are removed: every change of one of the ten flags sends a value, equal ones too.
    const auto searching =
        rx::combineLatest(searchDestinationViewPresentedPublisher(),
                          selectedSearchResultCardPresentedPublisher(), searchItemsOnMapPresentedPublisher())
            .map(anyOf<std::tuple<bool, bool, bool>>);
    const auto planning =
        rx::combineLatest(journeySearchViewPresentedPublisher(), journeyDetailsCardPresentedPublisher(),
                          editFavoutiteItemCardPresentedPublisher())
            .map(anyOf<std::tuple<bool, bool, bool>>);
    const auto onTheMap =
        rx::combineLatest(findingOnMapPresentedPublisher(), pinOnMapDetailInfoCardPresentedPublisher(),
                          pOIParkingDetailsCardPresentedPublisher(),
                          pointOfInterestDetailsCardPresentedPublisher())
            .map(anyOf<std::tuple<bool, bool, bool, bool>>);
    rx::combineLatest(searching, planning, onTheMap)
        .map(anyOf<std::tuple<bool, bool, bool>>)
        .receiveOn(rx::Scheduler::main())
        .sink([weak = QPointer<CardPresentationViewState>(this)](bool requiresFullScreen) {
            if (weak)
                weak->m_requiresFullScreenPublisher.send(requiresFullScreen);
        })
        .storeIn(m_cancellables);
}

} // namespace cards
