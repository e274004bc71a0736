/*
 * Stands in for the services around the journey planner, so a test decides what they deliver and
 * can read back what they were asked. A search is recorded when its publisher is subscribed to,
 * and its outcome then travels through the subject stored with that record, either at once or when
 * the test picks the record by index. The destination search, analytics and location fakes share
 * no state with it: they keep plain public members that the test reads or drives directly. No
 * locking is done, so calls are expected on one thread.
 */
#pragma once

#include "backend/analytics_use_case.h"
#include "backend/backend_error.h"
#include "backend/journey_search_data_source.h"
#include "backend/user_location_data_source.h"
#include "cards/destination_search_store.h"
#include "cards/destination_search_store_factory.h"
#include "model/destination_result.h"
#include "model/journey_routes.h"
#include "platform/clock.h"
#include "rx/current_value_subject.h"
#include "rx/passthrough_subject.h"
#include "rx/virtual_scheduler.h"
#include "support/scheduler_clock.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>

namespace journeys_test {

using testsupport::SchedulerClock;

// The journey planner's backend: every subscription is one request, answered or failed by the test,
// or at once by `autoAnswer` when it is set.
class FakeJourneySearchDataSource final : public backend::JourneySearchDataSource {
public:
    using Subject = rx::PassthroughSubject<model::JourneyRoutes, backend::BackendError>;
    struct Request {
        model::Coordinate from;
        model::Coordinate to;
        QString transportTypes;
        std::optional<QDateTime> departingAt;
        std::optional<QDateTime> arrivingBy;
        model::SortType sortType;
        std::shared_ptr<Subject> subject;
    };

    QList<Request> requests;
    // Called with the request that was just recorded. Returning nullopt leaves that request open
    // for answer() or fail(), so a test can answer some modes at once and hold others back.
    std::function<std::optional<model::JourneyRoutes>(const Request&)> autoAnswer;

    rx::Publisher<model::JourneyRoutes, backend::BackendError>
    searchJourneyPlanner(const model::Coordinate& from, const model::Coordinate& to,
                         const QString& transportTypes, const std::optional<QDateTime>& departingAt,
                         const std::optional<QDateTime>& arrivingBy, model::SortType sortType) override
    {
        // Nothing is recorded until someone subscribes, and subscribing twice to one publisher
        // records two requests. The reference parameters are copied into the closure because the
        // subscription may come after the caller's values are gone; `this` is a bare pointer, so
        // the fake must outlive its publishers.
        return rx::Publisher<model::JourneyRoutes, backend::BackendError>(
            [=, this](rx::SubscriberPtr<model::JourneyRoutes, backend::BackendError> s) {
                auto subject = std::make_shared<Subject>();
                Request request{from, to, transportTypes, departingAt, arrivingBy, sortType, subject};
                requests.append(request);
                // Subscribing comes before any automatic answer because a passthrough subject
                // keeps no value for late subscribers. The request is already in the list by then,
                // so a search started from inside the answer is recorded after this one.
                auto cancellable = subject->publisher().subscribe(s);
                if (autoAnswer) {
                    // The callback gets the local copy, not the list's element, which an append
                    // made during the callback could move.
                    if (auto answer = autoAnswer(request)) {
                        subject->send(*answer);
                        subject->finish();
                    }
                }
                return cancellable;
            });
    }

    // Drops the requests so far from the record; their subjects stay, so nothing ends by itself.
    void forget()
    {
        for (const auto& request : requests)
            m_forgotten.append(request.subject);
        // Indexes start again at 0 from here, so one taken earlier no longer names the same
        // request for answer() or fail().
        requests.clear();
    }

