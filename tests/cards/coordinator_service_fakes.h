/*
 * Replaces the coordinator's stores, factories and services with recording fakes that a test can
 * inspect and drive. A factory call builds a fake store, copies its arguments into public fields
 * and appends it to a list, so a test reaches through that list the same object the coordinator
 * received. Place lookups are kept the same way, but stay unanswered until the test sends bytes or
 * a failure. One struct gathers the fakes with a user store built on a scripted identity service
 * and in-memory defaults.
 */
#pragma once

#include "backend/answer_decoder.h"
#include "backend/identity_provider.h"
#include "backend/scripted_identity_service.h"
#include "backend/search_place_data_source.h"
#include "backend/user_store.h"
#include "cards/destination_search_store_factory.h"
#include "cards/guidance_store_factory.h"
#include "cards/journey_planner_store_factory.h"
#include "platform/memory_user_defaults.h"
#include "rx/passthrough_subject.h"

#include <QList>

#include <memory>
#include <optional>

namespace cardstest {

class FakeDestinationSearchStore final : public cards::DestinationSearchStore {
public:
    std::optional<model::Coordinate> mapCenterCoordinate;
    int cancelCount = 0;
    // Starts non-empty so that a test can tell a search that was emptied from one that was never
    // touched.
    QString searchText = QStringLiteral("tram");
    QList<cards::SearchDestinationListItemPtr> searchResults;

    void cancelSearch() override { ++cancelCount; }
    void setSearchText(const QString& text) override { searchText = text; }
    void setSearchResults(const QList<cards::SearchDestinationListItemPtr>& results) override
    {
        searchResults = results;
    }
};

class FakeDestinationSearchStoreFactory final : public cards::DestinationSearchStoreFactory {
public:
    // Shared ownership keeps a store readable here even after its user has let it go.
    QList<std::shared_ptr<FakeDestinationSearchStore>> made;

    std::shared_ptr<cards::DestinationSearchStore>
    makeStore(const std::optional<model::Coordinate>& mapCenterCoordinate) override
    {
        auto store = std::make_shared<FakeDestinationSearchStore>();
        store->mapCenterCoordinate = mapCenterCoordinate;
        // A new store already holds one result. An empty list later therefore proves that
        // setSearchResults() was called with nothing in it.
        store->searchResults.append(
            std::make_shared<cards::SearchDestinationListItem>(model::DestinationResult(
                QStringLiteral("old"), model::Geometry::point(-37.8, 144.9), QStringLiteral("Old"), {}, {})));
        made.append(store);
        return store;
    }
};

class FakeJourneyPlannerStore final : public cards::JourneyPlannerStore {
public:
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;

    LocationSearchResultPtr fromDestination;
    LocationSearchResultPtr toDestination;
    std::optional<model::Coordinate> mapCenterCoordinate;
    // Counted rather than flagged, so a test can also notice a planner that is reset twice.
    int resetCount = 0;

    void reset() override { ++resetCount; }
};

class FakeJourneyPlannerStoreFactory final : public cards::JourneyPlannerStoreFactory {
public:
    QList<std::shared_ptr<FakeJourneyPlannerStore>> made;

    std::shared_ptr<cards::JourneyPlannerStore>
    makeStore(const LocationSearchResultPtr& fromDestination, const LocationSearchResultPtr& toDestination,
              const std::optional<model::Coordinate>& mapCenterCoordinate) override
    {
        auto store = std::make_shared<FakeJourneyPlannerStore>();
        store->fromDestination = fromDestination;
        store->toDestination = toDestination;
        store->mapCenterCoordinate = mapCenterCoordinate;
        made.append(store);
        return store;
    }
};

class FakeGuidanceStore final : public cards::GuidanceStore {
public:
    cards::GuidanceStoreFactory::JourneyDetailItemPtr journeyDetailItem;
    // Both flags start true, yet makeStore() overwrites them with its arguments, so a false seen
    // by a test came from the caller.
    bool isReroute = true;
    bool isRerouting = true;
    int resetCount = 0;

    void reset() override { ++resetCount; }
};

class FakeGuidanceViewState final : public cards::GuidanceViewState {};

class FakeGuidanceStoreFactory final : public cards::GuidanceStoreFactory {
public:
    QList<std::shared_ptr<FakeGuidanceStore>> made;
    QList<std::shared_ptr<FakeGuidanceViewState>> madeViewStates;

    std::shared_ptr<cards::GuidanceStore> makeStore(const JourneyDetailItemPtr& journeyDetailItem,
                                                    bool isReroute, bool isRerouting) override
    {
        auto store = std::make_shared<FakeGuidanceStore>();
        store->journeyDetailItem = journeyDetailItem;
        store->isReroute = isReroute;
        store->isRerouting = isRerouting;
        made.append(store);
        return store;
    }
    std::shared_ptr<cards::GuidanceViewState> makeViewState() override
    {
        auto state = std::make_shared<FakeGuidanceViewState>();
        madeViewStates.append(state);
        return state;
    }
};

// Reverse lookups that answer when the test says so; each remembers whether it was cancelled.
class FakePlaceSearch final : public backend::SearchPlaceDataSource {
public:
    // Shared by the list and by the publisher's closure, so the test and the subscriber work on
    // the same answer subject.
    struct Lookup {
        model::Coordinate coordinate;
        rx::PassthroughSubject<QByteArray, backend::BackendError> answer;
        // Held apart from the lookup so that the cancel closure can mark it without owning the
        // whole lookup.
        std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);
    };
    QList<std::shared_ptr<Lookup>> lookups;

    rx::Publisher<QList<model::DestinationResult>, backend::BackendError>
    searchPlaceData(const model::Coordinate& coordinate) override
    {
        auto lookup = std::make_shared<Lookup>();
        lookup->coordinate = coordinate;
        lookups.append(lookup);
        // The test sends raw bytes and the decoder turns them into places. A malformed body thus
        // takes the decoder's own error path instead of one imitated here.
        return backend::AnswerDecoder::places(rx::Publisher<QByteArray, backend::BackendError>(
            [lookup](rx::SubscriberPtr<QByteArray, backend::BackendError> subscriber) {
                // The shared pointer lets the cancel closure own the inner subscription, which has
                // to last until the outer one is cancelled.
                auto inner =
                    std::make_shared<rx::Cancellable>(lookup->answer.publisher().subscribe(subscriber));
                // Cancelling sets the flag first and then ends the subscription to the subject, so
                // both effects are in place when the call returns.
                return rx::Cancellable([inner, cancelled = lookup->cancelled] {
                    *cancelled = true;
                    inner->cancel();
                });
            }));
    }
};

// What the coordinator's transitions make and call besides the stop and car-park stores.
struct CoordinatorServiceFakes {
    FakeDestinationSearchStoreFactory destinationSearch;
    FakeJourneyPlannerStoreFactory journeyPlanner;
    FakeGuidanceStoreFactory guidance;
    FakePlaceSearch placeSearch;
    // Members are initialised in the order they are declared. The provider takes the identity
    // service and the defaults, and the user store takes the provider and the defaults, so moving
    // one of these above what it uses would hand over an object that is not yet constructed.
    std::shared_ptr<backend::ScriptedIdentityService> identity =
        std::make_shared<backend::ScriptedIdentityService>();
    platform::MemoryUserDefaults defaults;
    std::shared_ptr<backend::FirebaseProvider> provider =
        backend::FirebaseProvider::create(identity, defaults, backend::FirebaseProvider::Options{true});
    backend::UserStore userStore{provider, defaults};
};

} // namespace cardstest
