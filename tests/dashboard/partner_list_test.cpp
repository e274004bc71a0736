/*
 * Checks how a PartnerList turns the fixture's configuration, favourites, offers and map mode into
 * dashboard sections. The tests build the list on the fixture's host, change the fixture's stores
 * before or after that, and read the result back through the list's getters. Taps go in through
 * the list or one of its rows, and their effect is read from what the fixture recorded: selected
 * places and stops, opened addresses and reported events. Since the list often exists before the
 * data arrives, it has to follow later changes and not just read them once.
 */
#include "dashboard_card_fixture.h"

#include "dashboard/partner_list.h"
#include "favourites/dashboard_favourite_route_view_state.h"
#include "kit/localized_string.h"

#include <gtest/gtest.h>

using dashboard::PartnerList;
using dashboardtest::DashboardCardFixture;

namespace {

// An entry without the key gives an empty string and is not skipped, so the result is as long as
// the list and positions can be compared one to one.
QStringList names(const QVariantList& list, const char* key)
{
    QStringList out;
    for (const QVariant& entry : list)
        out.append(entry.toMap().value(QString::fromLatin1(key)).toString());
    return out;
}

TEST(PartnerListTest, SectionsFollowEditionSwitchesAndFilter)
{
    // The first five flags are input, the rest is what the list must show. With configured false
    // the two switches never reach the fixture, so the fifth row expects nothing although both are
    // true.
    struct Case {
        const char* name;
        bool mainEdition;
        bool configured;
        bool favourites;
        bool offers;
        bool parking;
        bool places, stops;
        int offerCount;
    };
    const Case cases[] = {
        {"main edition, everything on", true, true, true, true, false, false, false, 3},
        {"other edition, everything on", false, true, true, true, false, true, true, 3},
        {"other edition, offers only", false, true, false, true, false, false, false, 3},
        {"other edition, favourites only", false, true, true, false, false, true, true, 0},
        {"no configuration yet", false, false, true, true, false, false, false, 0},
        {"parking", false, true, true, true, true, false, false, 3},
    };
    for (const Case& c : cases) {
        DashboardCardFixture f(c.mainEdition);
        f.signInWithFavourites();
        PartnerList list(*f.host);
        // Runs after the list was built, so the switches have to reach a list that already exists.
        if (c.configured)
            f.configure(c.favourites, c.offers);
        // Parking mode comes from the map store, not from the configuration. The last case has the
        // same switches as the second: without parking it shows places and stops, with it neither,
        // yet both keep three offers.
        if (c.parking) {
            f.mapStore().setActiveMap(map::FilterPOIType::parking);
            f.settle();
        }
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list.isParkingMode(), c.parking);
        EXPECT_EQ(list.showsFavouritePlaces(), c.places);
        EXPECT_EQ(list.favouritePlaces().isEmpty(), !c.places);
        EXPECT_EQ(list.showsFavouriteStops(), c.stops);
        EXPECT_EQ(list.favouriteStopRows().isEmpty(), !c.stops);
        // The off-street list stands in for the list; the offers stay offered.
        EXPECT_EQ(list.offers().size(), c.offerCount);
    }
}

TEST(PartnerListTest, FavouritePillsAndTheirActions)
{
    DashboardCardFixture f;
    PartnerList list(*f.host);
    f.configure(true, false);
    // Signed out: the add pill alone (the view adds it after the places) and no stops.
    EXPECT_TRUE(list.showsFavouritePlaces());
    EXPECT_TRUE(list.favouritePlaces().isEmpty());
    EXPECT_FALSE(list.showsFavouriteStops());

    f.signInWithFavourites();
    EXPECT_EQ(names(list.favouritePlaces(), "name"), (QStringList{u"Home"_qs, u"Work"_qs, u"Gym"_qs}));
    EXPECT_EQ(names(list.favouritePlaces(), "icon"),
              (QStringList{u"fav_home_ic"_qs, u"fav_work_ic"_qs, u"fav_other_address_ic"_qs}));

    // Index 1 is Work. Index 7 lies past the three places and must be ignored, which is why one
    // selected place is expected after two calls.
    list.selectFavouritePlace(1);
    list.selectFavouritePlace(7);
    list.addNewFavourite();
    EXPECT_EQ(f.selectedPlaces, QStringList{u"Work"_qs});
    EXPECT_EQ(f.addFavouriteRequests, 1);
}