    void answer(qsizetype i, const model::JourneyRoutes& routes)
    {
        // Delivers the value and then completes, the same sequence as an automatic answer. The
        // index must be in range: the -1 that indexOf() returns for no match cannot be passed on.
        requests.at(i).subject->send(routes);
        requests.at(i).subject->finish();
    }
    void fail(qsizetype i, const backend::BackendError& error) { requests.at(i).subject->fail(error); }
    // The index of the first request for the transport types and sort order.
    qsizetype indexOf(const QString& transportTypes,
                      model::SortType sortType = model::SortType::sortByFastest) const
    {
        for (qsizetype i = 0; i < requests.size(); ++i) {
            if (requests[i].transportTypes == transportTypes && requests[i].sortType == sortType)
                return i;
        }
        return -1;
    }
    // The index of the latest request for the transport types and sort order.
    qsizetype lastIndexOf(const QString& transportTypes,
                          model::SortType sortType = model::SortType::sortByFastest) const
    {
        for (qsizetype i = requests.size() - 1; i >= 0; --i) {
            if (requests[i].transportTypes == transportTypes && requests[i].sortType == sortType)
                return i;
        }
        return -1;
    }
    // Transport types in the order of subscription, one entry per request still in the record;
    // duplicates stay, so a test can count repeated searches.
    QStringList sent() const
    {
        QStringList list;
        for (const auto& r : requests)
            list.append(r.transportTypes);
        return list;
    }

private:
    QList<std::shared_ptr<Subject>> m_forgotten;
};

class FakeUserLocation final : public backend::UserLocationDataSource {
public:
    rx::CurrentValueSubject<OptionalCoordinate> location;
    const rx::CurrentValueSubject<OptionalCoordinate>& usersLocation() const override { return location; }
    bool hasLocationPermissions() const override { return true; }
};

class FakeDestinationSearchStore final : public cards::DestinationSearchStore {
public:
    // The starting text is a marker: it lets a test tell a store whose text was not written from
    // one whose text was set to empty.
    QString searchText = QStringLiteral("untouched");
    int resultsCleared = 0;
    // Stays nullopt until the setter runs, which keeps "not told" apart from "told false".
    std::optional<bool> hasPerformedSearch;
    int forceResets = 0;

    void cancelSearch() override {}
    void setSearchText(const QString& text) override { searchText = text; }
    void setSearchResults(const QList<cards::SearchDestinationListItemPtr>& results) override
    {
        // Counts just the calls that empty the list; results with content leave no trace here.
        if (results.isEmpty())
            ++resultsCleared;
    }
    void setHasPerformedSearch(const bool& performed) override { hasPerformedSearch = performed; }
    void forceReset() override { ++forceResets; }
};

class FakeDestinationSearchFactory final : public cards::DestinationSearchStoreFactory {
public:
    // Runs parallel to `centres`: entry i of one belongs to entry i of the other. The shared
    // pointers keep a store readable after the code that asked for it has let go.
    QList<std::shared_ptr<FakeDestinationSearchStore>> made;
    QList<std::optional<model::Coordinate>> centres;
    std::shared_ptr<cards::DestinationSearchStore>
    makeStore(const std::optional<model::Coordinate>& mapCenterCoordinate) override
    {
        made.append(std::make_shared<FakeDestinationSearchStore>());
        centres.append(mapCenterCoordinate);
        return made.last();
    }
};

class FakeAnalytics final : public backend::AnalyticsUseCase {
public:
    // Holds Firebase events with their parameters in the order they were tracked. Facebook events,
    // states and screens are dropped, so an empty list does not mean that nothing was tracked.
    QList<std::pair<backend::AnalyticsConstants::FirebaseEvent, std::optional<Parameters>>> events;
    void trackEvent(backend::AnalyticsConstants::FacebookEvent) override {}
    void trackEvent(backend::AnalyticsConstants::FirebaseEvent event,
                    const std::optional<Parameters>& p) override
    {
        events.append({event, p});
    }
    void trackState(const QString&, const std::optional<StateData>&) override {}
    void trackScreen(backend::AnalyticsConstants::ScreenName) override {}
};

// The name is derived from the id: place("home", ...) is called "Place home". Latitude comes
// first, and the last two fields are left unset.
inline std::shared_ptr<const model::LocationSearchResult> place(const QString& id, double latitude,
                                                                double longitude)
{
    return std::make_shared<model::DestinationResult>(id, model::Geometry::point(latitude, longitude),
                                                      QStringLiteral("Place ") + id, std::nullopt,
                                                      std::nullopt);
}

} // namespace journeys_test
