#include "guidance/guidance_card_flow.h"

#include "model/journey_detail_item.h"

namespace guidance {

cards::CardFamily GuidanceCardFlow::family()
{
    cards::CardFamily family;
    family.name = QStringLiteral("guidance");
    family.makeFlow = [](const Shared& shared) { return std::make_unique<GuidanceCardFlow>(shared); };
    // Guidance takes the whole screen at once; the rating at its end is a sheet over every card.
    family.places = {
        {.name = QStringLiteral("guidance"),
         .z = 3,
         .shownBy = QStringLiteral("guidance"),
         .slides = false,
         .covers = cards::CardPlace::Covers::Screen},
        {.name = QStringLiteral("end-of-trip-feedback"),
         .z = 10,
         .shownBy = QStringLiteral("endOfTripFeedback"),
         .covers = cards::CardPlace::Covers::ScreenDimmed},
    };
    return family;
}

QList<cards::CardFlow::Rule> GuidanceCardFlow::rules()
{
    return {{700, [this] { setupTurnByTurnSubscribers(); }}};
}

void GuidanceCardFlow::setupTurnByTurnSubscribers()
{
    receiveOnMain(m_viewState.presentTbTNavigation().publisher(), &GuidanceCardFlow::presentTbTNavigation);
}

void GuidanceCardFlow::presentTbTNavigation(
    const cards::CardPresentationViewState::JourneyDetailItemPtr& item)
{
    m_viewState.withAnimation(m_animation, [this, &item] {
        if (const auto& previous = m_store.turnByTurnNavigationStore())
            previous->reset();
        // The guidance follows the journey on a map of its own; the screen's map is left as is.
        m_store.setTurnByTurnNavigationStore(m_services.guidance.makeStore(item, false, false));
        m_store.setTurnByTurnNavigationState(m_services.guidance.makeViewState());
        m_viewState.setTurnbyTurnNavigationPresented(true);
    });
}

} // namespace guidance
