/*
 * Keeps three things in step as pins are dropped, named, reviewed or replaced: the pin set m_pins,
 * the store's selected place and the view state's card flags. A dropped pin gets its card at once
 * with an unnamed place; a reverse lookup then answers through placeSearchAnswered(), which sends
 * the named place through handleDestinationResult() a second time. One lookup runs at a time,
 * tracked by m_placeSearchCancellable together with m_placeSearchPin. Search results and
 * favourites take another path, as requests served by presentSearchItemsOnMap(), which puts a new
 * set of pins on the map.
 */
#include "search/pin_card_flow.h"

#include "backend/search_place_data_source.h"
#include "kit/localized_string.h"
#include "map/card_map.h"
#include "map/favourite_pin_on_map_annotation.h"
#include "model/favourite_item.h"
#include "platform/console.h"
#include "rx/combine_latest.h"
#include "rx/scheduler.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <utility>

namespace search {

namespace {

// A point of the map as a place's geometry.
model::Geometry geometryOf(const map::PinOnMapAnnotation& pin)
{
    const mapkit::LatLng& point = pin.pointAnnotation().point;
    return model::Geometry::point(point.latitude, point.longitude);
}

// A pressed point the lookup could not name.
std::shared_ptr<const model::DestinationResult> unknownPlace(const map::PinOnMapAnnotation& pin)
{
    const QString text = kit::LocalizedString::Map::FindingOnMap::unknown_location_pin();
    // The text serves as both name and address. Being non-empty it ends the card's loading state,
    // and being equal the two give the dropped-pin title with this text below it.
    return std::make_shared<model::DestinationResult>(pin.reuseIdentifier(), geometryOf(pin), text, text,
                                                      std::nullopt);
}

// The pin of a favourite place among the pins on the map.
map::FavouritePlace favouritePlace(const model::FavouriteItem& item)
{
    return map::FavouritePlace{item.id(), item.name(), item.address(), item.lat(), item.lng(), item.type()};
}

} // namespace

cards::CardFamily PinCardFlow::family(std::shared_ptr<map::ShownPins> pins)
{
    if (!pins)
        pins = std::make_shared<map::ShownPins>();
    cards::CardFamily family;
    family.name = QStringLiteral("pin");
    // The factory captures the pin set rather than making one per flow, so pins the caller has
    // already put in it are still there when the flow is created.
    family.makeFlow = [pins](const Shared& shared) { return std::make_unique<PinCardFlow>(shared, pins); };
    family.closeCards = [](const Shared& shared) { shared.core.hidePinOnMapDetailPopup(); };
    family.cards = {
        {QStringLiteral("pin"), {QStringLiteral("stop"), QStringLiteral("parking")}},
        {QStringLiteral("favouritePin"),
         {QStringLiteral("parking"), QStringLiteral("stop"), QStringLiteral("place")}},
    };
    family.holdsHomePage = [](const cards::CardPresentationViewState& viewState) {
        return viewState.findingOnMapPresented() || viewState.searchItemsOnMapPresented() ||
               viewState.pinOnMapDetailInfoCardPresented();
    };
    family.requiresFullScreen = {
        &cards::CardPresentationViewState::findingOnMapPresentedPublisher,
        &cards::CardPresentationViewState::pinOnMapDetailInfoCardPresentedPublisher,
        &cards::CardPresentationViewState::searchItemsOnMapPresentedPublisher,
    };
    // The dropped pin's card lies with its back button under the home card, in the map screen's own layer.
    family.places = {
        {.name = QStringLiteral("finding-on-map"), .z = 4, .shownBy = QStringLiteral("findingOnMap")}};
    return family;
}

PinCardFlow::PinCardFlow(const Shared& shared, std::shared_ptr<map::ShownPins> pins)
    : cards::CardFlow(shared)
    , m_pins(std::move(pins))
{
    shared.store.cardMap().showPins(m_pins);
    // These steps hold a bare pointer to this flow, so they must not be called after it is
    // destroyed.
    shared.steps.pins = [this] { return m_pins->marker(); };
    shared.steps.setPins = [this](const QList<map::PinOnMapAnnotationPtr>& pins) { m_pins->select(pins); };
    shared.steps.hidePinOnMapDetailPopup = [this] { hidePinOnMapDetailPopup(); };
    shared.steps.presentFavouriteItemOnMap = [this](const model::FavouriteItem& item, bool unFavourited) {
        presentFavouriteItemOnMap(item, unFavourited);
    };
}

QList<cards::CardFlow::Rule> PinCardFlow::rules()
{
    return {
        {800, [this] { setupPinOnMapSubscribers(); }},
        {810, [this] { setupViewSearchItemsOnMapSubscribers(); }},
        {820, [this] { setupFavouritePinOnMapSubscribers(); }},
        {1000, [this] { setupLongPressAllowanceSubscriber(); }},
    };
}

void PinCardFlow::hidePinOnMapDetailPopup()
{
    // Clearing the selection matters beyond the card's content: handleDestinationResult() returns
    // early for a place that is still selected, so without this the same place could not be opened
    // again.
    m_store.setSelectedSearchResult(nullptr);
    m_viewState.setSelectedSearchResultCardPresented(false);
    // The pins of results shown on the map stay.
    if (m_viewState.searchItemsOnMapPresented())
        return;
    m_pins->letGo();
    m_store.cardMap().reloadFavouritePins();
}

void PinCardFlow::presentFavouriteItemOnMap(const model::FavouriteItem& item, bool unFavourited)
{
    auto pins = m_pins->marker();
    const auto pin = map::FavouritePinOnMapAnnotation::create(favouritePlace(item), unFavourited);
    // A pin already standing for this place is replaced where it is, so the place is not pinned
    // twice: pins A, B with a favourite matching B become A, B', while an unmatched favourite is
    // appended.
    const auto found = std::find_if(pins.begin(), pins.end(), [&item](const map::PinOnMapAnnotationPtr& p) {
        return p && p->pointId() == item.id();
    });
    if (found != pins.end())
        *found = pin;
    else
        pins.append(pin);
    // The map's pins change when the request is served.
    cards::CardPresentationViewState::SearchItemsOnMapRequest request{{}, true};
    // The request carries the other pins too, because presentSearchItemsOnMap() lets go of the
    // current ones before it selects those it was sent.
    for (const auto& shown : pins)
        request.data.append(shown);
    m_viewState.presentSearchItemsOnMap().send(request);
}

void PinCardFlow::setupPinOnMapSubscribers()
{
    receiveOnMain(m_viewState.presentPinOnMapCard().publisher(), &PinCardFlow::presentPinOnMapCard);
    // A closed card is never reopened by the lookup of its pin. Synchronous, so that no answer lands
    // between the close and the cancel.
    const auto cancelWhenClosed = [weak = QPointer<PinCardFlow>(this)](bool presented) {
        // handleDestinationResult() opens either the detail card or the favourite editing card, so
        // both flags are watched and a false from either ends the lookup.
        if (!presented && weak)
            weak->cancelPlaceSearch();
    };
    m_viewState.pinOnMapDetailInfoCardPresentedPublisher().sink(cancelWhenClosed).storeIn(m_cancellables);
    m_viewState.editFavoutiteItemCardPresentedPublisher().sink(cancelWhenClosed).storeIn(m_cancellables);
}

void PinCardFlow::presentPinOnMapCard(const cards::CardPresentationViewState::PinOnMapCardRequest& request)
{
    const auto& pin = request.pin;
    if (!pin)
        return;
    auto& cardMap = m_store.cardMap();
    m_core.closeCardsClosedBy(QStringLiteral("pin"));
    // Asked after the cards above are closed: setupLongPressAllowanceSubscriber() updates the
    // allowance within the call that changes a flag it watches, so the answer takes their closing
    // into account. A pin under review is not a new press and skips the check.
    if (!request.isForReviewing && !cardMap.allowsLongPress())
        return;
    // The answer for another pin would name this one's card.
    if (m_placeSearchPin != pin)
        cancelPlaceSearch();

    const bool reviewing = request.isForReviewing;
    // A newly pressed point starts with an empty name and address, which the card shows as loading
    // until the lookup answers. A reviewed pin already carries both and needs no lookup.
    const auto place = std::make_shared<model::DestinationResult>(
        pin->pointId(), geometryOf(*pin), reviewing ? pin->name() : QString(),
        reviewing ? pin->address() : QString(), QString());
    // Must come before the lookup starts, because placeSearchAnswered() drops an answer whose pin
    // is not on the map or whose card is not open.
    handleDestinationResult(pin, place, reviewing);
    if (!reviewing) {
        const mapkit::LatLng& point = pin->pointAnnotation().point;
        searchDestination(model::Coordinate{point.latitude, point.longitude, -1, -1}, pin);
    }
}

// A dropped pin passes through here twice. First its id is empty, so the place is selected, the
// card opened and the pin added. When the lookup answers with, say, id "p7", the selected id ""
// differs, so the named place replaces the selection and the pin found on the map receives "p7".
void PinCardFlow::handleDestinationResult(const map::PinOnMapAnnotationPtr& annotation,
                                          const DestinationResultPtr& result, bool isForReviewing)
{
    auto& cardMap = m_store.cardMap();
    // Two places not named yet are not the same place.
    const QString& id = result->id();
    // A place that is already selected stops here, before any card flag or pin is touched.
    if (const auto& selected = m_store.selectedSearchResult();
        selected && !id.isEmpty() && selected->id() == id)
        return;
    m_store.setSelectedSearchResult(result);
    if (!id.isEmpty())
        cardMap.reloadFavouritePins();
    m_viewState.withAnimation(m_animation, [this] {
        // While a new favourite is being added through location search, the pressed place goes to
        // the editing card instead of the detail card.
        if (m_viewState.isAddNewFavouriteViaLocationSearch())
            m_viewState.setEditFavoutiteItemCardPresented(true);
        else
            m_viewState.setPinOnMapDetailInfoCardPresented(true);
    });

    // By identity: every pin not named yet has an empty id.
    auto pins = m_pins->marker();
    const auto shown =
        std::find_if(pins.begin(), pins.end(), [&annotation](const map::PinOnMapAnnotationPtr& pin) {
            return map::sameMarker(pin.get(), annotation.get());
        });
    if (shown != pins.end()) {
        (*shown)->setPointId(id);
        if (!id.isEmpty()) {
            for (const auto& favourite : m_services.favourites.favouritePlaceItems()) {
                if (favourite.id() == id) {
                    // If the place is already a favourite, the favourite item replaces the
                    // looked-up result as the selection, so the card works from the saved entry.
                    m_store.setSelectedSearchResult(std::make_shared<model::FavouriteItem>(favourite));
                    break;
                }
            }
        }
        return;
    }
    // A new press replaces the pins of an earlier one or of shown results.
    if (!isForReviewing)
        pins.clear();
    pins.append(annotation);
    m_pins->select(pins);
    cardMap.reloadFavouritePins();
}

void PinCardFlow::searchDestination(const model::Coordinate& coordinate,
                                    const map::PinOnMapAnnotationPtr& annotation)
{
    // Has to precede the next line: cancelling also clears m_placeSearchPin, so in the other order
    // the new lookup would lose track of its pin.
    cancelPlaceSearch();
    m_placeSearchPin = annotation;
    // The handlers run later on the main scheduler and may outlive the flow, so they hold a weak
    // pointer and test it before use.
    const QPointer<PinCardFlow> weak(this);
    m_placeSearchCancellable =
        m_services.placeSearch.searchPlaceData(coordinate)
            .receiveOn(rx::Scheduler::main())
            .sink(
                [weak, annotation](const QList<model::DestinationResult>& results) {
                    if (!weak)
                        return;
                    if (results.isEmpty()) {
                        weak->placeSearchAnswered(annotation, unknownPlace(*annotation));
                        return;
                    }
                    // Named by its address, at the pressed point rather than the result's. A place
                    // without an address takes its own name, else the unknown-location text: an empty
                    // name would leave its card loading for good.
                    const model::DestinationResult& first = results.first();
                    // With the address "1 Quay" the name becomes "1 Quay" as well, and the card
                    // shows the dropped-pin title over it. With no address and the name "Harbour",
                    // the title is "Harbour". The address itself is passed on unchanged.
                    QString name = first.address().value_or(QString());
                    if (name.isEmpty())
                        name = first.name();
                    if (name.isEmpty())
                        name = kit::LocalizedString::Map::FindingOnMap::unknown_location_pin();
                    weak->placeSearchAnswered(annotation, std::make_shared<model::DestinationResult>(
                                                              first.id(), geometryOf(*annotation), name,
                                                              first.address(), first.type()));
                },
                [weak, annotation](const rx::Completion<backend::BackendError>& completion) {
                    // Normal completion needs no work, as the value handler has dealt with the
                    // results. A failure still has to name the pin, or its card would stay
                    // loading.
                    if (completion.isFinished())
                        return;
                    platform::Console::print("Error :", completion.error().description());
                    if (weak)
                        weak->placeSearchAnswered(annotation, unknownPlace(*annotation));
                });
}

void PinCardFlow::placeSearchAnswered(const map::PinOnMapAnnotationPtr& annotation,
                                      const DestinationResultPtr& place)
{
    // Cleared only if it still belongs to this pin, so a late answer cannot erase the record of a
    // newer lookup.
    if (m_placeSearchPin == annotation)
        m_placeSearchPin = nullptr;
    // A pin that has left the map, or whose card has closed, stays gone.
    const auto pins = m_pins->marker();
    const bool shown =
        std::any_of(pins.begin(), pins.end(), [&annotation](const map::PinOnMapAnnotationPtr& pin) {
            return map::sameMarker(pin.get(), annotation.get());
        });
    const bool cardOpen =
        m_viewState.pinOnMapDetailInfoCardPresented() || m_viewState.editFavoutiteItemCardPresented();
    // The pin has just been found by the same marker test that handleDestinationResult() uses, so
    // it is updated in place and the clearing meant for new presses is not reached.
    if (shown && cardOpen)
        handleDestinationResult(annotation, place, false);
}

void PinCardFlow::cancelPlaceSearch()
{
    m_placeSearchCancellable.cancel();
    // Reset together with the lookup, because presentPinOnMapCard() takes a non-null pin here to
    // mean that its lookup is still running.
    m_placeSearchPin = nullptr;
}

void PinCardFlow::setupViewSearchItemsOnMapSubscribers()
{
    receiveOnMain(m_viewState.presentSearchItemsOnMap().publisher(), &PinCardFlow::presentSearchItemsOnMap);
}

void PinCardFlow::presentSearchItemsOnMap(
    const cards::CardPresentationViewState::SearchItemsOnMapRequest& request)
{
    // Comes before the new pins are built, so a caller that wants to keep earlier pins has to
    // include them in the request, as presentFavouriteItemOnMap() does.
    m_pins->letGo();
    QList<map::PinOnMapAnnotationPtr> pins;
    for (const auto& item : request.data) {
        if (const auto* pin = std::get_if<map::PinOnMapAnnotationPtr>(&item)) {
            // Ready-made pins pass through as the same objects, and null ones are skipped.
            if (*pin)
                pins.append(*pin);
            continue;
        }
        // An item that is not a pin has to be a list row; std::get throws for any other
        // alternative.
        const auto& row = std::get<cards::SearchDestinationListItemPtr>(item);
        if (!row)
            continue;
        const model::Geometry geometry = row->destinationResult().geometry();
        auto pin =
            std::make_shared<map::PinOnMapAnnotation>(mapkit::LatLng{geometry.latitude, geometry.longitude});
        pin->setPointId(row->destinationResult().id());
        pin->setName(row->name());
        pin->setAddress(row->address().value_or(QString()));
        // A missing or unrecognised type leaves the location type the pin was created with.
        if (const auto& type = row->type()) {
            if (const auto locationType = model::locationTypeFromRawValue(*type))
                pin->setLocationType(*locationType);
        }
        pins.append(pin);
    }
    // The new pins join whatever marker() still holds after letGo(), rather than replacing it.
    m_pins->select(m_pins->marker() + pins);
    m_store.cardMap().reloadFavouritePins();
    if (request.forceHideDashboard)
        m_viewState.withAnimation(m_animation, [this] { m_viewState.setDashboardCardPresented(false); });
}

void PinCardFlow::setupFavouritePinOnMapSubscribers()
{
    receiveOnMain(m_viewState.presentFavouritedPinOnMapCard().publisher(),
                  &PinCardFlow::presentFavouritedPinOnMapCard);
}

void PinCardFlow::presentFavouritedPinOnMapCard(const map::FavouriteItemAnnotationPtr& annotation)
{
    if (!annotation)
        return;
    m_core.closeCardsClosedBy(QStringLiteral("favouritePin"));

    const auto favourites = m_services.favourites.favouritePlaceItems();
    const auto found =
        std::find_if(favourites.begin(), favourites.end(), [&annotation](const model::FavouriteItem& item) {
            return item.id() == annotation->pointId();
        });
    // An annotation whose favourite no longer exists ends here: the other cards have been closed,
    // but the pins and the selection stay as they were.
    if (found == favourites.end())
        return;
    m_pins->letGo();
    m_store.setSelectedSearchResult(nullptr);

    // The favourite is copied into the delayed work because `found` points into a list that is
    // gone when this method returns. The flow may be gone by then too, hence the weak pointer.
    const QPointer<PinCardFlow> weak(this);
    rx::Scheduler::main()
        .postAfter(std::chrono::milliseconds(100),
                   [weak, favourite = *found] {
                       if (!weak)
                           return;
                       weak->presentFavouriteItemOnMap(favourite, false);
                       weak->m_store.setSelectedSearchResult(
                           std::make_shared<model::FavouriteItem>(favourite));
                       weak->m_store.cardMap().reloadFavouritePins();
                       weak->m_viewState.setPinOnMapDetailInfoCardPresented(true);
                   })
        .storeIn(m_cancellables);
}

// --- Long press ---
// This rule runs in the call that changes what it watches, not on a later turn.

void PinCardFlow::setupLongPressAllowanceSubscriber()
{
    auto& cardMap = m_store.cardMap();
    rx::combineLatest(m_viewState.selectedSearchResultCardPresentedPublisher(),
                      m_viewState.dashboardCardPresentedPublisher(),
                      m_viewState.findingOnMapPresentedPublisher(),
                      m_viewState.pinOnMapDetailInfoCardPresentedPublisher(),
                      [](bool searchResultCard, bool dashboard, bool findingOnMap, bool pinCard) {
                          // An open search result card forbids the press whatever else is shown.
                          // Otherwise one of the other three is enough: the dashboard alone allows
                          // it, and nothing shown at all does not.
                          return !searchResultCard && (dashboard || findingOnMap || pinCard);
                      })
        .sink([weak = QPointer<QObject>(&cardMap.mapObject()), &cardMap](bool allowed) {
            // cardMap is held by plain reference, so its map object is watched to avoid calling
            // into a map that has been destroyed.
            if (weak)
                cardMap.allowLongPress(allowed);
        })
        .storeIn(m_cancellables);
}

} // namespace search
