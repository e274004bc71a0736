/*
 * Assembles the home card's host over real map, card, parking and favourite stores fed by fakes,
 * and records what the card asks for in counters and lists. The stores refer to one another, so
 * they are built from the favourites upwards and taken down in reverse. Work is queued on the
 * virtual scheduler, and each helper that changes state settles it before returning, so a test can
 * read the outcome at once.
 */
#include "dashboard_card_fixture.h"

#include "dashboard/offer_discount_store.h"
#include "parking/parking_time_store.h"
#include "support/qml_singletons.h"

#include <QJsonObject>

namespace dashboardtest {

QList<model::OfferDiscountModel> Offers::offers() const
{
    // Only an unset list falls back to the built-in offers; a list set to empty stays empty, which
    // lets a test show a card with no offers.
    return list ? *list : dashboard::OfferDiscountStore().data();
}

DashboardCardFixture::DashboardCardFixture(bool isMainEdition, platform::ManualClock deviceClock)
    : clock(std::move(deviceClock))
{
    // Comes first because the map store takes it by reference; the card and parking stores in turn
    // take the map.
    favouriteStore = std::make_unique<favourites::FavouriteManager>(
        favouriteSources,
        favourites::FavouritePointOfInterestDetailsStore::Services{stopSources, stopSources, stopSources,
                                                                   clock},
        user.publisher());
    screenMap = std::make_unique<map::MapStore>(location, map::MapStore::Configuration(switches),
                                                map::MapStoreType::publicTransport, offers, *favouriteStore,
                                                map::MapStore::ViewServices{analytics, defaults,
                                                                            testsupport::appAlerts(),
                                                                            testsupport::appModals(), clock});
    store = std::make_unique<cards::CardPresentationStore>(
        *screenMap, cards::CardPresentationStore::Services{location, *identity, defaults, clock});
    area = std::make_unique<parking::ParkingAreaStore>(*screenMap, mapData, location, stay);
    // Subscribed before the host exists, so a request made during its construction is counted too.
    viewState.presentSearchDestinationView()
        .publisher()
        .sink([this](rx::Unit) { ++searchRequests; })
        .storeIn(m_cancellables);
    host = std::make_unique<dashboard::HomeCardSlot>(dashboard::HomeCardSlot::Services{
        .store = *store,
        .map = *screenMap,
        .parkingArea = *area,
        .viewState = viewState,
        .favourites = *favouriteStore,
        .features = switches,
        .configurationCompleted = &configurationCompleted.publisher(),
        .location = location,
        .settings = settings,
        .collapseCard = &collapse.publisher(),
        .addNewFavourite = [this] { ++addFavouriteRequests; },
        .selectFavouriteItem =
            [this](const model::FavouriteItem& item) { selectedPlaces.append(item.name()); },
        .selectFavouritePOIItem =
            [this](const model::PointOfInterest& stop) { selectedStops.append(stop.id); },
        .isMainEdition = isMainEdition,
        .analytics = analytics,
        .urlOpener = urlOpener,
    });
    host->refreshDashBoardCard()
        .publisher()
        .sink([this](qreal padding) { refreshes.append(padding); })
        .storeIn(m_cancellables);
    settle();
}

DashboardCardFixture::~DashboardCardFixture()
{
    // The sinks capture this fixture, so they are cut off before the stores go.
    m_cancellables.cancelAll();
    host.reset();
    area.reset();
    store.reset();
    screenMap.reset();
    favouriteStore.reset();
    // Runs what the teardown queued while the scheduler and the fakes, which are members, still
    // exist.
    settle();
}

void DashboardCardFixture::signInWithFavourites()
{
    // The three places differ only in label and type; address, coordinate and order are the same.
    const auto place = [](const QString& label, const QString& type) {
        return QJsonObject{{QStringLiteral("label"), label},
                           {QStringLiteral("type"), type},
                           {QStringLiteral("address"), QStringLiteral("1 Main St")},
                           {QStringLiteral("coordinate"), QJsonObject{{QStringLiteral("latitude"), -37.81},
                                                                      {QStringLiteral("longitude"), 144.96}}},
                           {QStringLiteral("order"), 1}};
    };
    // The backend's answer is in place before the user signs in and the fetch starts. The last
    // entry is a stop, known by its stopId and carrying no coordinate.
    favouriteSources.stored = QJsonArray{
        place(QStringLiteral("Home"), QStringLiteral("home")),
        place(QStringLiteral("Work"), QStringLiteral("work")),
        place(QStringLiteral("Gym"), QStringLiteral("other")),
        QJsonObject{{QStringLiteral("label"), QStringLiteral("Flinders Street Station")},
                    {QStringLiteral("type"), QStringLiteral("public-transport")},
                    {QStringLiteral("order"), 1},
                    {QStringLiteral("routes"), QJsonArray{}},
                    {QStringLiteral("stopId"), QStringLiteral("19843")}},
    };
    user.send(model::User{QStringLiteral("uid-1"), {}, {}, {}});
    favouriteStore->fetchFavouritesFromServer().sink([](const auto&) {}).storeIn(m_cancellables);
    settle();
}

void DashboardCardFixture::configure(bool favouritesOn, bool offersOn)
{
    switches.favouritesOn = favouritesOn;
    switches.offersOn = offersOn;
    // Sent after both switches are set, so whoever reads them on this event finds the new values.
    configurationCompleted.send(true);
    settle();
}

} // namespace dashboardtest
