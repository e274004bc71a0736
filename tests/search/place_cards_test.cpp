#include "kit/localized_string.h"
#include "model/destination_result.h"
#include "model/favourite_item.h"
#include "search/pin_on_map_destination_detail_state.h"
#include "search/search_result_destination_detail_state.h"
#include "search_fixture.h"
#include "support/recorded_analytics.h"

using namespace searchtest;
using search::PinOnMapDestinationDetailState;
using search::SearchResultDestinationDetailState;
using testsupport::RecordedAnalytics;
using SearchResultFor = stops::JourneySearchEnds::SearchResultFor;
using PlacePtr = std::shared_ptr<const model::LocationSearchResult>;

namespace {

PlacePtr place(const QString& id, const QString& name, std::optional<QString> address)
{
    return std::make_shared<model::DestinationResult>(id, model::Geometry::point(-37.8, 144.9), name, address,
                                                      std::nullopt);
}

PlacePtr favourite(const QString& id, const QString& name, std::optional<QString> address,
                   model::FavouriteType type)
{
    return std::make_shared<model::FavouriteItem>(id, name, name, address, -37.8, 144.9, type);
}

QString fileOf(const QUrl& url)
{
    return url.fileName();
}

struct Planner final : stops::JourneySearchEnds {
    SearchResultFor end = SearchResultFor::to;
    LocationSearchResultPtr from;
    LocationSearchResultPtr to;
    SearchResultFor searchResultFor() const override { return end; }
    LocationSearchResultPtr fromDestination() const override { return from; }
    LocationSearchResultPtr toDestination() const override { return to; }
};

struct Routes {
    QList<std::pair<PlacePtr, PlacePtr>> sent;
    QStringList log;
};

TEST(SelectedResultCard, RoutesThePlaceAsTheEndBeingChosen)
{
    RecordedAnalytics reports;
    Device device;
    Routes routes;
    SearchResultFor end = SearchResultFor::from;
    SearchResultDestinationDetailState::Actions actions;
    actions.route = [&routes](const PlacePtr& origin, const PlacePtr& destination) {
        routes.sent.append({origin, destination});
    };
    actions.searchFor = [&end] { return end; };
    actions.hide = [&routes] { routes.log << u"hide"_qs; };
    actions.close = [&routes] { routes.log << u"close"_qs; };
    SearchResultDestinationDetailState card(actions, false, reports.manager());
    const PlacePtr museum = place(u"p1"_qs, u"Museum"_qs, u""_qs);
    card.setResult(museum);

    card.routeToDestination();
    end = SearchResultFor::to;
    card.routeToDestination();
    ASSERT_EQ(routes.sent.size(), 2);
    EXPECT_EQ(routes.sent.at(0), std::make_pair(museum, PlacePtr()));
    EXPECT_EQ(routes.sent.at(1), std::make_pair(PlacePtr(), museum));
    EXPECT_EQ(card.routeText(), kit::LocalizedString::Shared::route().toUpper());

    // An empty address is still drawn; an absent one is not.
    EXPECT_TRUE(card.hasAddress());
    card.setResult(place(u"p2"_qs, u"Park"_qs, std::nullopt));
    EXPECT_FALSE(card.hasAddress());

    card.close();
    EXPECT_EQ(routes.log, (QStringList{u"hide"_qs, u"close"_qs}));
}

TEST(SelectedResultCard, AFavouriteShowsItsKindsIconAndAnyOtherPlaceTheDroppedPin)
{
    RecordedAnalytics reports;
    SearchResultDestinationDetailState card({}, true, reports.manager());
    const struct {
        PlacePtr result;
        const char* icon;
    } cases[] = {
        {favourite(u"f"_qs, u"Home"_qs, {}, model::FavouriteType::home), "fav_home_ic.svg"},
        {favourite(u"f"_qs, u"Work"_qs, {}, model::FavouriteType::work), "fav_work_ic.svg"},
        {favourite(u"f"_qs, u"Uni"_qs, {}, model::FavouriteType::education), "fav_school_ic.svg"},
        {favourite(u"f"_qs, u"Gym"_qs, {}, model::FavouriteType::other), "fav_other_address_ic.svg"},
        {favourite(u"f"_qs, u"Stop"_qs, {}, model::FavouriteType::public_transport),
         "fav_other_address_ic.svg"},
        {place(u"p"_qs, u"Museum"_qs, {}), "drop_pin_ic.svg"},
    };
    for (const auto& c : cases) {
        card.setResult(c.result);
        EXPECT_EQ(fileOf(card.pinIcon()), QString::fromLatin1(c.icon)) << c.result->name().toStdString();
    }
}

TEST(DroppedPinCard, ReadsAsLoadingDroppedOrNamedPlace)
{
    RecordedAnalytics reports;
    const QString dropped = kit::LocalizedString::Map::FindingOnMap::dropped_pin();
    const QString unknown = kit::LocalizedString::Map::FindingOnMap::unknown_location_pin();
    const struct {
        const char* what;
        PlacePtr result;
        bool loading;
        QString title;
        QString content;
        bool star;
    } cases[] = {
        {"just dropped", place(QString(), QString(), QString()), true, dropped, QString(), false},
        {"looked up", place(u"p9"_qs, u"9 High St"_qs, u"9 High St"_qs), false, dropped, u"9 High St"_qs,
         true},
        {"unknown", place(u"-37.5,145.0"_qs, unknown, unknown), false, dropped, unknown, true},
        {"a result pin", place(u"p1"_qs, u"Museum"_qs, u"1 Main St"_qs), false, u"Museum"_qs, u"1 Main St"_qs,
         true},
        {"a result without address", place(u"p1"_qs, u"Museum"_qs, std::nullopt), false, u"Museum"_qs,
         QString(), true},
        {"a favourite named as its address",
         favourite(u"f1"_qs, u"2 Low St"_qs, u"2 Low St"_qs, model::FavouriteType::home), false, dropped,
         u"2 Low St"_qs, true},
        {"an id that is its name", place(u"Museum"_qs, u"Museum"_qs, u"1 Main St"_qs), false, u"Museum"_qs,
         u"1 Main St"_qs, false},
    };
    PinOnMapDestinationDetailState card({}, true, reports.manager());
    for (const auto& c : cases) {
        card.setResult(c.result);
        EXPECT_EQ(card.isLoading(), c.loading) << c.what;
        EXPECT_EQ(card.dislayTopTitle(), c.title) << c.what;
        EXPECT_EQ(card.displayContent(), c.content) << c.what;
        EXPECT_EQ(card.shouldAllowFavourite(), c.star) << c.what;
    }
    // Where favourites are not offered there is never a star.
    card.setFavouritesOffered(false);
    EXPECT_FALSE(card.shouldAllowFavourite());
}

TEST(DroppedPinCard, RoutesThePointWithThePlannersOtherEnd)
{
    RecordedAnalytics reports;
    Device device;
    Planner planner;
    planner.from = place(u"o"_qs, u"Origin"_qs, {});
    planner.to = place(u"d"_qs, u"Destination"_qs, {});
    const stops::JourneySearchEnds* open = nullptr;
    Routes routes;
    PinOnMapDestinationDetailState::Actions actions;
    actions.route = [&routes](const PlacePtr& origin, const PlacePtr& destination) {
        routes.sent.append({origin, destination});
    };
    actions.searchStore = [&open] { return open; };
    PinOnMapDestinationDetailState card(actions, false, reports.manager());
    const PlacePtr point = place(u"p9"_qs, u"9 High St"_qs, u"9 High St"_qs);
    card.setResult(point);

    // Without a planner the other end is empty; while naming, the button does nothing.
    card.routeToDestination();
    EXPECT_EQ(card.buttonText(), kit::LocalizedString::Shared::route().toUpper());
    EXPECT_TRUE(card.buttonHasIcon());
    open = &planner;
    planner.end = SearchResultFor::from;
    card.refreshSearchFor();
    EXPECT_EQ(card.buttonText(), kit::LocalizedString::Journey::select_location().toUpper());
    EXPECT_FALSE(card.buttonHasIcon());
    card.routeToDestination();
    planner.end = SearchResultFor::to;
    card.routeToDestination();
    card.setResult(place(QString(), QString(), QString()));
    card.routeToDestination();

    ASSERT_EQ(routes.sent.size(), 3);
    EXPECT_EQ(routes.sent.at(0), std::make_pair(PlacePtr(), point));
    EXPECT_EQ(routes.sent.at(1), std::make_pair(point, planner.to));
    EXPECT_EQ(routes.sent.at(2), std::make_pair(planner.from, point));
}

// Both cards report the search-result screen when they come on screen and each route tap with the
// button's text; a tap while the dropped point is being named reports nothing.
TEST(PlaceCards, ReportTheirScreenAndEachRouteTap)
{
    Device device;
    RecordedAnalytics analytics;
    const QString routeTapped = u"route_button_tapped: "_qs + kit::LocalizedString::Shared::route().toUpper();

    SearchResultDestinationDetailState chosen({}, false, analytics.manager());
    chosen.setResult(place(u"p1"_qs, u"Museum"_qs, u""_qs));
    chosen.appeared();
    chosen.routeToDestination();
    EXPECT_EQ(analytics.states(), QStringList{u"lumra:map:search_result"_qs});
    EXPECT_EQ(analytics.events(), QStringList{routeTapped});

    analytics.measurement.clear();
    analytics.marketing.clear();
    PinOnMapDestinationDetailState dropped({}, false, analytics.manager());
    dropped.appeared();
    dropped.setResult(place(QString(), QString(), QString()));
    dropped.routeToDestination();
    dropped.setResult(place(u"p9"_qs, u"9 High St"_qs, u"9 High St"_qs));
    dropped.routeToDestination();
    EXPECT_EQ(analytics.states(), QStringList{u"lumra:map:search_result"_qs});
    EXPECT_EQ(analytics.events(), QStringList{routeTapped});
}

} // namespace
