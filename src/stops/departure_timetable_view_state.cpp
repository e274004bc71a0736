/*
 * Turns a timetable store into what its view needs: plain row maps, a delayed scroll request and
 * an error banner. Setting a store connects its stops signal to the rows signal and subscribes to
 * its load errors, after the links to the earlier store are cut. Rows and the scroll target are
 * computed from the store when needed, so nothing here caches the timetable. The store, banner
 * store and modal presenter are held weakly and may disappear at any time.
 */
#include "stops/departure_timetable_view_state.h"

#include "backend/analytics_constants.h"
#include "backend/analytics_use_case.h"
#include "kit/fatal_error.h"
#include "kit/ui/modal_presenter.h"
#include "rx/scheduler.h"
#include "stops/timetable_rows.h"

#include <QVariantMap>

namespace stops {

DepartureTimetableViewState::DepartureTimetableViewState(QObject* parent)
    : QObject(parent)
{
}

DepartureTimetableViewState::~DepartureTimetableViewState()
{
    // Both callbacks capture this, so neither may run once destruction has begun.
    m_scroll.cancel();
    m_errorSubscription.cancel();
}

void DepartureTimetableViewState::setStore(DepartureTimetableStore* store)
{
    if (m_store == store)
        return;
    // The earlier store may live on. Without these steps its stops would still signal new rows,
    // its errors would still raise banners, and a scroll asked for its list would run against the
    // new one.
    disconnect(m_stopsConnection);
    m_errorSubscription.cancel();
    m_scroll.cancel();
    m_store = store;
    if (store) {
        m_stopsConnection = connect(store, &DepartureTimetableStore::stopsChanged, this,
                                    &DepartureTimetableViewState::rowsChanged);
        // The error publisher does not replay, so a store that failed before it was set here shows
        // no banner.
        m_errorSubscription = store->presentErrorAlertPublisher().sink(
            [this](const backend::BackendError& error) { showError(error); });
    }
    // Both signals also go out when the store becomes null; the rows then read as an empty list.
    Q_EMIT storeChanged();
    Q_EMIT rowsChanged();
}

void DepartureTimetableViewState::setAlertStore(kit::LumraBannerStore* alertStore)
{
    if (m_alertStore == alertStore)
        return;
    // No resubscription is needed, because the error handler looks up the banner store when an
    // error arrives.
    m_alertStore = alertStore;
    Q_EMIT alertStoreChanged();
}

void DepartureTimetableViewState::setModals(kit::ModalPresenter* modals)
{
    if (m_modals == modals)
        return;
    m_modals = modals;
    Q_EMIT modalsChanged();
}

QVariantList DepartureTimetableViewState::rows() const
{
    if (!m_store)
        return {};
    QVariantList list;
    const auto& departure = *m_store->scheduledDeparture();
    // The scheduled and estimated times and the id are the same inputs the store uses for its
    // current stop. The locale comes from the departure's own clock.
    for (const auto& row : TimetableRows::rows(m_store->stops(),
                                               {departure.scheduledDepartureDate(),
                                                departure.estimatedDepartureDate(), departure.departureId()},
                                               departure.clock().locale())) {
        list.append(QVariantMap{
            {u"title"_qs, row.title},
            {u"time"_qs, row.time},
            {u"isFirst"_qs, row.isFirst},
            {u"isLast"_qs, row.isLast},
            {u"fillCircle"_qs, row.fillCircle},
            {u"isInPast"_qs, row.isInPast},
            {u"isPreviousInPast"_qs, row.isPreviousInPast},
            {u"identifier"_qs, row.identifier},
        });
    }
    return list;
}

void DepartureTimetableViewState::listShown()
{
    m_scroll = rx::Scheduler::main().postAfter(scrollDelay, [this] {
        if (!m_store)
            return;
        // Read now, not when the scroll was asked for.
        const int row = TimetableRows::scrollableRow(m_store->currentStopIndex(), m_store->stops().size());
        // A negative row means there is nothing to scroll to; row 0 is still sent.
        if (row >= 0)
            Q_EMIT scrollToRow(row);
    });
}

void DepartureTimetableViewState::reportShown() const
{
    using Names = backend::AnalyticsConstants;
    // The analytics come with the store: the view is handed nothing else.
    if (!m_store)
        kit::fatalError(
            QStringLiteral("stops::DepartureTimetableViewState has no DepartureTimetableStore to reach "
                           "its analytics"));
    m_store->analytics().trackState(Names::value(Names::ScreenName::mapPoiTimetable),
                                    backend::AnalyticsUseCase::StateData());
}

void DepartureTimetableViewState::showError(const backend::BackendError& error)
{
    // Without a banner store the error is dropped here, before the presenter is checked, so a
    // missing presenter is fatal only when a banner would be shown.
    if (!m_alertStore)
        return;
    if (!m_modals)
        kit::fatalError(QStringLiteral("stops::DepartureTimetableViewState has no kit::ModalPresenter"));
    // The close action holds weak pointers and not this, so it still works if the banner outlives
    // the view state. Each pointer is tested when the button is pressed.
    QPointer<kit::LumraBannerStore> alertStore = m_alertStore;
    m_alertStore->showGenericBanner(
        error,
        [alertStore, modals = m_modals] {
            if (modals)
                modals->dismissModalPublisher().send(rx::Unit{});
            // The dismiss request alone would leave the banner up while the network is down.
            if (alertStore)
                alertStore->setIsShowBanner(false);
        },
        kit::Banner::BannerType::close);
}

} // namespace stops
