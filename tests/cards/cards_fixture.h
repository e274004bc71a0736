#pragma once

#include "app/card_families.h"
#include "backend/identity_provider.h"
#include "backend/map_data_source.h"
#include "backend/scripted_identity_service.h"
#include "backend/user_location_data_source.h"
#include "backend/user_store.h"
#include "cards/card_favourites.h"
#include "cards/card_favourites_session.h"
#include "cards/card_presentation_state_coordinator.h"
#include "cards/card_presentation_store.h"
#include "cards/card_presentation_view_state.h"
#include "cards/parking_details_store_factory.h"
#include "cards/stop_details_store_factory.h"
#include "coordinator_service_fakes.h"
#include "favourites/favourites_session_flow.h"
#include "guidance/guidance_card_flow.h"
#include "journeys/journey_card_flow.h"
#include "kit/ui/lumra_banner_store.h"
#include "map/map_store.h"
#include "map/pin_on_map_annotation.h"
#include "parking/parking_card_flow.h"
#include "platform/console_capture.h"
#include "platform/manual_clock.h"
#include "platform/memory_user_defaults.h"
#include "platform/notification_center.h"
#include "platform/string_table.h"
#include "rx/virtual_scheduler.h"
#include "search/pin_card_flow.h"
#include "search/place_card_flow.h"
#include "stops/stop_area_store.h"
#include "stops/stop_card_flow.h"
#include "support/map_screen_fakes.h"
#include "support/outside_analytics.h"
#include "support/place_at.h"
#include "support/qml_singletons.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << list.at(i).toStdString() << '"';
    *os << ']';
}

namespace cardstest {

using testsupport::FakeLocation;

// Puts the app's own texts back after a test that installed a table of its own, so the tests after it
// read what the app reads, whatever the order.
class ScopedStringTable {
public:
    explicit ScopedStringTable(QHash<QString, platform::StringTable::Entry> table)
    {
        platform::StringTable::install(std::move(table));
    }
    ~ScopedStringTable()
    {
        QFile bundled(QString::fromLatin1(platform::StringTable::resourcePath));
        if (bundled.open(QIODevice::ReadOnly))
            platform::StringTable::loadJson(bundled.readAll());
    }
    ScopedStringTable(const ScopedStringTable&) = delete;
    ScopedStringTable& operator=(const ScopedStringTable&) = delete;
};

// A stop card's store as the stop subsystem would make it: what it was made with and asked to do.
class FakeStopDetailsStore final : public cards::StopDetailsStore {
public:
    QString pointOfInterestId;
    QList<model::Route> selectedRoutesFilters;
    QList<model::Route> favouriteRoutes;
    int cancelCount = 0;
    std::optional<QStringList> filteredRouteIds;

    void cancelFetchDetails() override { ++cancelCount; }
    void setFilteredRouteIds(const QStringList& routeIds) override { filteredRouteIds = routeIds; }

    // The stop the favourite editor last handed back.
    std::optional<model::PointOfInterest> editedStop;
    QString stopId() const override { return pointOfInterestId; }
    void showEditedPointOfInterest(const model::PointOfInterest& stop) override { editedStop = stop; }
};

class FakeStopDetailsStoreFactory final : public cards::StopDetailsStoreFactory {
public:
    QList<std::shared_ptr<FakeStopDetailsStore>> made;

    std::shared_ptr<cards::StopDetailsStore> makeStore(const QString& pointOfInterestId,
                                                       const QList<model::Route>& selectedRoutesFilters,
                                                       const QList<model::Route>& favouriteRoutes) override
    {
        auto store = std::make_shared<FakeStopDetailsStore>();
        store->pointOfInterestId = pointOfInterestId;
        store->selectedRoutesFilters = selectedRoutesFilters;
        store->favouriteRoutes = favouriteRoutes;
        made.append(store);
        return store;
    }
};

class FakeParkingDetailsStore final : public cards::ParkingDetailsStore {
public:
    QString pointOfInterestId;
    model::POIParkingType parkingType = model::POIParkingType::on_street;
    QString detailUrl;
    cards::ParkingDetailsStoreFactory::LocationSearchResultPtr selectedSearchResult;
    int cancelCount = 0;

