#pragma once

#include "dashboard/dashboard_layout.h"
#include "dashboard/home_card_slot.h"
#include "dashboard/partner_list.h"
#include "model/web_view_item.h"
#include "parking/parking_filter_store.h"
#include "rx/cancellable.h"
#include "rx/store_property.h"
#include "shell/settings_view_state.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace dashboard {

// The home card's own state while it is on screen: where it rests, whether the map-controls row shows,
// the parking notices, the search bar's text, the parking filter side menu and the settings sheet. It
// starts afresh each time the map screen shows the card, and follows the map's filter, its parking
// notices and the chosen destination from then on.
class DashboardCardViewState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(dashboard::HomeCardSlot* host READ host WRITE setHost NOTIFY hostChanged)
    // The main screen's height and its safe-area insets.
    Q_PROPERTY(qreal screenHeight READ screenHeight WRITE setScreenHeight NOTIFY layoutChanged)
    Q_PROPERTY(qreal safeTop READ safeTop WRITE setSafeTop NOTIFY layoutChanged)
    Q_PROPERTY(qreal safeBottom READ safeBottom WRITE setSafeBottom NOTIFY layoutChanged)
    // How far the view's wrapped stay summary lifts the lowest rest; the map's logo keeps above it too.
    Q_PROPERTY(qreal restLift READ restLift WRITE setRestLift NOTIFY layoutChanged)
    Q_PROPERTY(qreal maximumTopPadding READ maximumTopPadding NOTIFY layoutChanged)
    Q_PROPERTY(qreal dockedHeight READ dockedHeight NOTIFY layoutChanged)
    Q_PROPERTY(qreal topExtraAppendingViewHeight READ topExtraAppendingViewHeight CONSTANT)
    Q_PROPERTY(qreal searchBarHeight READ searchBarHeight CONSTANT)
    // The card kit's lowest position.
    Q_PROPERTY(qreal topPadding READ topPadding NOTIFY layoutChanged)
    Q_PROPERTY(bool showNoParkingThisArea READ showNoParkingThisArea NOTIFY stateChanged)
    Q_PROPERTY(bool shouldShowZoomingToViewParkings READ shouldShowZoomingToViewParkings NOTIFY stateChanged)
    Q_PROPERTY(bool showMapControllButtons READ showMapControllButtons NOTIFY stateChanged)
    Q_PROPERTY(QString displayText READ displayText NOTIFY stateChanged)
    Q_PROPERTY(bool isOpenSideMenu READ isOpenSideMenu WRITE setIsOpenSideMenu NOTIFY stateChanged)
    // The map's filter is parking.
    Q_PROPERTY(bool isParkingMode READ isParkingMode NOTIFY stateChanged)
    // The filter button's image: on while the kinds or the height differ from the default.
    Q_PROPERTY(QString filterButtonImage READ filterButtonImage NOTIFY stateChanged)
    // The side menu edits this copy of the map's filter; the map's filter changes only when applied.
    Q_PROPERTY(parking::ParkingFilterStore* sideMenuFilter READ sideMenuFilter NOTIFY sideMenuFilterChanged)
    Q_PROPERTY(QObject* mapStore READ mapStore NOTIFY hostChanged)
    Q_PROPERTY(dashboard::PartnerList* partnerList READ partnerList NOTIFY hostChanged)
    // The settings sheet: "" (none), "webView" or "deactivateAccount"; the page as {title, url}.
    Q_PROPERTY(QString sheet READ sheet NOTIFY sheetChanged)
    Q_PROPERTY(QVariant webViewItem READ webViewItem NOTIFY sheetChanged)
    Q_PROPERTY(QObject* settingsViewState READ settingsViewState NOTIFY hostChanged)
    RX_PUBLISHED_NOTIFY_DISTINCT(qreal, screenHeight, setScreenHeight, layoutChanged, 0)
    RX_PUBLISHED_NOTIFY_DISTINCT(qreal, safeTop, setSafeTop, layoutChanged, 0)
    RX_PUBLISHED_NOTIFY_DISTINCT(qreal, safeBottom, setSafeBottom, layoutChanged, 0)
    RX_PUBLISHED_NOTIFY_DISTINCT(qreal, restLift, setRestLift, layoutChanged, 0)
    RX_PUBLISHED_NOTIFY_DISTINCT(bool, showNoParkingThisArea, setShowNoParkingThisArea, stateChanged, false)
    RX_PUBLISHED_NOTIFY_DISTINCT(bool, shouldShowZoomingToViewParkings, setShouldShowZoomingToViewParkings,
                                 stateChanged, false)
    RX_PUBLISHED_NOTIFY_DISTINCT(bool, showMapControllButtons, setShowMapControllButtons, stateChanged, true)
    RX_PUBLISHED_NOTIFY_DISTINCT(QString, displayText, setDisplayText, stateChanged)
    // QML writes through setIsOpenSideMenu, which copies the map's filter as the menu opens.
    RX_PUBLISHED_NOTIFY_DISTINCT(bool, isOpenSideMenu, storeIsOpenSideMenu, stateChanged, false)

