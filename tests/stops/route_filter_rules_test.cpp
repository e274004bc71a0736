/*
 * Pins the rules behind a row of route capsules: what a tap does to the chosen routes, when a
 * capsule counts as selected, when the favourite dot shows and which fills take white text. The
 * functions are static and keep no state, so a tap is tested by passing in the current list and
 * comparing the list that comes back. An empty list stands for all routes throughout, which is why
 * several taps are expected to end in one.
 */
#include "stops/route_filter_rules.h"

#include "kit/color_conversion.h"
#include "stops_fixture.h"

#include <gtest/gtest.h>

using stops::RouteFilterRules;
using namespace stops_test;

namespace {

// Keeps order and duplicates, so a comparison of ids also catches a reordered list or a copy left
// behind.
QStringList ids(const QList<model::Route>& routes)
{
    QStringList list;
    for (const auto& r : routes)
        list << r.id;
    return list;
}

QList<model::Route> routes(const QStringList& routeIds)
{
    QList<model::Route> list;
    for (const auto& id : routeIds)
        list << route(id);
    return list;
}

} // namespace

TEST(RouteFilterRules, TapRules)
{
    struct Case {
        const char* name;
        std::optional<QString> route; // none: the show-all capsule
        QStringList selected;
        bool isForFavouriteSelection;
        // -1 stands for no count and can't equal the size of a list, so such a case never
        // collapses to all routes.
        int optionCount;
        QStringList expected;
    };
    // The editor cases turn on the count after the tap: R-1 and R-2 plus R-3 make 3 of 3, so the
    // choice becomes empty, while R-1 plus R-2 make 2 of 3 and stay as they are. The card cases
    // keep all three ids even when the count is 3.
    const Case cases[] = {
        {"show all with two chosen", std::nullopt, {"R-1", "R-2"}, false, -1, {}},
        {"show all with none chosen", std::nullopt, {}, false, -1, {}},
        {"first route", u"R-1"_qs, {}, false, -1, {"R-1"}},
        {"appended, never sorted", u"R-1"_qs, {"R-3", "R-2"}, false, -1, {"R-3", "R-2", "R-1"}},
        {"the only chosen route", u"R-1"_qs, {"R-1"}, false, -1, {}},
        {"removed, others keep their order", u"R-2"_qs, {"R-3", "R-2", "R-1"}, false, -1, {"R-3", "R-1"}},
        {"every copy of a chosen id goes", u"R-2"_qs, {"R-2", "R-1", "R-2"}, false, -1, {"R-1"}},
        {"a route the stop no longer lists stays", u"R-1"_qs, {"R-gone"}, false, -1, {"R-gone", "R-1"}},
        {"card: the last route is appended", u"R-3"_qs, {"R-1", "R-2"}, false, -1, {"R-1", "R-2", "R-3"}},
        {"card ignores the option count", u"R-3"_qs, {"R-1", "R-2"}, false, 3, {"R-1", "R-2", "R-3"}},
        {"editor: the last route means all", u"R-3"_qs, {"R-1", "R-2"}, true, 3, {}},
        {"editor: the only route means all", u"R-1"_qs, {}, true, 1, {}},
        {"editor: not yet the last", u"R-2"_qs, {"R-1"}, true, 3, {"R-1", "R-2"}},
        {"editor without a count", u"R-2"_qs, {"R-1"}, true, -1, {"R-1", "R-2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RouteFilterRules::Tap tap{c.route ? std::optional(route(*c.route)) : std::nullopt,
                                  c.isForFavouriteSelection, c.optionCount};
        const QList<model::Route> selected = routes(c.selected);
        // The tap is told how the capsule was drawn, so the state comes from the same rule that
        // draws it instead of being written into each case.
        const bool drawnSelected = RouteFilterRules::isSelected(tap.route, selected);
        EXPECT_EQ(ids(RouteFilterRules::tapped(tap, drawnSelected, selected)), c.expected);
    }
}

TEST(RouteFilterRules, SelectionIsByIdAndEmptyMeansAll)
{
    // Same id, other name: a route sent again with changed details must still count as chosen.
    model::Route renamed = route(u"R-1"_qs, u"000000"_qs);
    renamed.name = u"another name"_qs;
    EXPECT_TRUE(RouteFilterRules::isSelected(renamed, routes({"R-1"})));
    EXPECT_FALSE(RouteFilterRules::isSelected(route(u"R-2"_qs), routes({"R-1"})));
    EXPECT_TRUE(RouteFilterRules::isSelected(std::nullopt, {}));
    EXPECT_FALSE(RouteFilterRules::isSelected(std::nullopt, routes({"R-1"})));
}

TEST(RouteFilterRules, FavouriteDotOnTheStopCard)
{
    // Saved without chosen routes: every route of a favourite stop; with chosen routes: only those.
    EXPECT_TRUE(RouteFilterRules::showsFavouriteIndicator(route(u"R-1"_qs), true, {}));
    // An empty list means every route only for a favourite stop; without the flag it shows
    // nothing.
    EXPECT_FALSE(RouteFilterRules::showsFavouriteIndicator(route(u"R-1"_qs), false, {}));
    EXPECT_TRUE(RouteFilterRules::showsFavouriteIndicator(route(u"R-2"_qs), true, routes({"R-2"})));
    EXPECT_FALSE(RouteFilterRules::showsFavouriteIndicator(route(u"R-1"_qs), true, routes({"R-2"})));

    // The first two calls differ only in the second argument, so it decides there; the third call
    // shows that the last argument can bring the dot by itself.
    EXPECT_TRUE(RouteFilterRules::showsFavouriteDot(true, true, false));
    EXPECT_FALSE(RouteFilterRules::showsFavouriteDot(true, false, false));
    EXPECT_TRUE(RouteFilterRules::showsFavouriteDot(false, false, true));
    EXPECT_EQ(RouteFilterRules::extraHorizontalPadding(true), 6);
    EXPECT_EQ(RouteFilterRules::extraHorizontalPadding(false), 1);
    EXPECT_EQ(RouteFilterRules::outlineWidth(true), 0);
    // Compared exactly, so the function has to return the double 1.1 and not a float or a rounded
    // sum.
    EXPECT_EQ(RouteFilterRules::outlineWidth(false), 1.1);
}

TEST(RouteFilterRules, WhiteTextOnlyOnFillsDarkerThanTheThreshold)
{
    EXPECT_TRUE(RouteFilterRules::hasWhiteText(kit::ColorConversion::fromHex(u"1D1D1B")));
    EXPECT_TRUE(RouteFilterRules::hasWhiteText(kit::ColorConversion::fromHex(u"008C5C")));
    EXPECT_FALSE(RouteFilterRules::hasWhiteText(kit::ColorConversion::fromHex(u"FFB531")));
    EXPECT_FALSE(RouteFilterRules::hasWhiteText(QColor(Qt::white)));
}