    void cancelFetchDetails() override { ++cancelCount; }
};

class FakeParkingDetailsStoreFactory final : public cards::ParkingDetailsStoreFactory {
public:
    QList<std::shared_ptr<FakeParkingDetailsStore>> made;

    std::shared_ptr<cards::ParkingDetailsStore>
    makeStore(const QString& pointOfInterestId, model::POIParkingType parkingType, const QString& detailUrl,
              const LocationSearchResultPtr& selectedSearchResult) override
    {
        auto store = std::make_shared<FakeParkingDetailsStore>();
        store->pointOfInterestId = pointOfInterestId;
        store->parkingType = parkingType;
        store->detailUrl = detailUrl;
        store->selectedSearchResult = selectedSearchResult;
        made.append(store);
        return store;
    }
};

class FakeFavouriteStopStore final : public cards::FavouriteStopDetailsStore {
public:
    FakeFavouriteStopStore(QString id, QStringList routeIds)
        : m_id(std::move(id))
        , m_routeIds(std::move(routeIds))
    {
    }
    QString pointOfInterestId() const override { return m_id; }
    QStringList filteredRouteIds() const override { return m_routeIds; }

private:
    QString m_id;
    QStringList m_routeIds;
};

class FakeFavourites final : public cards::CardFavourites {
public:
    QList<model::PointOfInterest> stops;
    QList<FavouriteStopDetailsStorePtr> stopStores;

    QList<model::PointOfInterest> favouritePOIItems() const override { return stops; }
    QList<FavouriteStopDetailsStorePtr> favouritePOIItemsStore() const override { return stopStores; }

    QList<model::FavouriteItem> places;
    QList<model::FavouriteItem> favouritePlaceItems() const override { return places; }

    QList<map::FavouritePlace> mapPlaces;
    QList<map::FavouritePlace> favouriteItems() const override { return mapPlaces; }
};

// A chosen place.
class Place final : public model::LocationSearchResult {
public:
    explicit Place(QString id)
        : m_id(std::move(id))
    {
    }
    QString id() const override { return m_id; }
    model::Geometry geometry() const override { return model::Geometry::point(-37.81, 144.96); }
    QString name() const override { return QStringLiteral("Place ") + m_id; }
    std::optional<QString> address() const override { return std::nullopt; }

private:
    QString m_id;
};

inline std::shared_ptr<const model::LocationSearchResult> place(const QString& id)
{
    return std::make_shared<Place>(id);
}

inline model::Route route(const QString& id)
{
    return model::Route{id, QStringLiteral("Route ") + id, QStringLiteral("#0072CE"), false};
}

inline map::PointOfInterestAnnotationPtr stop(const QString& id)
{
    return std::make_shared<map::PointOfInterestAnnotation>(model::PointOfInterestType::tram_stop, id);
}

inline map::POIParkingAnnotationPtr carPark(const QString& id)
{
    auto annotation = std::make_shared<map::POIParkingAnnotation>(model::POIParkingType::off_street,
                                                                  QStringLiteral("off_street_") + id);
    annotation->detailUrl = QStringLiteral("/parking/") + id;
    return annotation;
}

// The map store of a card store, held as its first base: made before the card store and gone after it.
struct OwnedMapStore {
    std::unique_ptr<map::MapStore> ownedMap;
};

// A card store over a map store of its own, which goes after it, as the map screen keeps the two.
class CardStoreOverMap final : private OwnedMapStore, public cards::CardPresentationStore {
public:
    CardStoreOverMap(std::unique_ptr<map::MapStore> map, Services services)
        : OwnedMapStore{std::move(map)}
        , cards::CardPresentationStore(*ownedMap, services)
    {
    }

