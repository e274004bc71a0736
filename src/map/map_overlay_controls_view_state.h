#pragma once

#include "map/filter_poi_type.h"
#include "map/info_button_protocol.h"
#include "map/map_store.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace map {

// What the floating map controls show and do: whether the recentre button shows and with which icon,
// the legend of the active filter, the pulse hint around the legend button, and the one-time parking
// legend. The controls make one when they come on screen and hand it the store; its subscriptions live
// as long as it does.
class MapOverlayControlsViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool hasLocation READ hasLocation NOTIFY hasLocationChanged)
    // The map is not north-up: the recentre button shows the outlined icon.
    Q_PROPERTY(bool showOutline READ showOutline NOTIFY showOutlineChanged)
    // The stored pulse hint is on.
    Q_PROPERTY(bool showPulse READ showPulse NOTIFY showPulseChanged)
    // Raw value of the store's filterActive.
    Q_PROPERTY(QString filterActive READ filterActive NOTIFY filterActiveChanged)
    Q_PROPERTY(bool hasInfoAction READ hasInfoAction NOTIFY filterActiveChanged)

public:
    explicit MapOverlayControlsViewState(QObject* parent = nullptr);
    ~MapOverlayControlsViewState() override;

    QObject* storeObject() const;
    // Subscribes, in this order, to the user's position, the heading, the filter (the one-time parking
    // legend) and the stored pulse hint; each delivers its current value at once.
    void setStore(QObject* store);

    bool hasLocation() const { return m_hasLocation; }
    bool showOutline() const { return m_showOutline; }
    bool showPulse() const { return m_showPulse; }
    QString filterActive() const { return rawValue(m_filterActive); }
    bool hasInfoAction() const { return static_cast<bool>(infoAction(m_filterActive)); }

    // A new legend action for the filter; none for none and petrol.
    static std::unique_ptr<InfoButtonProtocol> infoAction(FilterPOIType filter);
    // The store's, where the legends are asked for.
    kit::ModalPresenter& modals() const;

    // The legend button: presents the legend of the active filter.
    Q_INVOKABLE void presentInfoModal();
    // The recentre button: moves the map to the user and reports the tap.
    Q_INVOKABLE void recentre();
    // The button column's size, its margin included, for the map to keep its ornaments clear of.
    Q_INVOKABLE void reportSize(const QSizeF& size);

Q_SIGNALS:
    void storeChanged();
    void hasLocationChanged();
    void showOutlineChanged();
    void showPulseChanged();
    void filterActiveChanged();

private:
    void receiveFilter(FilterPOIType filter);
    void setFlag(bool& field, bool value, void (MapOverlayControlsViewState::*changed)());

    QPointer<MapStore> m_store;
    bool m_hasLocation = false;
    bool m_showOutline = false;
    bool m_showPulse = false;
    FilterPOIType m_filterActive = FilterPOIType::none;
    rx::CancellableSet m_subscriptions;
};

} // namespace map
