/*
 * Puts a search store and its view state on top of the fakes, with a host whose callbacks write
 * down what the screen asks for. Plain requests become words in one log, in the order they came,
 * while chosen results, favourites and map items are kept as values. A test sets the position,
 * recent searches or favourites, makes the view state, searches and then reads the records. The
 * store and the host point back into the fixture, so the order of its members counts.
 */
#pragma once

#include "platform/memory_user_defaults.h"
#include "rx/passthrough_subject.h"
#include "rx/published.h"
#include "search/search_destination_store.h"
#include "search/search_destination_view_state.h"
#include "search_fixture.h"
#include "support/qml_singletons.h"
#include "support/recorded_analytics.h"

#include <QStringList>

namespace searchtest {

// A search screen over a fake backend, with a host that records what the screen asks of it in order.
class SearchScreenFixture : public ::testing::Test {
protected:
    using ViewState = search::SearchDestinationViewState;
    using Items = ViewState::Items;

    Device device;
    FakePlaceSearch places;
    FakeLocation location;
    platform::MemoryUserDefaults defaults;
    // Takes references to the fakes and the clock above, so it stays below them.
    search::SearchDestinationStore store{places, location,
                                         model::Coordinate{kCentreLatitude, kCentreLongitude}, device.clock};
    // The screen's changes come in through setRecentSearchItems and go back to it through the
    // publisher, so clearing the list makes the full round.
    rx::Published<Items> recentSearchItems;
    QList<model::FavouriteItem> favourites;
    QStringList log;
    QList<ViewState::LocationSearchResultPtr> selected;
    QList<model::FavouriteItem> favouritesSelected;
    // What the screens report.
    testsupport::RecordedAnalytics analytics;
    // Empty until the screen asks for the map, which tells no request from a request with no
    // items.
    std::optional<Items> shownOnMap;

    // The closures hold the fixture by pointer, so a view state made with this host must not
    // outlive the fixture.
    ViewState::Host host()
    {
        ViewState::Host h;
        // The changes run at once between the two marks, so the log shows which requests were made
        // inside the animation.
        h.withAnimation = [this](const std::function<void()>& changes) {
            log << u"animation {"_qs;
            changes();
            log << u"}"_qs;
        };
        h.setPresented = [this](bool on) { log << u"presented "_qs + (on ? u"on"_qs : u"off"_qs); };
        h.setJourneySearchPresented = [this](bool on) {
            log << u"journey "_qs + (on ? u"on"_qs : u"off"_qs);
        };
        h.setFindingOnMapPresented = [this](bool on) { log << u"finding "_qs + (on ? u"on"_qs : u"off"_qs); };
        h.setSearchItemsOnMapPresented = [this](bool on) {
            log << u"results on map "_qs + (on ? u"on"_qs : u"off"_qs);
        };
        h.presentSearchItemsOnMap = [this](const Items& data, bool forceHideDashboard) {
            shownOnMap = data;
            log << u"show on map"_qs + (forceHideDashboard ? u", hiding home"_qs : QString());
        };
        h.selectedSearchResult = [this](const ViewState::LocationSearchResultPtr& result) {
            selected << result;
        };
        h.recentSearchItems = recentSearchItems.publisher();
        h.setRecentSearchItems = [this](const Items& items) { recentSearchItems.set(items); };
        // Read whenever the screen asks, unlike the recent searches, which are published to it.
        h.favouriteItems = [this] { return favourites; };
        h.selectFavouriteItem = [this](const model::FavouriteItem& item) { favouritesSelected << item; };
        h.setIsAddFavourite = [this](bool on) {
            log << u"adding favourite "_qs + (on ? u"on"_qs : u"off"_qs);
        };
        h.backAction = [this] { log << u"back"_qs; };
        return h;
    }

    std::unique_ptr<ViewState> makeViewState(ViewState::Options options = {})
    {
        return std::make_unique<ViewState>(store, defaults, analytics.manager(), testsupport::appAlerts(),
                                           host(), options);
    }

    // Not virtual: searchAndAnswer calls this one even where a derived fixture has a settle of its
    // own.
    void settle() { device.scheduler.runUntilIdle(); }

    // Types the text and lets the search answer with the places.
    void searchAndAnswer(const QString& text, const QList<Place>& found)
    {
        store.setSearchText(text);
        device.scheduler.runOneTurn();
        device.scheduler.advance(search::SearchDestinationStore::debounceDelay);
        // The request is made only when the debounce delay has run out, so the queue is read after
        // the advance. The newest request is at the back.
        places.requests.back()->answer(answer(found));
        settle();
    }

    // The items share one point and one address; only the id and the name tell them apart.
    static cards::SearchDestinationListItemPtr recentItem(const QString& id, const QString& name)
    {
        const model::DestinationResult result(id, model::Geometry::point(-37.8, 144.95), name,
                                              u"Somewhere"_qs, u"location"_qs);
        return std::make_shared<cards::SearchDestinationListItem>(result);
    }
};

} // namespace searchtest
