#include "map/lumra_map_view_state.h"

#include "backend/analytics_constants.h"
#include "backend/analytics_use_case.h"
#include "kit/ui/lumra_alert.h"

namespace map {

LumraMapViewState::LumraMapViewState(QObject* parent)
    : QObject(parent)
{
}

LumraMapViewState::~LumraMapViewState() = default;

void LumraMapViewState::setStore(MapStore* store)
{
    if (m_store == store)
        return;
    m_store = store;
    Q_EMIT storeChanged();
    if (m_complete)
        subscribe();
}

void LumraMapViewState::setSubjects(MapViewSubjects* subjects)
{
    if (m_subjects == subjects)
        return;
    m_subjects = subjects;
    Q_EMIT subjectsChanged();
}

void LumraMapViewState::setBannerViewStore(kit::LumraBannerStore* store)
{
    if (m_bannerViewStore == store)
        return;
    m_bannerViewStore = store;
    Q_EMIT bannerViewStoreChanged();
}

void LumraMapViewState::componentComplete()
{
    m_complete = true;
    subscribe();
}

void LumraMapViewState::subscribe()
{
    m_failures.cancel();
    if (!m_store)
        return;
    const QPointer<LumraMapViewState> self(this);
    m_failures =
        m_store->presentErrorAlertPublisher().sink([self](const std::optional<backend::BackendError>& error) {
            if (self)
                self->present(error);
        });
}

void LumraMapViewState::present(const std::optional<backend::BackendError>& error)
{
    // Each query sends none as it starts.
    if (!error)
        return;
    const QPointer<LumraMapViewState> self(this);
    if (error->isCancelledURLError()) {
        // Not forced here: a cancelled map query offers the update with a way to close the alert.
        MapStore::of(m_store, "map::LumraMapViewState", "alerts")
            .alerts()
            .appUpdateAlert(
                kit::LumraAlert::LumraAlertId::mapView,
                [self] {
                    if (self)
                        self->retryQuery();
                },
                false);
        return;
    }
    if (!m_bannerViewStore)
        return;
    // An answer refused for its size would be refused again: its banner only closes.
    if (error->isAnswerTooLarge()) {
        m_bannerViewStore->showGenericBanner(*error, {}, std::nullopt);
        return;
    }
    m_bannerViewStore->showGenericBanner(
        *error,
        [self] {
            if (!self)
                return;
            self->retryQuery();
            if (self && self->m_subjects && self->m_subjects->mapLoadingError)
                self->m_subjects->mapLoadingError->send(std::nullopt);
        },
        std::nullopt);
}

void LumraMapViewState::retryQuery()
{
    // The failed query may have been the parking one: retry what the user's filter shows.
    if (m_store)
        m_store->retryRegionQuery();
}

QString LumraMapViewState::screenStateName() const
{
    using Screen = backend::AnalyticsConstants::ScreenName;
    const bool cycling = m_store && m_store->isCyclingMap();
    return backend::AnalyticsConstants::value(cycling ? Screen::bikeMapHome : Screen::mapHome);
}

void LumraMapViewState::viewDidAppear()
{
    // The analytics come with the store: the view is handed nothing else.
    MapStore::of(m_store, "map::LumraMapViewState", "analytics")
        .analytics()
        .trackState(screenStateName(), backend::AnalyticsUseCase::StateData());
}

} // namespace map