public:
    // The card kit's positions, as ExpandableDockableCardDrag::PositionMode numbers them.
    enum class PositionMode { minimize, maximize, middle };

    explicit DashboardCardViewState(QObject* parent = nullptr);
    ~DashboardCardViewState() override;

    HomeCardSlot* host() const { return m_host; }
    // Set once, before the card starts.
    void setHost(HomeCardSlot* host);
    DashboardLayout layout() const { return {screenHeight(), safeTop(), safeBottom(), restLift()}; }
    qreal maximumTopPadding() const { return layout().maximumTopPadding(); }
    qreal dockedHeight() const { return layout().dockedHeight(); }
    static qreal topExtraAppendingViewHeight() { return DashboardLayout::topExtraAppendingViewHeight; }
    static qreal searchBarHeight() { return DashboardLayout::searchBarHeight; }

    // Always the lowest position of the screen as it is now.
    qreal topPadding() const { return layout().lowestTopPadding(); }
    void setIsOpenSideMenu(bool open);
    bool isParkingMode() const;
    QString filterButtonImage() const;
    parking::ParkingFilterStore* sideMenuFilter() const { return m_sideMenuFilter.get(); }
    QObject* mapStore() const;
    PartnerList* partnerList() const { return m_partnerList.get(); }
    QString sheet() const;
    QVariant webViewItem() const;
    QObject* settingsViewState() const;

    // Starts following the stores; QML calls it once the card is complete.
    void start();

    // The card kit settled after a drag (a PositionMode number).
    Q_INVOKABLE void cardPositionChanged(int mode);
    // The read-only search bar opens destination search.
    Q_INVOKABLE void tapSearchBar();
    Q_INVOKABLE void openSideMenu() { setIsOpenSideMenu(true); }
    Q_INVOKABLE void closeSideMenu() { setIsOpenSideMenu(false); }
    // The side menu's apply: the menu closes, then the map takes the filter (a QObject that is a
    // parking::ParkingFilterStore).
    Q_INVOKABLE void applyParkingFilter(QObject* filter);
    // The sheet was dismissed.
    Q_INVOKABLE void dismissSheet();

    // QQmlParserStatus
    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void hostChanged();
    void layoutChanged();
    void stateChanged();
    void sideMenuFilterChanged();
    void sheetChanged();
    // For the card kit: move to this top padding, or back to the lowest position.
    void refreshCard(qreal topPadding);
    void collapseCard();
    // The screen's size changed while the card rests at its lowest position: it goes to the new one at
    // once.
    void lowestPositionMoved();

private:
    void filterActiveChanged();
    void copyMapFilter();

    QPointer<HomeCardSlot> m_host;
    bool m_started = false;
    // The card rests at its lowest position, which follows the screen's size.
    bool m_atLowest = true;
    std::unique_ptr<parking::ParkingFilterStore> m_sideMenuFilter;
    std::weak_ptr<parking::ParkingFilterStore> m_mapFilter;
    std::optional<shell::SettingsSheet> m_sheet;
    std::optional<model::WebViewItem> m_webViewItem;
    std::unique_ptr<PartnerList> m_partnerList;
    rx::CancellableSet m_cancellables;
    QMetaObject::Connection m_filterStateConnection;
    QMetaObject::Connection m_filterHeightConnection;
};

} // namespace dashboard