    map::MapStore& mapStore() const { return *ownedMap; }
};

// The card trio over a map store with fakes, on virtual time. The map store has had its first turn;
// the view state and the coordinator are made by the test.
class CardsFixture : public ::testing::Test {
protected:
    using ViewState = cards::CardPresentationViewState;

    static inline const ViewState::Animation cardAnimation{QEasingCurve::InQuad, 300};

    CardsFixture()
    {
        m_store = makeStore();
        m_scheduler.runUntilIdle();
    }

    std::unique_ptr<CardStoreOverMap> makeStore()
    {
        auto mapStore = std::make_unique<map::MapStore>(
            m_location, map::MapStore::Configuration(m_configuration), map::MapStoreType::publicTransport,
            std::make_shared<map::OfferDiscountSource>(), m_favourites, mapViews());
        return std::make_unique<CardStoreOverMap>(
            std::move(mapStore),
            cards::CardPresentationStore::Services{m_location, m_identity, m_defaults, m_clock});
    }
    // What the views made over a map store reach through it.
    map::MapStore::ViewServices mapViews()
    {
        return map::MapStore::ViewServices{m_analytics, m_defaults, m_appAlerts, m_appModals, m_clock};
    }
    ViewState& viewState()
    {
        if (!m_viewState)
            m_viewState = std::make_unique<ViewState>(cards::flagsRequiringFullScreen(app::cardFamilies()));
        return *m_viewState;
    }
    // Makes the coordinator over the families (the app's by default) without turning the loop.
    cards::CardPresentationStateCoordinator&
    makeCoordinator(cards::CardFamilies families = app::cardFamilies())
    {
        m_coordinator = std::make_unique<cards::CardPresentationStateCoordinator>(
            *m_store, viewState(), cardAnimation, m_banner,
            cards::CardPresentationStateCoordinator::Services{
                m_stopFactory, m_parkingFactory, m_favourites, m_fakes.destinationSearch,
                m_fakes.journeyPlanner, m_fakes.guidance, m_fakes.placeSearch, m_userStore,
                m_favouritesSession, m_notifications},
            std::move(families));
        return *m_coordinator;
    }
    // The coordinator after its set-up has settled.
    cards::CardPresentationStateCoordinator& start()
    {
        makeCoordinator();
        m_scheduler.runUntilIdle();
        return *m_coordinator;
    }
    // The card store's map, as the fixture made it.
    map::MapStore& mapStore() { return m_store->mapStore(); }
    // Selects a stop, or none, in the stop family's selection, which the coordinator's stop flow handed
    // the map.
    void selectStop(const map::PointOfInterestAnnotationPtr& stop) { m_coordinator->selectStop(stop); }
    // The same for a car park, in the parking family's selection.
    void selectParking(const map::POIParkingAnnotationPtr& parking) { m_coordinator->selectParking(parking); }
    // Puts pins on the map as the search family does, in the pins the coordinator's pin flow handed it.
    void setPins(const QList<map::PinOnMapAnnotationPtr>& pins) { m_coordinator->setPins(pins); }
    // Chooses the place the map shows, or none, as the search family does.
    void choosePlace(const map::MapArea::LocationSearchResultPtr& place)
    {
        m_coordinator->choosePlace(place);
    }
    void turn() { m_scheduler.runOneTurn(); }
    void settle() { m_scheduler.runUntilIdle(); }