TEST(PartnerListTest, FavouriteStopRowOpensTheStop)
{
    DashboardCardFixture f;
    PartnerList list(*f.host);
    f.configure(true, false);
    f.signInWithFavourites();
    ASSERT_EQ(list.favouriteStopRows().size(), 1);
    // The rows come as plain objects. The cast gives null for another type, and the check after it
    // ends the test before the row is used.
    auto* row = qobject_cast<favourites::DashboardFavouriteRouteViewState*>(list.favouriteStopRows()[0]);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->stopName(), u"Flinders Street Station");

    row->selectDeparture();
    EXPECT_EQ(f.selectedStops, QStringList{u"19843"_qs});

    // The row stays the same object while its stop keeps its departures.
    f.favouriteStore->setFavouritePlaces({});
    // Compares the address, not the content. value(0) gives null on an empty list, so a lost row
    // fails the comparison without an out-of-range access.
    EXPECT_EQ(list.favouriteStopRows().value(0), row);

    // Signed out, the stops and their rows go.
    f.favouriteStore->setFavouritePOIItemsStore({});
    f.favouriteStore->setFavouriteStops({});
    EXPECT_FALSE(list.showsFavouriteStops());
    EXPECT_TRUE(list.favouriteStopRows().isEmpty());
}

TEST(PartnerListTest, EveryOfferEqualToTheLastIsLast)
{
    DashboardCardFixture f;
    const model::OfferDiscountModel a{u"a"_qs, u"need_car"_qs, u"logo-wheelshare"_qs,
                                      u"A"_qs, std::nullopt,   u"https://a.test/"_qs};
    const model::OfferDiscountModel b{u"b"_qs, u"travel"_qs, u"logo-discounts"_qs,
                                      u"B"_qs, u"b"_qs,      u"https://b.test/"_qs};
    // The same offer stands first and last. The flag compares by value with the last entry: b
    // equals b, a does not, b equals b, which gives true, false, true. A comparison by index would
    // give false, false, true.
    f.offers->list = QList{b, a, b};
    PartnerList list(*f.host);
    f.configure(false, true);

    QList<bool> isLast;
    for (const QVariant& offer : list.offers())
        isLast.append(offer.toMap().value(u"isLast"_qs).toBool());
    EXPECT_EQ(isLast, (QList<bool>{true, false, true}));
    EXPECT_EQ(names(list.offers(), "id"), (QStringList{u"b"_qs, u"a"_qs, u"b"_qs}));
}

TEST(PartnerListTest, OfferTapOpensTheLinkAndReportsItToBothServices)
{
    DashboardCardFixture f;
    PartnerList list(*f.host);
    f.configure(false, true);
    // Picks the app events out of the recorded calls and keeps their first argument, the event's
    // name. It reads the calls anew at each use, so it can serve before and after the tap.
    const auto appEvents = [&f] {
        QStringList events;
        for (const auto& call : f.socialNetwork.calls()) {
            if (call.operation == u"logAppEvent")
                events.append(call.arguments.value(0).toString());
        }
        return events;
    };

    // The recorders accumulate, so the empty checks after the loop cover all four addresses at
    // once.
    for (const QString& bad :
         {u""_qs, u"not an address"_qs, u"https://exa mple.test"_qs, u"relative/path"_qs})
        list.openOfferDiscountLink(bad);
    EXPECT_TRUE(f.urlOpener.openedUrls().isEmpty());
    EXPECT_TRUE(f.measurement.events().isEmpty());
    EXPECT_TRUE(appEvents().isEmpty());

    // Takes the second offer's link. Were there no such offer, the link would be empty, which the
    // loop above shows is not opened, so the test would fail and not pass by accident.
    const QString link = list.offers().value(1).toMap().value(u"sharingLink"_qs).toString();
    list.openOfferDiscountLink(link);

    EXPECT_EQ(f.urlOpener.openedUrls(), QList<QUrl>{QUrl(link)});
    EXPECT_EQ(appEvents(), QStringList{u"offers_and_discounts_tapped"_qs});
    ASSERT_EQ(f.measurement.events().size(), 1);
    EXPECT_EQ(f.measurement.events()[0].name, u"offers_and_discounts_tapped");
    // The offers link's label, whichever offer.
    EXPECT_EQ(f.measurement.events()[0].parameters->value(u"button_label"_qs).toString(),
              kit::LocalizedString::Dashboard::link_offers());
}

} // namespace
