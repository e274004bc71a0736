#include "dashboard/dashboard_card_view_state.h"

#include "cards/card_presentation_store.h"
#include "cards/card_presentation_view_state.h"
#include "dashboard/home_card_slot.h"
#include "dashboard/partner_list.h"
#include "map/home_card_map.h"
#include "parking/parking_area_store.h"
#include "parking/parking_filter_store.h"
#include "shell/settings_view_state.h"

#include <QJSEngine>
#include <QVariantMap>

namespace dashboard {

DashboardCardViewState::DashboardCardViewState(QObject* parent)
    : QObject(parent)
{
}

DashboardCardViewState::~DashboardCardViewState()
{
    m_cancellables.cancelAll();
    // Gone, the card lifts the map's logo no more.
    if (m_started && m_host)
        m_host->services().map.liftHomeCard(0);
}

void DashboardCardViewState::setHost(HomeCardSlot* host)
{
    if (m_host || !host)
        return;
    m_host = host;
    m_partnerList = std::make_unique<PartnerList>(*host);
    QJSEngine::setObjectOwnership(m_partnerList.get(), QJSEngine::CppOwnership);
    Q_EMIT hostChanged();
}

void DashboardCardViewState::componentComplete()
{
    start();
}

void DashboardCardViewState::start()
{
    if (m_started || !m_host)
        return;
    m_started = true;
    const auto& services = m_host->services();
    map::HomeCardMap& map = services.map;
    // A card resting at its lowest position stays there when the screen's size or the lift changes;
    // the map's logo keeps above the lifted card.
    map.liftHomeCard(restLift());
    connect(this, &DashboardCardViewState::layoutChanged, this, [this] {
        if (m_host)
            m_host->services().map.liftHomeCard(restLift());
        if (m_atLowest)
            Q_EMIT lowestPositionMoved();
    });
    const QPointer<DashboardCardViewState> weak(this);

    m_host->refreshDashBoardCard()
        .publisher()
        .sink([weak](qreal padding) {
            if (weak)
                Q_EMIT weak->refreshCard(padding);
        })
        .storeIn(m_cancellables);
    if (services.collapseCard) {
        services.collapseCard
            ->sink([weak](rx::Unit) {
                if (!weak)
                    return;
                // The card goes down to where the map controls show.
                weak->m_atLowest = true;
                weak->setShowMapControllButtons(true);
                Q_EMIT weak->collapseCard();
            })
            .storeIn(m_cancellables);
    }
    // Every filter, the first one too, drops the card to its lowest position.
    map.activeFilterPublisher()
        .sink([weak](map::FilterPOIType) {
            if (weak)
                weak->filterActiveChanged();
        })
        .storeIn(m_cancellables);
    services.parkingArea.showNoParkingThisAreaPublisher()
        .sink([weak](bool show) {
            if (weak)
                weak->setShowNoParkingThisArea(show);
        })
        .storeIn(m_cancellables);
    map.zoomingToViewParkingsHintPublisher()
        .sink([weak](bool show) {
            if (weak)
                weak->setShouldShowZoomingToViewParkings(show);
        })
        .storeIn(m_cancellables);
    // The chosen destination shows in the search bar in parking mode only.
    services.store.selectedSearchResultPublisher()
        .sink([weak](const cards::CardPresentationStore::LocationSearchResultPtr& result) {
            if (!weak)
                return;
            const bool parking = weak->m_host->services().map.activeFilter() == map::FilterPOIType::parking;
            weak->setDisplayText(result && parking ? result->name() : QString());
        })
        .storeIn(m_cancellables);
    // The filter button follows the map's filter and the edits of it. A store tells its subscribers
    // before it keeps the new value, so the values are taken from what they are told.
    services.parkingArea.filterParkingStatePublisher()
        .sink([weak](const std::shared_ptr<parking::ParkingFilterStore>& filter) {
            if (!weak)
                return;
            disconnect(weak->m_filterStateConnection);
            disconnect(weak->m_filterHeightConnection);
            weak->m_mapFilter = filter;
            if (filter) {
                const auto changed = [weak] {
                    if (weak)
                        Q_EMIT weak->stateChanged();
                };
                weak->m_filterStateConnection =
                    connect(filter.get(), &parking::ParkingFilterStore::parkingTypeSelectChanged, weak.data(),
                            changed);
                weak->m_filterHeightConnection = connect(
                    filter.get(), &parking::ParkingFilterStore::heightValueChanged, weak.data(), changed);
            }
            Q_EMIT weak->stateChanged();
        })
        .storeIn(m_cancellables);
    services.settings.sheetPublisher()
        .sink([weak](const shell::SettingsViewState::OptionalSheet& sheet) {
            if (!weak)
                return;
            weak->m_sheet = sheet;
            Q_EMIT weak->sheetChanged();
        })
        .storeIn(m_cancellables);
    services.settings.webViewItemPublisher()
        .sink([weak](const shell::SettingsViewState::OptionalItem& item) {
            if (!weak)
                return;
            weak->m_webViewItem = item;
            Q_EMIT weak->sheetChanged();
        })
        .storeIn(m_cancellables);
}

void DashboardCardViewState::filterActiveChanged()
{
    m_atLowest = true;
    // Dropped to its lowest position, the card shows the map controls again, even when it was at the top.
    setShowMapControllButtons(true);
    // The filter button and the parking mode read the new filter.
    Q_EMIT stateChanged();
    // Not laid out yet, its lowest rest is no place on the screen: the card goes there once it is.
    if (screenHeight() <= 0)
        return;
    m_host->refreshDashBoardCard().send(topPadding());
}

void DashboardCardViewState::cardPositionChanged(int mode)
{
    m_atLowest = static_cast<PositionMode>(mode) == PositionMode::minimize;
    setShowMapControllButtons(static_cast<PositionMode>(mode) != PositionMode::maximize);
}

void DashboardCardViewState::tapSearchBar()
{
    if (m_host)
        m_host->services().viewState.presentSearchDestinationView().send();
}

bool DashboardCardViewState::isParkingMode() const
{
    return m_partnerList && m_partnerList->isParkingMode();
}

QString DashboardCardViewState::filterButtonImage() const
{
    const std::shared_ptr<parking::ParkingFilterStore> filter = m_mapFilter.lock();
    const bool differs = filter && filter->isdifferenceWithDefault();
    return differs ? QStringLiteral("icnFilter_on") : QStringLiteral("icnFilter_off");
}

QObject* DashboardCardViewState::mapStore() const
{
    return m_host ? &m_host->services().map.mapObject() : nullptr;
}

void DashboardCardViewState::copyMapFilter()
{
    if (!m_host)
        return;
    const auto& filter = m_host->services().parkingArea.filterParkingState();
    m_sideMenuFilter = filter ? std::make_unique<parking::ParkingFilterStore>(*filter, nullptr)
                              : std::make_unique<parking::ParkingFilterStore>();
    QJSEngine::setObjectOwnership(m_sideMenuFilter.get(), QJSEngine::CppOwnership);
    Q_EMIT sideMenuFilterChanged();
}

void DashboardCardViewState::setIsOpenSideMenu(bool open)
{
    if (open && !isOpenSideMenu())
        copyMapFilter();
    storeIsOpenSideMenu(open);
}

void DashboardCardViewState::applyParkingFilter(QObject* filter)
{
    auto* applied = qobject_cast<parking::ParkingFilterStore*>(filter);
    setIsOpenSideMenu(false);
    if (!applied || !m_host)
        return;
    // The map keeps its own copy, so that later edits in the menu do not reach it.
    m_host->services().parkingArea.updateParkingFilter(
        std::make_shared<parking::ParkingFilterStore>(*applied, nullptr));
}

QString DashboardCardViewState::sheet() const
{
    if (!m_sheet)
        return {};
    switch (*m_sheet) {
    case shell::SettingsSheet::webView:
        return QStringLiteral("webView");
    case shell::SettingsSheet::deactivateAccount:
        return QStringLiteral("deactivateAccount");
    }
    return {};
}

QVariant DashboardCardViewState::webViewItem() const
{
    if (!m_webViewItem)
        return {};
    const model::WebViewItem& item = *m_webViewItem;
    return QVariantMap{{QStringLiteral("title"), item.title ? QVariant(*item.title) : QVariant()},
                       {QStringLiteral("url"), item.url.toString()}};
}

QObject* DashboardCardViewState::settingsViewState() const
{
    return m_host ? &m_host->services().settings : nullptr;
}

void DashboardCardViewState::dismissSheet()
{
    if (m_host)
        m_host->services().settings.setSheet(std::nullopt);
}

} // namespace dashboard
