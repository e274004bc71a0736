/*
 * Runs the destination search and the chosen place's card by reacting to the card view state's
 * publishers. A request to open the search empties or makes its store, then swaps the cards. A
 * picked result goes from the view state's publisher into the card store, and from there into the
 * ChosenPlace that the map shows. Raising the chosen-place or favourite-editor flag closes the
 * search behind the new card, so the code that raises those flags does not close it itself.
 */
#include "search/place_card_flow.h"

#include "map/card_map.h"
#include "model/favourite_item.h"

#include <utility>

namespace search {

cards::CardFamily PlaceCardFlow::family()
{
    cards::CardFamily family;
    family.name = QStringLiteral("place");
    // The capture makes one ChosenPlace when family() runs, so the flows made by this family share
    // it and a new flow starts with the place the last one left.
    family.makeFlow = [place = std::make_shared<map::ChosenPlace>()](const Shared& shared) {
        return std::make_unique<PlaceCardFlow>(shared, place);
    };
    // The chosen place stays chosen.
    family.closeCards = [](const Shared& shared) {
        shared.viewState.setSelectedSearchResultCardPresented(false);
    };
    family.requiresFullScreen = {
        &cards::CardPresentationViewState::searchDestinationViewPresentedPublisher,
        &cards::CardPresentationViewState::selectedSearchResultCardPresentedPublisher,
    };
    // Over the parking map the chosen place keeps only its back button.
    family.places = {
        {.name = QStringLiteral("chosen-place"),
         .z = 2.2,
         .shownBy = QStringLiteral("chosenPlaceCard"),
         .backButton = QStringLiteral("chosen-place"),
         .backButtonShownBy = QStringLiteral("chosenPlace"),
         .backAction = QStringLiteral("backFromChosenPlace")},
        {.name = QStringLiteral("destination-search"),
         .z = 2.3,
         .shownBy = QStringLiteral("destinationSearch"),
         .covers = cards::CardPlace::Covers::Screen},
    };
    return family;
}

PlaceCardFlow::PlaceCardFlow(const Shared& shared, std::shared_ptr<map::ChosenPlace> place)
    : cards::CardFlow(shared)
    , m_place(std::move(place))
{
    shared.store.cardMap().showChosenPlace(m_place);
    // Both steps capture this, so they may be called only while this flow exists.
    shared.steps.chosenPlace = [this] { return m_place->marker(); };
    // This moves the map's place directly and leaves the store's selectedSearchResult alone; the
    // next value the store publishes replaces it.
    shared.steps.choosePlace = [this](const map::MapArea::LocationSearchResultPtr& place) {
        m_place->select(place);
    };
}

QList<cards::CardFlow::Rule> PlaceCardFlow::rules()
{
    return {
        {300, [this] { setupSearchDestinationSubscribers(); }},
        {310, [this] { setupSearchResultSubscribers(); }},
    };
}

void PlaceCardFlow::setupSearchDestinationSubscribers()
{
    receiveOnMain(m_viewState.presentSearchDestinationView().publisher(),
                  &PlaceCardFlow::presentSearchDestinationView);
}

void PlaceCardFlow::presentSearchDestinationView()
{
    // Made once and reused, so its centre stays that of the first opening.
    if (const auto& search = m_store.searchDestinationStore()) {
        // A reused search has to open blank. It is cancelled before its text and results are
        // emptied, so that a search still under way is stopped first.
        search->cancelSearch();
        search->setSearchText(QString());
        search->setSearchResults({});
    } else {
        m_store.setSearchDestinationStore(
            m_services.destinationSearch.makeStore(mapCenterCoordinate(m_store.cardMap().area())));
    }
    m_viewState.withAnimation(m_animation, [this] {
        // Clearing the selection also reaches the map at once, through the synchronous sink in
        // setupSearchResultSubscribers.
        m_store.setSelectedSearchResult(nullptr);
        m_viewState.setSelectedSearchResultCardPresented(false);
        m_viewState.setSearchDestinationViewPresented(true);
    });
}

void PlaceCardFlow::setupSearchResultSubscribers()
{
    receiveOnMain(m_viewState.presentSelectedSearchResultView().publisher(),
                  &PlaceCardFlow::presentSelectedSearchResultView);
    // dropFirst skips the first value of each flag, so only later changes can close the search.
    receiveOnMain(m_viewState.selectedSearchResultCardPresentedPublisher().dropFirst(),
                  &PlaceCardFlow::closeSearchBehindNewCard);
    receiveOnMain(m_viewState.editFavoutiteItemCardPresentedPublisher().dropFirst(),
                  &PlaceCardFlow::closeSearchBehindNewCard);
    // Synchronous: the map sees the chosen place in the same call that changes it.
    m_store.selectedSearchResultPublisher()
        .sink([place = m_place](const cards::CardPresentationStore::LocationSearchResultPtr& result) {
            // The sink holds its own share of the place instead of reaching it through this.
            place->select(result);
        })
        .storeIn(m_cancellables);
}

void PlaceCardFlow::presentSelectedSearchResultView(
    const cards::CardPresentationViewState::LocationSearchResultPtr& result)
{
    // A null pick changes nothing: the selection and the open cards stay as they are.
    if (!result)
        return;
    // The body takes result by reference, so withAnimation has to run it before returning.
    m_viewState.withAnimation(m_animation, [this, &result] {
        if (m_viewState.isAddNewFavouriteViaLocationSearch()) {
            // The editor opens on an unsaved favourite for the place; it clears the mark itself.
            const auto draft = std::make_shared<model::FavouriteItem>(
                model::FavouriteItem::draftItem(*result, model::FavouriteType::other));
            // In this branch the chosen-place card is not raised; the editor's flag is what closes
            // the search. The draft becomes the selected result, so the map shows it as the chosen
            // place.
            m_viewState.setEditFavoutiteItemCardPresented(true);
            m_core.presentFavouriteItemOnMap(*draft, false);
            m_store.setSelectedSearchResult(draft);
            return;
        }
        m_store.setSelectedSearchResult(result);
        m_viewState.setSelectedSearchResultCardPresented(true);
    });
}

void PlaceCardFlow::closeSearchBehindNewCard(bool presented)
{
    // A flag going to false must not close the search: presentSearchDestinationView lowers the
    // chosen-place flag in the same step that raises the search.
    if (!presented)
        return;
    m_viewState.withAnimation(m_animation, [this] {
        if (m_viewState.searchDestinationViewPresented())
            m_viewState.setSearchDestinationViewPresented(false);
    });
}

} // namespace search
