#pragma once

#include "map/map_store.h"
#include "map/map_view_controller.h"
#include "map/map_view_services.h"
#include "map/map_view_subjects.h"
#include "mapkit/map_item.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace map {

// The bridge between LumraMapView and its map view controller. Once its inputs are set (at component
// completion from QML) and the map has a size (on a later turn of the loop when it has none yet) it
// makes the controller and hands over, in order, the app's services, the store, the request
// subjects and the available top space, then loads the map. Every later update (a changed input, or
// the wrapper redrawing) hands over the available top space again, even when unchanged, sets the logo
// flag and places the logo, and hides the map's accessibility elements, warning when the caller wanted
// them shown. The subjects and the store are not handed over again.
class MapViewRepresentable : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(mapkit::MapItem* mapItem READ mapItem WRITE setMapItem NOTIFY inputsChanged)
    Q_PROPERTY(map::MapStore* store READ store WRITE setStore NOTIFY inputsChanged)
    Q_PROPERTY(map::MapViewSubjects* subjects READ subjects WRITE setSubjects NOTIFY inputsChanged)
    Q_PROPERTY(map::MapViewServices* services READ services WRITE setServices NOTIFY inputsChanged)
    Q_PROPERTY(qreal availableTopSpace READ availableTopSpace WRITE setAvailableTopSpace NOTIFY
                   availableTopSpaceChanged)
    Q_PROPERTY(bool showMapboxLogoAndAttribition READ showMapboxLogoAndAttribition WRITE
                   setShowMapboxLogoAndAttribition NOTIFY showMapboxLogoAndAttribitionChanged)
    Q_PROPERTY(bool accessibilityElementsHidden READ accessibilityElementsHidden WRITE
                   setAccessibilityElementsHidden NOTIFY accessibilityElementsHiddenChanged)
    Q_PROPERTY(bool darkAppearance READ darkAppearance WRITE setDarkAppearance NOTIFY darkAppearanceChanged)
    Q_PROPERTY(map::MapViewController* controller READ controller NOTIFY controllerChanged)
    // Whether the map view's accessibility elements are hidden; true from the first update on.
    Q_PROPERTY(bool mapAccessibilityElementsHidden READ mapAccessibilityElementsHidden NOTIFY
                   mapAccessibilityElementsHiddenChanged)

public:
    explicit MapViewRepresentable(QObject* parent = nullptr);
    ~MapViewRepresentable() override;

    mapkit::MapItem* mapItem() const { return m_mapItem; }
    void setMapItem(mapkit::MapItem* item);
    MapStore* store() const { return m_store; }
    void setStore(MapStore* store);
    MapViewSubjects* subjects() const { return m_subjects; }
    void setSubjects(MapViewSubjects* subjects);
    // What the controller uses of the app; handed to it when it is made.
    MapViewServices* services() const { return m_services; }
    void setServices(MapViewServices* services);

    qreal availableTopSpace() const { return m_availableTopSpace; }
    void setAvailableTopSpace(qreal value);
    bool showMapboxLogoAndAttribition() const { return m_showMapboxLogoAndAttribition; }
    void setShowMapboxLogoAndAttribition(bool show);
    bool accessibilityElementsHidden() const { return m_accessibilityElementsHidden; }
    void setAccessibilityElementsHidden(bool hidden);
    bool darkAppearance() const { return m_darkAppearance; }
    void setDarkAppearance(bool dark);

    // Null until the controller is made.
    MapViewController* controller() const { return m_controller; }
    bool mapAccessibilityElementsHidden() const { return m_mapAccessibilityElementsHidden; }

    // Makes the controller, hands it the inputs and loads the map; the first update follows. Once only.
    void makeUIViewController();
    // Hands the current inputs to the controller (nothing before it is made).
    Q_INVOKABLE void updateUIViewController();
    // The wrapper redrew: the update runs once for it, even when no input changed; a changed input
    // that already ran it for this redraw does not run it twice.
    Q_INVOKABLE void redraw();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void inputsChanged();
    void availableTopSpaceChanged();
    void showMapboxLogoAndAttribitionChanged();
    void accessibilityElementsHiddenChanged();
    void darkAppearanceChanged();
    void controllerChanged();
    void mapAccessibilityElementsHiddenChanged();

private:
    static bool hasSize(const mapkit::MapItem& item);

    QPointer<mapkit::MapItem> m_mapItem;
    QPointer<MapStore> m_store;
    QPointer<MapViewSubjects> m_subjects;
    QPointer<MapViewServices> m_services;
    qreal m_availableTopSpace = 0;
    bool m_showMapboxLogoAndAttribition = true;
    bool m_accessibilityElementsHidden = true;
    bool m_darkAppearance = false;
    bool m_mapAccessibilityElementsHidden = false;
    // A changed input ran the update since the last redraw.
    bool m_updatedSinceRedraw = false;
    QPointer<MapViewController> m_controller;
    QMetaObject::Connection m_waitForSize;
    QMetaObject::Connection m_waitForWidth;
};

} // namespace map