    rx::VirtualScheduler m_scheduler;
    rx::ScopedMainScheduler m_main{m_scheduler};
    platform::ManualClock m_clock;
    platform::ConsoleCapture m_console;
    platform::MemoryUserDefaults m_defaults;
    backend::ScriptedIdentityService m_identity;
    FakeLocation m_location;
    testsupport::FeatureSwitches m_configuration;
    testsupport::OutsideAnalytics m_analytics;
    FakeFavourites m_favourites;
    FakeStopDetailsStoreFactory m_stopFactory;
    FakeParkingDetailsStoreFactory m_parkingFactory;
    cards::CardFavouritesSession m_favouritesSession;
    std::shared_ptr<backend::ScriptedIdentityService> m_userIdentity =
        std::make_shared<backend::ScriptedIdentityService>();
    backend::UserStore m_userStore{backend::FirebaseProvider::create(
                                       m_userIdentity, m_defaults, backend::FirebaseProvider::Options{true}),
                                   m_defaults};
    platform::NotificationCenter m_notifications;
    kit::NetworkAvailabilitySubject m_network;
    // The app's alert and modal requests, which the map's singletons send on too.
    kit::LumraAlert& m_appAlerts = testsupport::appAlerts();
    kit::ModalPresenter& m_appModals = testsupport::appModals();
    kit::LumraBannerStore m_banner{false, std::nullopt, std::nullopt, {}, {}, std::nullopt, m_network};
    CoordinatorServiceFakes m_fakes;
    std::unique_ptr<CardStoreOverMap> m_store;
    std::unique_ptr<ViewState> m_viewState;
    std::unique_ptr<cards::CardPresentationStateCoordinator> m_coordinator;
};

// The flags of the view state, by name, for tables and logs.
struct Flag {
    const char* name;
    const rx::Publisher<bool>& (cards::CardPresentationViewState::*publisher)() const;
};

#define CARDSTEST_FLAG(name)                                                                                 \
    Flag                                                                                                     \
    {                                                                                                        \
#name, &cards::CardPresentationViewState::name##Publisher                                            \
    }
inline const QList<Flag>& allFlags()
{
    static const QList<Flag> flags{
        CARDSTEST_FLAG(dashboardCardPresented),
        CARDSTEST_FLAG(pointOfInterestDetailsCardPresented),
        CARDSTEST_FLAG(pOIParkingDetailsCardPresented),
        CARDSTEST_FLAG(searchDestinationViewPresented),
        CARDSTEST_FLAG(selectedSearchResultCardPresented),
        CARDSTEST_FLAG(journeySearchViewPresented),
        CARDSTEST_FLAG(journeyDetailsCardPresented),
        CARDSTEST_FLAG(mapLoadingErrorPresented),
        CARDSTEST_FLAG(turnbyTurnNavigationPresented),
        CARDSTEST_FLAG(endOfTripFeedbackPresented),
        CARDSTEST_FLAG(pickerDateTimePresented),
        CARDSTEST_FLAG(findingOnMapPresented),
        CARDSTEST_FLAG(pinOnMapDetailInfoCardPresented),
        CARDSTEST_FLAG(searchItemsOnMapPresented),
        CARDSTEST_FLAG(isAddNewFavouriteViaLocationSearch),
        CARDSTEST_FLAG(editFavoutiteItemCardPresented),
        CARDSTEST_FLAG(isSettingPresented),
        CARDSTEST_FLAG(isParkingTimePickerPresented),
        CARDSTEST_FLAG(showSortByParkingTimePickerPresented),
    };
    return flags;
}
#undef CARDSTEST_FLAG

// The ten flags of cards that cover the home card.
inline const QStringList& fullScreenFlags()
{
    static const QStringList names{"searchDestinationViewPresented", "selectedSearchResultCardPresented",
                                   "searchItemsOnMapPresented",      "journeySearchViewPresented",
                                   "journeyDetailsCardPresented",    "editFavoutiteItemCardPresented",
                                   "findingOnMapPresented",          "pinOnMapDetailInfoCardPresented",
                                   "pOIParkingDetailsCardPresented", "pointOfInterestDetailsCardPresented"};
    return names;
}

// Appends every later change of the chosen flags (all when none are named) to a log, as "name value",
// with " animated <curve> <ms>" when made inside an animation block.
class FlagLog {
public:
    FlagLog(cards::CardPresentationViewState& viewState, QStringList& log, const QStringList& names = {})
    {
        for (const Flag& flag : allFlags()) {
            if (!names.isEmpty() && !names.contains(QLatin1String(flag.name)))
                continue;
            m_cancellables.insert((viewState.*flag.publisher)().dropFirst().sink(
                [&log, &viewState, name = QString::fromLatin1(flag.name)](bool value) {
                    QString line = name + (value ? QStringLiteral(" true") : QStringLiteral(" false"));
                    if (const auto& animation = viewState.currentAnimation())
                        line += QStringLiteral(" animated %1 %2")
                                    .arg(int(animation->curve))
                                    .arg(animation->durationMs);
                    log.append(line);
                }));
        }
    }

private:
    rx::CancellableSet m_cancellables;
};

// The text FlagLog gives an animated change made with the fixture's card animation.
inline QString animated(const QString& change)
{
    return change + QStringLiteral(" animated %1 300").arg(int(QEasingCurve::InQuad));
}

// The map's backend, noting each stop query: its centre and its radius. No query answers.
class RecordingMapData final : public backend::MapDataSource {
public:
    struct StopQuery {
        double latitude = 0;
        double longitude = 0;
        qint64 radius = 0;

