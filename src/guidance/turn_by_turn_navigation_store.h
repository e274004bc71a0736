#pragma once

#include "backend/journey_search_data_source.h"
#include "backend/tbt_feedback_data_source.h"
#include "backend/user_location_data_source.h"
#include "cards/guidance_store.h"
#include "guidance/feedback_reason_submission_view_store.h"
#include "guidance/guidance_tunables.h"
#include "guidance/lumra_speech.h"
#include "guidance/repeating_timer.h"
#include "map/navigation_map.h"
#include "map/polyline_route.h"
#include "model/direction.h"
#include "model/journey_detail_item.h"
#include "model/journey_routes.h"
#include "model/location_batch.h"
#include "model/sort_type.h"
#include "platform/notification_center.h"
#include "rx/cancellable.h"
#include "rx/current_value_subject.h"
#include "rx/observable_object.h"
#include "rx/store_property.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace guidance {

// The state of one guidance run: the journey followed, its instructions and lines, the progress along
// them, the remaining texts, the sound switch, the end-of-trip form and the run's own map. It
// also samples the position into batches for the uploader and answers reroute requests: the first
// request of a cycle starts a journey search, later ones are only counted, and the search's end
// arms the next cycle.
class TurnByTurnNavigationStore : public QObject, public rx::ObservableObject, public cards::GuidanceStore {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the guidance factory")

public:
    using JourneyDetailItemPtr = std::shared_ptr<model::JourneyDetailItem>;
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;
    using OptionalDirection = std::optional<model::Direction>;
    using OptionalDirections = std::optional<QList<model::Direction>>;
    using OptionalRoutes = std::optional<QList<map::PolylineRoute>>;
    // Makes the journey of a reroute answer: one of its journeys with the answer's routes, between the
    // two ends.
    using DetailItemMaker =
        std::function<JourneyDetailItemPtr(const model::Journey&, const model::JourneyRoutes&,
                                           LocationSearchResultPtr from, LocationSearchResultPtr to)>;

    struct Services {
        backend::JourneySearchDataSource& journeySearch;
        backend::UserLocationDataSource& location;
        backend::TBTFeedbackDataSource& feedback;
        platform::NotificationCenter& notifications;
        // The device's clock: arrival times, recorded positions, reroutes.
        const platform::Clock& clock;
        // The guided journey's main route id, read at every sample.
        std::function<std::optional<QString>()> mainRouteId;
        // Read once, when the store is made.
        GuidanceTunables tunables;
        QList<model::FeedbackReasonCode> feedbackReasons;
        // The process's one speaker, taken over by each guidance in turn.
        platform::SpeechSynthesizer& speaker;
        DetailItemMaker makeDetailItem;
    };

    // The services must outlive the store.
    TurnByTurnNavigationStore(Services services, std::unique_ptr<map::NavigationMap> navigationMap,
                              JourneyDetailItemPtr journeyDetailItem, bool isReroute, bool isRerouting,
                              QObject* parent = nullptr);
    // Resets and writes "deinit TurnByTurnNavigationStore".
    ~TurnByTurnNavigationStore() override;

    RX_PUBLISHED(JourneyDetailItemPtr, journeyDetailItem, setJourneyDetailItem)
    RX_PUBLISHED_NOTIFY(OptionalDirection, userDirection, setUserDirection, userDirectionChanged)
    RX_PUBLISHED(QList<map::PolylineRoute>, deprecatedPolineRoutes, setDeprecatedPolineRoutes)
    RX_PUBLISHED(QList<model::Coordinate>, passedLocation, setPassedLocation)
    RX_PUBLISHED_NOTIFY(OptionalDirections, directions, setDirections, directionsChanged)
    RX_PROPERTY_READONLY(int, passedPoint, setPassedPoint, 0)
    RX_PROPERTY_READONLY(bool, isFinished, setIsFinished, false)
    RX_PROPERTY_CUSTOM_SETTER(bool, isPlaySoundOpen, setIsPlaySoundOpen, storeIsPlaySoundOpen, true)
    RX_PROPERTY_READONLY(bool, isRerouting, setIsRerouting, false)
    RX_PROPERTY_READONLY(bool, isReroute, setIsReroute, false)
    RX_PUBLISHED(bool, isNeedUpdateAfterRerouting, setIsNeedUpdateAfterRerouting, false)
    // A position has been had since guidance started. Before, nothing is measured from where the user
    // is: the first instruction shows no distance and the card no remaining figures.
    RX_PROPERTY_READONLY(bool, hasUserLocation, setHasUserLocation, false)
    RX_PROPERTY_READONLY(QString, arrivalTime, setArrivalTime)
    RX_PROPERTY_READONLY(QString, remainTime, setRemainTime)
    RX_PROPERTY_READONLY(QString, remainDistance, setRemainDistance)
    RX_PROPERTY_READONLY(QString, remainDistanceLbl, setRemainDistanceLbl)
    RX_PUBLISHED(QList<mapkit::LatLng>, polyLineRoutePointFlat, setPolyLineRoutePointFlat)
    RX_PUBLISHED(int, flatPassedPoint, setFlatPassedPoint, 0)
    RX_PUBLISHED_NOTIFY(OptionalRoutes, poylineRoutes, storePoylineRoutes, poylineRoutesChanged)
    Q_PROPERTY(guidance::FeedbackReasonSubmissionViewStore* feedbackStore READ feedbackStore CONSTANT)
    // The run's own map, as the side buttons read and write it.
    Q_PROPERTY(QObject* mapStore READ mapObject CONSTANT)

public:
    void setIsPlaySoundOpen(bool open);
    // Also recomputes polyLineRoutePointFlat.
    void setPoylineRoutes(const OptionalRoutes& routes);

