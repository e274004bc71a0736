/*
 * Checks the detail card shown for a place, in its two kinds: a chosen search result and a pin
 * dropped on the map. A test builds a place, gives it to the card with setResult and then either
 * reads the card's title, address line, icon and star or calls its actions. Those actions are
 * closures that write into local recorders, so what the card sent is compared as a list, in order.
 * The cases sit in tables run through the same steps, which keeps the differences between the two
 * kinds in one row of data.
 */
#include "kit/localized_string.h"
#include "model/destination_result.h"
#include "model/favourite_item.h"
#include "search/destination_detail_state.h"
#include "search_fixture.h"
#include "support/recorded_analytics.h"

using namespace searchtest;
using search::DestinationDetailState;
using Kind = DestinationDetailState::Kind;
using testsupport::RecordedAnalytics;
using SearchResultFor = stops::JourneySearchEnds::SearchResultFor;
using PlacePtr = std::shared_ptr<const model::LocationSearchResult>;

namespace {

// The address keeps three states apart: absent, present but empty, and filled. The card draws its
// address line for the last two only, so pass std::nullopt, or {}, for none and an empty string
// for an empty one. The position is the same for all places, as no test here compares it.
PlacePtr place(const QString& id, const QString& name, std::optional<QString> address)
{
    return std::make_shared<model::DestinationResult>(id, model::Geometry::point(-37.8, 144.9), name, address,
                                                      std::nullopt);
}

// The name fills two constructor arguments, so a card shows the same text whichever of the two it
// reads.
PlacePtr favourite(const QString& id, const QString& name, std::optional<QString> address,
                   model::FavouriteType type)
{
    return std::make_shared<model::FavouriteItem>(id, name, name, address, -37.8, 144.9, type);
}

// Only the last part of the URL is compared, so the icon's folder or scheme can change without
// touching the expected names.
QString fileOf(const QUrl& url)
{
    return url.fileName();
}

// The planner's ends are plain fields, so a test can change them between two calls on the same
// card. The card sees the change because it is handed a pointer to this object, not a copy.
struct Planner final : stops::JourneySearchEnds {
    SearchResultFor end = SearchResultFor::to;
    LocationSearchResultPtr from;
    LocationSearchResultPtr to;
    SearchResultFor searchResultFor() const override { return end; }
    LocationSearchResultPtr fromDestination() const override { return from; }
    LocationSearchResultPtr toDestination() const override { return to; }
};

// Each pair in sent is origin first, destination second, in the order of the calls. The log takes
// the names of the hide and close callbacks, so their order can be checked as well.
struct Routes {
    QList<std::pair<PlacePtr, PlacePtr>> sent;
    QStringList log;
};

// Both kinds route the place as the end being chosen; a dropped point keeps the planner's other end
// with it and names its button for the end, and while it is being named its button does nothing.
TEST(PlaceCards, RouteThePlaceAsTheEndBeingChosen)
{
    const QString route = kit::LocalizedString::Shared::route().toUpper();
    const QString select = kit::LocalizedString::Journey::select_location().toUpper();
    const struct {
        const char* what;
        Kind kind;
        // When false, the other slot of the routed pair is a null pointer even while the planner
        // has a place for it.
        bool keepsOtherEnd;
        // The button while the planner's origin is chosen.
        QString fromText;
        bool fromIcon;
        // Whether a place with no name and no address is routed.
        bool routesUnnamed;
        // What the close button runs.
        QStringList closing;
    } kinds[] = {
        {"chosen place", Kind::searchResult, false, route, true, true, {u"hide"_qs, u"close"_qs}},
        {"dropped pin", Kind::pinOnMap, true, select, false, false, {u"close"_qs}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        RecordedAnalytics reports;
        Device device;
        Planner planner;
        planner.from = place(u"o"_qs, u"Origin"_qs, {});
        planner.to = place(u"d"_qs, u"Destination"_qs, {});
        // The searchStore closure captures this pointer by reference. Setting it later opens the
        // planner for a card that already exists, so one card goes through both situations.
        const stops::JourneySearchEnds* open = nullptr;
        Routes routes;
        DestinationDetailState::Actions actions;
        actions.route = [&routes](const PlacePtr& origin, const PlacePtr& destination) {
            routes.sent.append({origin, destination});
        };
        actions.searchStore = [&open] { return open; };
        // Only the chosen place gets a hide action. The dropped pin's is left unset, so its
        // closing must work without one and log "close" alone.
        if (k.kind == Kind::searchResult)
            actions.hide = [&routes] { routes.log << u"hide"_qs; };
        actions.close = [&routes] { routes.log << u"close"_qs; };
        DestinationDetailState card(k.kind, actions, false, reports.manager());
        const PlacePtr point = place(u"p9"_qs, u"9 High St"_qs, u"9 High St"_qs);
        card.setResult(point);

        // Without a planner the other end is empty.
        card.routeToDestination();
        // With no planner open both kinds read as the plain route button with its icon; the kinds
        // differ only once the origin is being chosen.
        EXPECT_EQ(card.buttonText(), route);
        EXPECT_TRUE(card.buttonHasIcon());
        open = &planner;
        planner.end = SearchResultFor::from;
        // The planner is a plain object that announces nothing, so the card is told to look again
        // before its button is read.
        card.refreshSearchFor();
        EXPECT_EQ(card.buttonText(), k.fromText);
        EXPECT_EQ(card.buttonHasIcon(), k.fromIcon);
        card.routeToDestination();
        // The end changes here without refreshSearchFor, and the next route must still put the
        // point in the destination slot. Routing therefore has to ask the planner at the tap and
        // not rely on what the button last showed.
        planner.end = SearchResultFor::to;
        card.routeToDestination();
        // QString() as the address makes a present but empty one. For a dropped pin this is the
        // state of still being named, so the route call below adds nothing; a chosen place is
        // routed as it is.
        const PlacePtr unnamed = place(QString(), QString(), QString());
        card.setResult(unnamed);
        card.routeToDestination();

        // Traced for the dropped pin: no planner gives {null, point}, choosing the origin gives
        // {point, planner.to}, choosing the destination gives {planner.from, point}, and the
        // unnamed place adds none, so three pairs. The chosen place has null in the other slot
        // each time and gets a fourth pair, {null, unnamed}.
        QList<std::pair<PlacePtr, PlacePtr>> expected{
            {PlacePtr(), point},
            {point, k.keepsOtherEnd ? planner.to : PlacePtr()},
            {k.keepsOtherEnd ? planner.from : PlacePtr(), point},
        };
        if (k.routesUnnamed)
            expected.append({k.keepsOtherEnd ? planner.from : PlacePtr(), unnamed});
        // Shared pointers compare by address, so this passes only if the card hands on the very
        // objects it was given, not equal copies.
        EXPECT_EQ(routes.sent, expected);

        // For the chosen place the order counts too: hide has to run before close.
        card.close();
        EXPECT_EQ(routes.log, k.closing);
    }
}

// The icon depends on the place and not on the kind of card, so the whole table runs for both
// kinds. A public transport favourite shares the icon of the "other" type.
TEST(PlaceCards, AFavouriteShowsItsKindsIconAndAnyOtherPlaceTheDroppedPin)
{
    RecordedAnalytics reports;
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
    for (const Kind kind : {Kind::searchResult, Kind::pinOnMap}) {
        // One card takes all the cases in turn, so each setResult must also replace the icon left
        // by the place before it. The plain place comes last, which shows that a favourite's icon
        // does not stick.
        DestinationDetailState card(kind, {}, true, reports.manager());
        for (const auto& c : cases) {
            card.setResult(c.result);
            EXPECT_EQ(fileOf(card.pinIcon()), QString::fromLatin1(c.icon))
                << c.result->name().toStdString() << (kind == Kind::pinOnMap ? " dropped" : " chosen");
        }
    }
}

// A chosen place reads by its name over its address; a dropped point as loading until named, then as
// the dropped pin or by its own name.
TEST(PlaceCards, ReadAsLoadingDroppedOrNamedPlace)
{
    RecordedAnalytics reports;
    const QString dropped = kit::LocalizedString::Map::FindingOnMap::dropped_pin();
    const QString unknown = kit::LocalizedString::Map::FindingOnMap::unknown_location_pin();
    const Kind pin = Kind::pinOnMap;
    const Kind chosen = Kind::searchResult;
    // For a dropped pin, a name equal to the address counts as a mere address: "9 High St" over "9
    // High St" gets the dropped pin title with the address below. "Museum" at "1 Main St" keeps
    // its own name. The star is missing while the pin is loading and when its id equals its name,
    // as with id "Museum" and name "Museum". A chosen card applies neither rule and shows the star
    // in each of its rows, even the unnamed one.
    const struct {
        const char* what;
        Kind kind;
        PlacePtr result;
        bool loading;
        QString title;
        // An absent and an empty address both give empty text here, and QString treats null and
        // empty as equal. Only hasAddress tells the two apart.
        QString content;
        bool star;
        // Whether the address line is drawn: also for an empty address, not for none.
        bool hasAddress;
    } cases[] = {
        {"just dropped", pin, place(QString(), QString(), QString()), true, dropped, QString(), false, true},
        {"looked up", pin, place(u"p9"_qs, u"9 High St"_qs, u"9 High St"_qs), false, dropped, u"9 High St"_qs,
         true, true},
        {"unknown", pin, place(u"-37.5,145.0"_qs, unknown, unknown), false, dropped, unknown, true, true},
        {"a result pin", pin, place(u"p1"_qs, u"Museum"_qs, u"1 Main St"_qs), false, u"Museum"_qs,
         u"1 Main St"_qs, true, true},
        {"a result without address", pin, place(u"p1"_qs, u"Museum"_qs, std::nullopt), false, u"Museum"_qs,
         QString(), true, false},
        {"a favourite named as its address", pin,
         favourite(u"f1"_qs, u"2 Low St"_qs, u"2 Low St"_qs, model::FavouriteType::home), false, dropped,
         u"2 Low St"_qs, true, true},
        {"an id that is its name", pin, place(u"Museum"_qs, u"Museum"_qs, u"1 Main St"_qs), false,
         u"Museum"_qs, u"1 Main St"_qs, false, true},
        {"chosen", chosen, place(u"p1"_qs, u"Museum"_qs, u"1 Main St"_qs), false, u"Museum"_qs,
         u"1 Main St"_qs, true, true},
        {"chosen, empty address", chosen, place(u"p1"_qs, u"Museum"_qs, u""_qs), false, u"Museum"_qs,
         QString(), true, true},
        {"chosen, no address", chosen, place(u"p2"_qs, u"Park"_qs, std::nullopt), false, u"Park"_qs,
         QString(), true, false},
        {"chosen, named as its address", chosen,
         favourite(u"f1"_qs, u"2 Low St"_qs, u"2 Low St"_qs, model::FavouriteType::home), false,
         u"2 Low St"_qs, u"2 Low St"_qs, true, true},
        {"chosen, an id that is its name", chosen, place(u"Museum"_qs, u"Museum"_qs, u"1 Main St"_qs), false,
         u"Museum"_qs, u"1 Main St"_qs, true, true},
        {"chosen, unnamed", chosen, place(QString(), QString(), QString()), false, QString(), QString(), true,
         true},
    };
    for (const auto& c : cases) {
        // The third argument says whether favourites are offered. It is true here, so the star
        // column is tested on the place alone.
        DestinationDetailState card(c.kind, {}, true, reports.manager());
        card.setResult(c.result);
        EXPECT_EQ(card.isLoading(), c.loading) << c.what;
        EXPECT_EQ(card.dislayTopTitle(), c.title) << c.what;
        EXPECT_EQ(card.displayContent(), c.content) << c.what;
        EXPECT_EQ(card.shouldAllowFavourite(), c.star) << c.what;
        EXPECT_EQ(card.hasAddress(), c.hasAddress) << c.what;
        // Where favourites are not offered there is never a star, and the star's action does nothing.
        int favourited = 0;
        DestinationDetailState::Actions actions;
        actions.favourite = [&favourited] { ++favourited; };
        DestinationDetailState unoffered(c.kind, actions, false, reports.manager());
        unoffered.setResult(c.result);
        unoffered.favourite();
        EXPECT_FALSE(unoffered.shouldAllowFavourite()) << c.what;
        EXPECT_EQ(favourited, 0) << c.what;
        // The offer is switched on after the result was set, and the card must follow without a
        // new setResult. The count was still 0 before this call, so it ends at 1 exactly for the
        // rows with a star.
        unoffered.setFavouritesOffered(true);
        unoffered.favourite();
        EXPECT_EQ(favourited, c.star ? 1 : 0) << c.what;
    }
}

// Both cards report the search-result screen when they come on screen and each route tap with the
// button's text; a tap while the dropped point is being named reports nothing.
TEST(PlaceCards, ReportTheirScreenAndEachRouteTap)
{
    Device device;
    RecordedAnalytics analytics;
    // A recorded event reads as its name, a colon and the button's text. No planner is open in
    // this test, so both kinds carry the plain route text.
    const QString routeTapped = u"route_button_tapped: "_qs + kit::LocalizedString::Shared::route().toUpper();

    // The card has no actions at all, so the tap is reported even though there is no route
    // callback to run.
    DestinationDetailState chosen(Kind::searchResult, {}, false, analytics.manager());
    chosen.setResult(place(u"p1"_qs, u"Museum"_qs, u""_qs));
    chosen.appeared();
    chosen.routeToDestination();
    EXPECT_EQ(analytics.states(), QStringList{u"lumra:map:search_result"_qs});
    EXPECT_EQ(analytics.events(), QStringList{routeTapped});

    // Both recorders are emptied so that the second card's reports are counted on their own.
    analytics.measurement.clear();
    analytics.marketing.clear();
    DestinationDetailState dropped(Kind::pinOnMap, {}, false, analytics.manager());
    // The screen is reported before the card has a place, so appeared must not depend on setResult
    // having run.
    dropped.appeared();
    dropped.setResult(place(QString(), QString(), QString()));
    // This tap falls while the point is unnamed. The single event expected at the end comes from
    // the second tap, after the name has arrived.
    dropped.routeToDestination();
    dropped.setResult(place(u"p9"_qs, u"9 High St"_qs, u"9 High St"_qs));
    dropped.routeToDestination();
    EXPECT_EQ(analytics.states(), QStringList{u"lumra:map:search_result"_qs});
    EXPECT_EQ(analytics.events(), QStringList{routeTapped});
}

} // namespace
