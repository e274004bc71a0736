/*
 * Holds the state of a guided trip and publishes it through observable properties. Construction
 * fills the instructions, lines and remaining texts from the journey, then starts two timers and a
 * subscription to the user's position. One timer adds samples to a shared batch; the other posts
 * that batch as a notification and empties it. A reroute request runs a journey search, and a
 * matching answer replaces the journey, its lines and its instructions together and goes back to
 * the first instruction. Reset ends speech, search, subscriptions and timers, and the destructor
 * runs it too.
 */
#include "guidance/turn_by_turn_navigation_store.h"

#include "guidance/guidance_texts.h"
#include "guidance/location_batch_record.h"
#include "kit/color_conversion.h"
#include "kit/lumra_ui_color.h"
#include "model/encoded_polyline.h"
#include "model/user_location_result.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/geodesic.h"
#include "rx/scheduler.h"

#include <chrono>

namespace guidance {

namespace {

const QString batchNotification = QStringLiteral("batchLocationTrackingNotification");

rx::Scheduler::Duration seconds(double s)
{
    return rx::Scheduler::Duration(qint64(s * 1000));
}

} // namespace

TurnByTurnNavigationStore::TurnByTurnNavigationStore(Services services,
                                                     std::unique_ptr<map::NavigationMap> navigationMap,
                                                     JourneyDetailItemPtr journeyDetailItem, bool isReroute,
                                                     bool isRerouting, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_map(std::move(navigationMap))
    , m_lumraSpeech(std::make_unique<LumraSpeech>(m_services.speaker))
    , m_feedbackStore(std::make_unique<FeedbackReasonSubmissionViewStore>(m_services.feedbackReasons,
                                                                          m_services.feedback))
{
    // The order of these calls matters: updateDirectionDistanceForward reads the directions, so
    // they are set before it, and hasUserLocation must be right before setupLocationSubscriber,
    // whose handler ignores positions once it is true.
    setJourneyDetailItem(journeyDetailItem);
    setDirections(journeyDetailItem ? journeyDetailItem->directions : std::nullopt);
    setIsReroute(isReroute);
    setIsRerouting(isRerouting);
    setHasUserLocation(m_services.location.usersLocation().value().has_value());
    updateDirectionDistanceForward();
    setPoylineRoutes(journeyDetailItem ? OptionalRoutes(routeLines(*journeyDetailItem)) : std::nullopt);
    if (journeyDetailItem)
        m_sortType = sortTypeOf(*journeyDetailItem);

    const model::Direction* first =
        directions() && !directions()->isEmpty() ? &directions()->first() : nullptr;
    const auto firstTime = first ? first->remaining.timeInSec : std::nullopt;
    // Less than a minute counts as no time left: 59 s is passed on as 0, 60 s as 60. The arrival
    // time below takes the seconds as they are, with a missing value as 0.
    setRemainTime(GuidanceTexts::remainTime(firstTime && *firstTime > 59 ? double(*firstTime) : 0));
    setArrivalTime(GuidanceTexts::arrivalTime(double(firstTime.value_or(0)), m_services.clock));
    const auto distance =
        GuidanceTexts::remainDistance(first ? first->remaining.distanceMeters.value_or(0) : 0);
    setRemainDistanceLbl(distance.unit);
    setRemainDistance(distance.number);

    setupTrackingTimer();
    setupLocationSubscriber();
}

TurnByTurnNavigationStore::~TurnByTurnNavigationStore()
{
    *m_alive = false;
    // Samples still waiting are posted from here, by way of stopTracking. The handlers hold
    // m_alive weakly; as the last member declared it is destroyed first, so they find it expired
    // before the other members go.
    reset();
    platform::Console::print("deinit TurnByTurnNavigationStore");
}

void TurnByTurnNavigationStore::setIsPlaySoundOpen(bool open)
{
    storeIsPlaySoundOpen(open);
    m_lumraSpeech->setIsPlaySoundOpen(open);
    // Done for both positions of the switch, so turning the sound on also cuts off whatever is
    // being spoken.
    m_lumraSpeech->stopSound();
}

void TurnByTurnNavigationStore::setPoylineRoutes(const OptionalRoutes& routes)
{
    storePoylineRoutes(routes);
    // The points of the lines are joined in order with nothing dropped where they meet: lines [a,
    // b] and [b, c] give a, b, b, c. No routes give an empty list, so old points do not outlive
    // their lines.
    QList<mapkit::LatLng> flat;
    if (routes) {
        for (const auto& route : *routes)
            flat.append(route.coordinates);
    }
    setPolyLineRoutePointFlat(flat);
}

QList<map::PolylineRoute> TurnByTurnNavigationStore::routeLines(const model::JourneyDetailItem& item)
{
    QList<map::PolylineRoute> lines;
    for (const auto& chainItem : item.journeyTripChain) {
        map::PolylineRoute line;
        line.id = chainItem.id;
        // 1e5 is the scale of polylines with five decimals: -3781880 stands for -37.8188. A leg
        // that cannot be decoded still gives a line, with no points but with its id, type and
        // colour, so the list keeps one line per chain item.
        for (const auto& c : model::EncodedPolyline::decode(chainItem.leg.encodedPolyline, 1e5)
                                 .value_or(QList<model::Coordinate>()))
            line.coordinates.append(mapkit::LatLng{c.latitude, c.longitude});
        if (chainItem.route)
            line.lineColor = kit::ColorConversion::fromHex(chainItem.route->hexColor);
        else
            line.setLineColor(kit::LumraUIColor::Transport::routeColor(chainItem.type));
        line.type = chainItem.type;
        lines.append(line);
    }
    return lines;
}

model::SortType TurnByTurnNavigationStore::sortTypeOf(const model::JourneyDetailItem& item)
{
    // Tested first, so a journey with both conditions is searched as safest; one with neither
    // falls through to fastest.
    if (item.routeConditions.contains(model::RouteCondition::leastCongested))
        return model::SortType::sortBySafest;
    if (item.routeConditions.contains(model::RouteCondition::leastEffort))
        return model::SortType::sortByLeastEffort;
    return model::SortType::sortByFastest;
}

// Each instruction after the first gets the stretch from the one before it, as the difference of
// their remaining distances: 1200, 900 and 400 m remaining give 300 for the second and 500 for the
// third. A missing figure counts as 0. The first has nothing before it, so it is measured from the
// user along the geodesic, not along the route. The work is done on a copy and published once at
// the end.
void TurnByTurnNavigationStore::updateDirectionDistanceForward()
{
    if (!directions() || directions()->isEmpty())
        return;
    QList<model::Direction> list = *directions();
    for (auto& d : list) {
        // Instructions that were not read from an answer get their identity here.
        if (!d.stepToken)
            d.stepToken = model::StepToken::make();
    }
    for (qsizetype i = 1; i < list.size(); ++i) {
        list[i].setDistanceForward(list[i - 1].remaining.distanceMeters.value_or(0) -
                                   list[i].remaining.distanceMeters.value_or(0));
    }
    if (const auto here = m_services.location.usersLocation().value()) {
        list[0].setDistanceForward(
            platform::geodesicDistance(list[0].lat, list[0].lon, here->latitude, here->longitude));
    } else {
        // Both the number and its text are emptied, so a figure carried over from earlier cannot
        // remain without a position to back it.
        list[0].distanceForward = 0;
        list[0].distanceForwardString.clear();
    }
    setDirections(list);
}

void TurnByTurnNavigationStore::setupLocationSubscriber()
{
    m_services.location.usersLocation()
        .publisher()
        .sink([this, alive = std::weak_ptr<bool>(m_alive)](
                  const backend::UserLocationDataSource::OptionalCoordinate& here) {
            // Only the first position does anything: it raises the flag even when there are no
            // instructions to measure, and later ones stop here. If a position was known at
            // construction, the flag is already true and the first instruction already measured.
            if (alive.expired() || !here || hasUserLocation())
                return;
            setHasUserLocation(true);
            if (!directions() || directions()->isEmpty())
                return;
            // The first instruction is measured now; while it is the one shown, the step tracking goes
            // on from this distance.
            QList<model::Direction> list = *directions();
            list[0].setDistanceForward(
                platform::geodesicDistance(list[0].lat, list[0].lon, here->latitude, here->longitude));
            setDirections(list);
            // userDirection holds its own copy, so the new distance has to be put there as well.
            // The conditions keep this to a user still on the first step; without them, someone
            // further on would be thrown back to the start.
            if (passedPoint() == 0 && userDirection() && userDirection()->isSameStep(list[0]))
                setUserDirection(list[0]);
        })
        .storeIn(m_cancellables);
}

void TurnByTurnNavigationStore::trackUserLocationLocally(const std::optional<QString>& routeId,
                                                         bool isReroute)
{
    const QString mainRouteId = m_services.mainRouteId().value_or(QString());
    // A batch belongs to one main route. When the id changes, a fresh batch begins and samples not
    // yet posted go with the old one.
    if (!m_locationBatch.mainRouteId.isEmpty() && m_locationBatch.mainRouteId != mainRouteId)
        m_locationBatch = model::LocationBatch{};
    m_locationBatch.mainRouteId = mainRouteId;
    std::optional<QString> id = routeId;
    if (!id && journeyDetailItem())
        id = journeyDetailItem()->routeId;
    // Without a route id or a current instruction no sample is made, and the reroute index stays
    // as it is.
    if (!id || !userDirection())
        return;
    const platform::Clock& clock = m_services.clock;
    LocationBatchRecord::trackLocation(m_locationBatch, *id, m_rerouteIndex, *userDirection(),
                                       m_services.location.usersLocation().value(), clock.now(),
                                       clock.timeZone());
    // Raised after recording, so the sample that marks a reroute still carries the old index: the
    // first one is recorded with 0 and those after it with 1.
    if (isReroute)
        ++m_rerouteIndex;
}

void TurnByTurnNavigationStore::setupTrackingTimer()
{
    const auto alive = std::weak_ptr<bool>(m_alive);
    m_locationLocalTrackingTimer.start(seconds(m_services.tunables.positionRecordingIntervalSec),
                                       [this, alive] {
                                           if (!alive.expired())
                                               trackUserLocationLocally(std::nullopt, false);
                                       });
    m_locationBatchTrackingTimer.start(seconds(m_services.tunables.positionRecordingBatchIntervalSec),
                                       [this, alive] {
                                           if (!alive.expired())
                                               postLocationBatch();
                                       });
    // Finishing posts the waiting samples at once instead of at the next batch tick; the timers
    // themselves run on until stopTracking.
    connect(this, &TurnByTurnNavigationStore::isFinishedChanged, this, [this] {
        if (isFinished())
            postLastLocationBatch();
    });
}

void TurnByTurnNavigationStore::postLocationBatch()
{
    // The variant holds a copy, so emptying the list afterwards leaves the posted batch whole. The
    // main route id is kept, because the next sample compares against it. The timer posts an empty
    // batch too, unlike postLastLocationBatch.
    m_services.notifications.post(batchNotification, QVariant::fromValue(m_locationBatch));
    m_locationBatch.locations.clear();
}

void TurnByTurnNavigationStore::postLastLocationBatch()
{
    if (!m_locationBatch.locations.isEmpty())
        postLocationBatch();
}

void TurnByTurnNavigationStore::requestReroute()
{
    // The count doubles as the lock: it goes up before the search starts, and only the step from 0
    // to 1 starts one. Three requests in a row give 1, 2 and 3 but a single search, until
    // rerouteEnded sets it back to 0.
    const int requests = m_rerouteRequests.value() + 1;
    m_rerouteRequests.send(requests);
    if (requests == 1 && m_answersReroutes)
        startReroute();
}

void TurnByTurnNavigationStore::rerouteEnded()
{
    m_rerouteRequests.send(0);
    // Often reached from the finishing search's own completion: cancelling it there is safe, and
    // nothing of it is used after.
    if (m_answersReroutes)
        m_rerouteCancelable.cancel();
}

void TurnByTurnNavigationStore::startReroute()
{
    setIsRerouting(true);
    const auto user =
        model::UserLocationResult::fromUsersLocation(m_services.location.usersLocation().value());
    const auto item = journeyDetailItem();
    if (!user || !item || !item->toDestination) {
        // Nothing to search from or to: counted as a failed search, so the next request can start one.
        setIsRerouting(false);
        rerouteEnded();
        return;
    }
    // Both ends are captured by the answer handler, so the new journey is built between the points
    // the search was made for, even if the user has moved on meanwhile.
    const LocationSearchResultPtr from = std::make_shared<model::UserLocationResult>(*user);
    const LocationSearchResultPtr to = item->toDestination;
    const auto destination = to->geometry();
    const auto here = *m_services.location.usersLocation().value();
    const auto alive = std::weak_ptr<bool>(m_alive);
    m_rerouteCancelable =
        m_services.journeySearch
            .searchJourneyPlanner(model::Coordinate{here.latitude, here.longitude, -1, -1},
                                  model::Coordinate{destination.latitude, destination.longitude, -1, -1},
                                  model::rawValue(item->transportType), m_services.clock.now(), std::nullopt,
                                  m_sortType)
            .receiveOn(rx::Scheduler::main())
            .sink(
                [this, alive, from, to](const model::JourneyRoutes& answer) {
                    if (alive.expired())
                        return;
                    platform::Console::print("Got Journeys data " + QString::number(answer.journeys.size()));
                    if (!answer.journeys.isEmpty())
                        processCandidateRerouteItems(answer, from, to);
                    // Lowered after the answer is processed, so isRerouting stays true while the
                    // journey, lines and instructions are being swapped.
                    setIsRerouting(false);
                },
                [this, alive](const rx::Completion<backend::BackendError>& completion) {
                    if (alive.expired())
                        return;
                    // A failed search may bring no answer to lower the flag, so it is lowered
                    // here. The cycle ends on success and failure alike; otherwise the count would
                    // stay above 0 and no later request would search.
                    if (completion.isFailure()) {
                        setIsRerouting(false);
                        platform::Console::print("Error : " + completion.error().description());
                    }
                    rerouteEnded();
                });
}

void TurnByTurnNavigationStore::processCandidateRerouteItems(const model::JourneyRoutes& answer,
                                                             LocationSearchResultPtr from,
                                                             LocationSearchResultPtr to)
{
    const model::Journey* candidate = nullptr;
    if (const auto current = journeyDetailItem()) {
        for (const auto& journey : answer.journeys) {
            if (model::rawValue(journey.transportType) == model::rawValue(current->transportType)) {
                candidate = &journey;
                break;
            }
        }
        // Recorded before the state changes, so the sample pairs the old instruction with the new
        // route's id, or with the current id when no journey has the same transport type. In that
        // last case the journey being followed is kept.
        trackUserLocationLocally(candidate && candidate->routeId ? *candidate->routeId : current->routeId,
                                 true);
    } else {
        // first() needs a non-empty list; the answer handler checks that before calling.
        candidate = &answer.journeys.first();
    }
    if (!candidate)
        return;
    const auto item = m_services.makeDetailItem(*candidate, answer, from, to);
    setJourneyDetailItem(item);
    m_map->setJourneyEnds(item->fromDestination, item->toDestination);
    // The old lines are saved before setPoylineRoutes overwrites them. Further down, the
    // instructions are measured before the first is copied into userDirection, so that the copy
    // has its step token and distance.
    setDeprecatedPolineRoutes(poylineRoutes().value_or(QList<map::PolylineRoute>()));
    setPoylineRoutes(routeLines(*item));
    setDirections(item->directions);
    updateDirectionDistanceForward();
    setUserDirection(directions() && !directions()->isEmpty() ? OptionalDirection(directions()->first())
                                                              : std::nullopt);
    setPassedPoint(0);
    setIsReroute(true);
}

void TurnByTurnNavigationStore::stopTracking()
{
    // Posts only if samples are waiting, so a second call, as when the destructor follows an
    // earlier reset, sends nothing more.
    postLastLocationBatch();
    m_rerouteIndex = 0;
    m_locationLocalTrackingTimer.stop();
    m_locationBatchTrackingTimer.stop();
}

void TurnByTurnNavigationStore::endSpeech()
{
    m_lumraSpeech->end();
}

void TurnByTurnNavigationStore::reset()
{
    endSpeech();
    m_map->stopFollowing();
    // Cleared before the search is cancelled and not raised again, so a request arriving during or
    // after the reset cannot start a new search.
    m_answersReroutes = false;
    m_rerouteCancelable.cancel();
    m_cancellables.cancelAll();
    stopTracking();
}

std::optional<model::Coordinate> TurnByTurnNavigationStore::journeyDestination() const
{
    const auto item = journeyDetailItem();
    // A journey without a destination is treated like no journey at all, so callers have one empty
    // case to handle.
    if (!item || !item->toDestination)
        return std::nullopt;
    const auto g = item->toDestination->geometry();
    return model::Coordinate{g.latitude, g.longitude, -1, -1};
}

} // namespace guidance