    map::NavigationMap& navigationMap() { return *m_map; }
    QObject* mapObject() const { return m_map ? &m_map->mapObject() : nullptr; }
    // The re-centre button: the guidance map moves back onto the user.
    Q_INVOKABLE void repositionWithUsersLocation() { m_map->recentre(); }
    LumraSpeech& lumraSpeech() { return *m_lumraSpeech; }
    FeedbackReasonSubmissionViewStore* feedbackStore() const { return m_feedbackStore.get(); }
    // The user left the route: a new one is searched for unless a search is already running.
    void requestReroute();
    // The search of this cycle is over, found or not: its subscription goes and the next request
    // searches again.
    void rerouteEnded();
    // Requests since the last end: 0 while none is pending. The banner waits while it stands at 1.
    const rx::CurrentValueSubject<int>& rerouteRequests() const { return m_rerouteRequests; }
    model::SortType sortType() const { return m_sortType; }
    qint64 rerouteIndex() const { return m_rerouteIndex; }
    const model::LocationBatch& locationBatch() const { return m_locationBatch; }
    const GuidanceTunables& tunables() const { return m_services.tunables; }
    const platform::Clock& clock() const { return m_services.clock; }
    bool isTrackingTimerActive() const { return m_locationLocalTrackingTimer.isActive(); }

    // cards::GuidanceStore
    void reset() override;
    void stopTracking() override;
    void endSpeech() override;
    std::optional<model::Coordinate> journeyDestination() const override;

    // The coloured lines of a journey, one per leg.
    static QList<map::PolylineRoute> routeLines(const model::JourneyDetailItem& item);
    // The profile a reroute search asks for.
    static model::SortType sortTypeOf(const model::JourneyDetailItem& item);

    void trackUserLocationLocally(const std::optional<QString>& routeId, bool isReroute);

Q_SIGNALS:
    void userDirectionChanged();
    void directionsChanged();
    void poylineRoutesChanged();

private:
    void setupTrackingTimer();
    void postLocationBatch();
    // The samples taken since the last batch, so that the trip's last stretch is not lost.
    void postLastLocationBatch();
    void setupLocationSubscriber();
    void updateDirectionDistanceForward();
    void startReroute();
    void processCandidateRerouteItems(const model::JourneyRoutes& answer, LocationSearchResultPtr from,
                                      LocationSearchResultPtr to);

    Services m_services;
    std::unique_ptr<map::NavigationMap> m_map;
    std::unique_ptr<LumraSpeech> m_lumraSpeech;
    std::unique_ptr<FeedbackReasonSubmissionViewStore> m_feedbackStore;
    rx::CurrentValueSubject<int> m_rerouteRequests{0};
    // Cleared by reset: requests are then counted but search nothing.
    bool m_answersReroutes = true;
    rx::CancellableSet m_cancellables;
    rx::Cancellable m_rerouteCancelable;
    qint64 m_rerouteIndex = 0;
    RepeatingTimer m_locationLocalTrackingTimer;
    RepeatingTimer m_locationBatchTrackingTimer;
    model::LocationBatch m_locationBatch;
    model::SortType m_sortType = model::SortType::sortByFastest;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace guidance