        friend bool operator==(const StopQuery&, const StopQuery&) = default;
        friend void PrintTo(const StopQuery& q, std::ostream* os)
        {
            *os << '(' << q.latitude << ", " << q.longitude << ", " << q.radius << ')';
        }
    };
    QList<StopQuery> stopQueries;

    rx::Publisher<model::StopsAnswer, backend::BackendError>
    fetchPointsOfInterest(const std::optional<QString>&, double latitude, double longitude, qint64 radius,
                          double) override
    {
        stopQueries.append({latitude, longitude, radius});
        return {};
    }
    rx::Publisher<model::ParkingAnswer, backend::BackendError>
    fetchPOIParking(const std::optional<QString>&, const std::optional<QString>&, double, double, qint64,
                    const backend::LumraApi::Bounds&, double, double) override
    {
        return {};
    }
};

// The parking side as the cards and the map store reach it: each query asked for (the cards' retries
// and the regions the map publishes), in order, and how many re-sorts.
class RecordingParkingQuery final : public cards::ParkingQuery {
public:
    QStringList queries;
    int resorts = 0;

    // Queries each region the store publishes, as the area store does.
    void follow(map::MapStore& store)
    {
        m_regions = store.parkingRegionPublisher().publisher().sink(
            [this](const model::MapRegion&) { queries.append(query("region")); });
    }

    // "region" or "retry", then " around the user" and " forced" where asked.
    static QString query(const char* kind, bool aroundUser = false, bool forced = false)
    {
        return QLatin1String(kind) + (aroundUser ? QStringLiteral(" around the user") : QString()) +
               (forced ? QStringLiteral(" forced") : QString());
    }
    void retryFetchPOIParking(bool shouldUseUserPosition, bool forceReload) override
    {
        queries.append(query("retry", shouldUseUserPosition, forceReload));
    }
    void resortParking() override { ++resorts; }

private:
    rx::Cancellable m_regions;
};

// The favourites store as the coordinator sees it: lists it reads, a log of what it was told, and a
// fetch that answers when the test says.
class FakeFavouritesSession final : public cards::CardFavouritesSession {
public:
    QList<map::FavouritePlace> places;
    QList<model::PointOfInterest> stops;
    QList<FavouriteStopDetailsStorePtr> stopStores;
    QStringList log;
    // One per fetch, answered by the test.
    QList<std::shared_ptr<rx::PassthroughSubject<rx::Unit, backend::BackendError>>> fetches;

    QList<map::FavouritePlace> favouriteItems() const override { return places; }
    QList<model::PointOfInterest> favouritePOIItems() const override { return stops; }
    QList<FavouriteStopDetailsStorePtr> favouritePOIItemsStore() const override { return stopStores; }

