#pragma once

#include "backend/analytics_use_case.h"
#include "journeys/journey_maps_hand_off.h"
#include "journeys/journey_search_store.h"
#include "journeys/journey_time_picker_state.h"
#include "model/journey_detail_item.h"
#include "rx/cancellable.h"
#include "rx/store_property.h"
#include "search/search_destination_view_state.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace platform {
class UserDefaults;
}

namespace kit {
class LumraAlert;
}

namespace journeys {

// What the journey planner screen shows and does over its store: which of the loading placeholder,
// the error, the no-journeys message or the list stands in the result area, the rows in order of
// arrival, the mode chips' selection, the time row, the swap, the place-search sheet, and what a tap
// on a journey does (its details card, or an outside maps app for walking and driving).
class JourneySearchViewState final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen makes the planner's view state")

    Q_PROPERTY(journeys::JourneySearchStore* store READ store CONSTANT)
    Q_PROPERTY(ResultArea resultArea READ resultArea NOTIFY resultAreaChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QString noJourneysText READ noJourneysText NOTIFY resultAreaChanged)
    RX_PROPERTY_READONLY_DISTINCT(QStringList, activeFilters, setActiveFilters)
    // Written again whenever the store's time or its kind changes.
    RX_PROPERTY_READONLY(QString, timeText, setTimeText)
    RX_PROPERTY_READONLY(bool, isSwapped, setIsSwapped, false)
    RX_PROPERTY_DISTINCT(bool, isTimePickerPresented, setIsTimePickerPresented, false)
    RX_PROPERTY_READONLY(bool, isRefreshing, setIsRefreshing, false)
    // The place search of the sheet, while the store asks for it.
    Q_PROPERTY(search::SearchDestinationViewState* searchView READ searchView NOTIFY searchViewChanged)
    // The time picker's state, on the store's clock.
    Q_PROPERTY(journeys::JourneyTimePickerState* timePicker READ timePicker CONSTANT)

public:
    using Items = JourneySearchStore::Items;
    using JourneyDetailItemPtr = std::shared_ptr<model::JourneyDetailItem>;

    // First match wins.
    enum class ResultArea { Loading, Error, NoJourneys, List };
    Q_ENUM(ResultArea)
    // The modes the screen opens with when the store has no usable selection.
    enum class JourneySearchType { publicTransport, cycle, all };

    // The pull-to-refresh indicator ends this long after it was asked for.
    static constexpr int refreshEndMs = 1500;

    struct Host {
        // Runs changes inside the card animation.
        std::function<void(const std::function<void()>&)> withAnimation;
        // The map screen's journey-search flag.
        std::function<void(bool)> setPresented;
        // Opens the details card of the journey.
        std::function<void(const JourneyDetailItemPtr&)> journeyListItemSelected;
        std::function<void()> backAction;
        // The map screen's side of the place-search sheet; its selection goes to the store.
        search::SearchDestinationViewState::Host searchHost;
        // Where the sheet keeps recent searches; without it there is no sheet.
        platform::UserDefaults* defaults = nullptr;
        bool showsFavourites = false;
    };

    // The store, the analytics and the hand-off must outlive the view state.
    JourneySearchViewState(JourneySearchStore& store, backend::AnalyticsUseCase& analytics,
                           kit::LumraAlert& alerts, JourneyMapsHandOff& handOff, Host host,
                           JourneySearchType searchType, QObject* parent = nullptr);
    ~JourneySearchViewState() override;

    // Journeys by arrival, earliest first; those arriving together keep the store's order.
    static Items sortedByArrival(const Items& items);
    static ResultArea resultArea(bool isLoading, bool hasError, bool hasNoJourneyFound);
    // "Depart At 9:05am" or "Arrive By ..." with the store's time, or now.
    static QString timeText(const JourneySearchStore& store);

    JourneySearchStore* store() const { return &m_store; }
    JourneyTimePickerState* timePicker() const { return m_timePicker; }
    ResultArea resultArea() const { return m_resultArea; }
    QVariantList rows() const { return m_rows; }
    const Items& sortedItems() const { return m_sorted; }
    QString noJourneysText() const;
    search::SearchDestinationViewState* searchView() const { return m_searchView.data(); }

    // The screen came on screen.
    Q_INVOKABLE void appeared();
    // A tap on the row at this index of rows.
    Q_INVOKABLE void selectJourney(int index);
    void handleClickOnRoute(const JourneyListItem::Ptr& item);
    Q_INVOKABLE void handleBackAction();
    // The chips' new selection (raw values).
    Q_INVOKABLE void changeFilters(const QStringList& filters);
    Q_INVOKABLE void tapTimeRow();
    // The time picker's Done: a null or invalid date is now; 0 depart at, 1 arrive by.
    Q_INVOKABLE void confirmTime(const QVariant& date, int dateSelection);
    Q_INVOKABLE void swap();
    Q_INVOKABLE void presentSearchForOrigin() { m_store.presentSearchForOrigin(); }
    Q_INVOKABLE void presentSearchForDestination() { m_store.presentSearchForDestination(); }
    Q_INVOKABLE void retry() { m_store.refresh(); }
    // The list's pull-to-refresh.
    Q_INVOKABLE void pullToRefresh();
    // The sheet was swiped away.
    Q_INVOKABLE void dismissSearch() { m_store.setIsSearchPresented(false); }

Q_SIGNALS:
    void resultAreaChanged();
    void rowsChanged();
    void searchViewChanged();

private:
    void scheduleUpdate();
    void update();
    void rebuildRows();
    void errorChanged(const JourneySearchStore::OptionalError& error);
    void searchPresentedChanged(bool presented);

    JourneySearchStore& m_store;
    JourneyTimePickerState* m_timePicker;
    backend::AnalyticsUseCase& m_analytics;
    kit::LumraAlert& m_alerts;
    JourneyMapsHandOff& m_handOff;
    Host m_host;
    ResultArea m_resultArea = ResultArea::Loading;
    Items m_sorted;
    QVariantList m_rows;
    QPointer<search::SearchDestinationViewState> m_searchView;
    QList<QMetaObject::Connection> m_itemConnections;
    rx::Cancellable m_refreshEnd;
    rx::CancellableSet m_cancellables;
};

} // namespace journeys
