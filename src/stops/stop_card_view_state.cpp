/*
 * Feeds the stop card from the details store and turns its buttons into calls on the map screen's
 * actions, the presentation state and analytics. The header's texts are read from the store's
 * point of interest on demand, so one stopChanged signal refreshes them together. The focused
 * departure is the exception: a subscription made in the constructor keeps a copy here, and
 * clearFocus() empties both that copy and the store's focus. Closing, from whichever button or
 * from a failed fetch, goes through setPresented(false); the paths differ in the animation around
 * it and in whether the close action runs first.
 */
#include "stops/stop_card_view_state.h"

#include "backend/analytics_constants.h"
#include "backend/analytics_use_case.h"
#include "cards/details_error_alert.h"
#include "kit/localized_string.h"
#include "kit/lumra_image.h"
#include "kit/ui/lumra_alert.h"
#include "stops/disruption_alerts.h"

namespace stops {

namespace {

// The default curve of the card's own animations.
const cards::CardPresentationViewState::Animation defaultAnimation{QEasingCurve::InOutQuad, 350};

} // namespace

StopCardViewState::StopCardViewState(PointOfInterestDetailsStore& store, kit::LumraBannerStore& alertStore,
                                     cards::CardPresentationViewState& presentation, Animation cardAnimation,
                                     const backend::FeaturesConfiguration& features,
                                     backend::AnalyticsUseCase& analytics, kit::LumraAlert& alerts,
                                     kit::ModalPresenter& modals, const DisruptionAlerts& disruptions,
                                     Actions actions, const JourneySearchEnds* search, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_alertStore(alertStore)
    , m_presentation(presentation)
    , m_cardAnimation(cardAnimation)
    , m_features(features)
    , m_actions(std::move(actions))
    , m_search(search)
    , m_analytics(analytics)
    , m_alerts(alerts)
    , m_modals(modals)
    , m_disruptions(disruptions)
{
    // Both sinks capture this. Their subscriptions live in m_cancellables, which is declared last
    // in the class and so is destroyed before the m_focusedDeparture that the first sink writes.
    m_store.scheduledDeparturesStore()
        ->onFocusScheduledDeparturePublisher()
        .sink([this](const ScheduledDeparturesStore::Row& focused) {
            // Stored before the signal goes out, because bindings read focusedDeparture() again as
            // soon as they hear it. An empty row reads as null there.
            m_focusedDeparture = focused;
            Q_EMIT focusedDepartureChanged();
        })
        .storeIn(m_cancellables);
    // The subject replays an error the store already holds.
    m_store.presentErrorAlertPublisher()
        .sink([this](const PointOfInterestDetailsStore::OptionalError& error) { handleError(error); })
        .storeIn(m_cancellables);
    // Signal to signal: the store's change is passed on as the notify signal of the properties
    // derived from the stop.
    connect(&m_store, &PointOfInterestDetailsStore::pointOfInterestChanged, this,
            &StopCardViewState::stopChanged);
}

StopCardViewState::~StopCardViewState() = default;

QString StopCardViewState::stopName() const
{
    // The point of interest is an optional, empty until the details arrive, so each getter checks
    // isLoaded() before dereferencing it and otherwise gives an empty value.
    return isLoaded() ? m_store.pointOfInterest()->name : QString();
}

QString StopCardViewState::address() const
{
    return isLoaded() ? m_store.pointOfInterest()->address.value_or(QString()) : QString();
}

bool StopCardViewState::hasAddress() const
{
    // Not the same as a non-empty address(): an address that is present but blank still counts
    // here.
    return isLoaded() && m_store.pointOfInterest()->address.has_value();
}

QUrl StopCardViewState::transportIcon() const
{
    return isLoaded() ? kit::LumraImage::Transport::icon(m_store.pointOfInterest()->type).url() : QUrl();
}

bool StopCardViewState::hasDisruptions() const
{
    return isLoaded() && !m_store.pointOfInterest()->disruptions.isEmpty();
}

QString StopCardViewState::alertsTitle(model::PointOfInterestType type)
{
    switch (type) {
    case model::PointOfInterestType::train_station:
    case model::PointOfInterestType::vline_station:
        return kit::LocalizedString::Disruptions::station_alerts();
    // Any type not listed above, one added to the enum later included, gets the stop wording.
    default:
        return kit::LocalizedString::Disruptions::stop_alerts();
    }
}

QString StopCardViewState::alertsButtonText() const
{
    if (!isLoaded())
        return {};
    const auto& stop = *m_store.pointOfInterest();
    // Three disruptions at a train station give the station title followed by " (3)". A loaded
    // stop without disruptions gives "(0)", so hasDisruptions() has to decide whether the text is
    // worth showing.
    return alertsTitle(stop.type) + u" ("_qs + QString::number(stop.disruptions.size()) + u')';
}

void StopCardViewState::setPresented(bool presented)
{
    m_presentation.setPointOfInterestDetailsCardPresented(presented);
}

void StopCardViewState::close()
{
    // The close action and the flag change run in one animated block, so whatever they move on
    // screen moves with the same curve.
    m_presentation.withAnimation(defaultAnimation, [this] {
        // Calling an empty std::function throws, so each action is tested before use.
        if (m_actions.close)
            m_actions.close();
        setPresented(false);
    });
}

void StopCardViewState::back()
{
    if (m_actions.close)
        m_actions.close();
    setPresented(false);
}

void StopCardViewState::route()
{
    // Read when tapped: the planner may have changed the end it fills since the card was drawn.
    const LocationSearchResultPtr stop = m_store.locationSearchResult();
    if (m_actions.route) {
        // Without a planner the origin is passed as null and the stop is the destination. With
        // one, the stop replaces the end the planner is choosing and the other end is kept: while
        // it is choosing "from", the call is route(stop, toDestination()).
        if (!m_search)
            m_actions.route(nullptr, stop);
        else if (m_search->searchResultFor() == JourneySearchEnds::SearchResultFor::from)
            m_actions.route(stop, m_search->toDestination());
        else
            m_actions.route(m_search->fromDestination(), stop);
    }
    // Outside the check above: the card closes and the tap is reported even when no route action
    // was given.
    m_presentation.withAnimation(m_cardAnimation, [this] { setPresented(false); });
    m_analytics.captureFirebaseEvent(backend::AnalyticsConstants::FirebaseEvent::route_to_poi_button_tapped,
                                     kit::LocalizedString::Shared::route());
}

void StopCardViewState::showAlerts()
{
    if (!isLoaded())
        return;
    const auto& stop = *m_store.pointOfInterest();
    m_disruptions.present(alertsTitle(stop.type), stop.name, stop.disruptions);
    // The label is the button's own text, so the event carries the disruption count too.
    m_analytics.captureFirebaseEvent(backend::AnalyticsConstants::FirebaseEvent::station_alerts_tapped,
                                     alertsButtonText());
}

void StopCardViewState::favourite()
{
    if (isLoaded() && m_actions.favourite)
        m_actions.favourite();
}

void StopCardViewState::clearFocus()
{
    m_presentation.withAnimation(defaultAnimation, [this] {
        // Both copies of the focus are cleared; dropping just this one would leave the store with
        // a focused departure the card no longer shows.
        m_focusedDeparture.reset();
        Q_EMIT focusedDepartureChanged();
        m_store.scheduledDeparturesStore()->setOnFocusScheduledDeparture(nullptr);
    });
}

void StopCardViewState::cardShown()
{
    using Names = backend::AnalyticsConstants;
    m_analytics.trackState(Names::value(Names::ScreenName::mapPoiDetails),
                           backend::AnalyticsUseCase::StateData());
}

void StopCardViewState::handleError(const PointOfInterestDetailsStore::OptionalError& error)
{
    // The publisher sends an optional, and an empty one means there is no error: the card stays as
    // it is.
    if (!error)
        return;
    // The card closes now, so a given retry must not hold this store.
    if (cards::showDetailsError(*error, m_store, m_alerts, m_alertStore, m_actions.retry))
        setPresented(false);
}

} // namespace stops