    FetchPublisher fetchFavouritesFromServer() override
    {
        log.append(QStringLiteral("fetch"));
        fetches.append(std::make_shared<rx::PassthroughSubject<rx::Unit, backend::BackendError>>());
        return fetches.last()->publisher();
    }
    void setFavouriteItems(const QList<map::FavouritePlace>& value) override
    {
        places = value;
        log.append(QStringLiteral("places %1").arg(value.size()));
    }
    void setFavouritePOIItems(const QList<model::PointOfInterest>& value) override
    {
        stops = value;
        log.append(QStringLiteral("stops %1").arg(value.size()));
    }
    void setFavouritePOIItemsStore(const QList<FavouriteStopDetailsStorePtr>& value) override
    {
        stopStores = value;
        log.append(QStringLiteral("stop stores %1").arg(value.size()));
    }
};

// The card trio over a map store that notes its stop and parking queries and reads its favourites from
// a session fake, which the coordinator is given too.
class MapRulesFixture : public CardsFixture {
protected:
    MapRulesFixture()
    {
        auto mapStore = std::make_unique<map::MapStore>(
            m_location, map::MapStore::Configuration(m_configuration), map::MapStoreType::publicTransport,
            std::make_shared<map::OfferDiscountSource>(), m_session, mapViews());
        m_store = std::make_unique<CardStoreOverMap>(
            std::move(mapStore),
            cards::CardPresentationStore::Services{m_location, m_identity, m_defaults, m_clock});
        m_parkingQueries.follow(this->mapStore());
        m_stopArea = std::make_unique<stops::StopAreaStore>(this->mapStore(), m_mapQueries);
        settle();
    }
    ~MapRulesFixture() override
    {
        // Before the sources they read.
        m_coordinator.reset();
        m_stopArea.reset();
        m_store.reset();
    }

    cards::CardPresentationStateCoordinator& makeCoordinator()
    {
        m_coordinator = std::make_unique<cards::CardPresentationStateCoordinator>(
            *m_store, viewState(), cardAnimation, m_banner,
            cards::CardPresentationStateCoordinator::Services{
                m_stopFactory, m_parkingFactory, m_session, m_fakes.destinationSearch, m_fakes.journeyPlanner,
                m_fakes.guidance, m_fakes.placeSearch, m_userStore, m_session, m_notifications,
                &m_parkingQueries},
            app::cardFamilies());
        return *m_coordinator;
    }
    cards::CardPresentationStateCoordinator& start()
    {
        makeCoordinator();
        settle();
        return *m_coordinator;
    }
    QStringList takeParkingQueries() { return std::exchange(m_parkingQueries.queries, {}); }
    QList<RecordingMapData::StopQuery> takeStopQueries()
    {
        return std::exchange(m_mapQueries.stopQueries, {});
    }

    RecordingMapData m_mapQueries;
    RecordingParkingQuery m_parkingQueries;
    // The stop side: it queries the regions the map publishes for the stops.
    std::unique_ptr<stops::StopAreaStore> m_stopArea;
    FakeFavouritesSession m_session;
};

// A place at its own position, with an address.
inline std::shared_ptr<const model::LocationSearchResult> placeAt(const QString& id, double latitude,
                                                                  double longitude)
{
    return testsupport::placeAt(id, latitude, longitude, QStringLiteral("1 Main St"));
}

// A visible region around a centre at a zoom level.
inline model::MapRegion regionAt(double latitude, double longitude, double zoomLevel)
{
    model::MapRegion region;
    region.centerCoordinate = model::Coordinate{latitude, longitude};
    region.visibleCoordinateBounds = {model::Coordinate{latitude + 0.01, longitude + 0.01},
                                      model::Coordinate{latitude - 0.01, longitude - 0.01}};
    region.enLargeVisibleCoordinateBounds = region.visibleCoordinateBounds;
    region.zoomLevel = zoomLevel;
    return region;
}

// A stop known by its id and name alone.
inline model::PointOfInterest namedStop(const QString& id, const QString& name)
{
    model::PointOfInterest stop;
    stop.id = id;
    stop.name = name;
    return stop;
}

// A dropped pin with a point id, as a favourite's pin has.
inline map::PinOnMapAnnotationPtr pinWithId(const QString& id)
{
    auto pin = std::make_shared<map::PinOnMapAnnotation>(mapkit::LatLng{-37.81, 144.96});
    pin->setPointId(id);
    return pin;
}

} // namespace cardstest
