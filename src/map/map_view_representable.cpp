#include "map/map_view_representable.h"

#include "platform/console.h"
#include "rx/scheduler.h"

#include <utility>

namespace map {

MapViewRepresentable::MapViewRepresentable(QObject* parent)
    : QObject(parent)
{
}

MapViewRepresentable::~MapViewRepresentable() = default;

void MapViewRepresentable::setMapItem(mapkit::MapItem* item)
{
    if (m_mapItem == item)
        return;
    m_mapItem = item;
    Q_EMIT inputsChanged();
}

void MapViewRepresentable::setStore(MapStore* store)
{
    if (m_store == store)
        return;
    m_store = store;
    Q_EMIT inputsChanged();
}

void MapViewRepresentable::setSubjects(MapViewSubjects* subjects)
{
    if (m_subjects == subjects)
        return;
    m_subjects = subjects;
    Q_EMIT inputsChanged();
}

void MapViewRepresentable::setServices(MapViewServices* services)
{
    if (m_services == services)
        return;
    m_services = services;
    Q_EMIT inputsChanged();
}

void MapViewRepresentable::setAvailableTopSpace(qreal value)
{
    if (value == m_availableTopSpace)
        return;
    m_availableTopSpace = value;
    Q_EMIT availableTopSpaceChanged();
    updateUIViewController();
    m_updatedSinceRedraw = m_controller != nullptr;
}

void MapViewRepresentable::setShowMapboxLogoAndAttribition(bool show)
{
    if (show == m_showMapboxLogoAndAttribition)
        return;
    m_showMapboxLogoAndAttribition = show;
    Q_EMIT showMapboxLogoAndAttribitionChanged();
    updateUIViewController();
    m_updatedSinceRedraw = m_controller != nullptr;
}

void MapViewRepresentable::setAccessibilityElementsHidden(bool hidden)
{
    if (hidden == m_accessibilityElementsHidden)
        return;
    m_accessibilityElementsHidden = hidden;
    Q_EMIT accessibilityElementsHiddenChanged();
    updateUIViewController();
    m_updatedSinceRedraw = m_controller != nullptr;
}

void MapViewRepresentable::setDarkAppearance(bool dark)
{
    if (dark == m_darkAppearance)
        return;
    m_darkAppearance = dark;
    Q_EMIT darkAppearanceChanged();
    // A change of appearance reaches the controller as such, not as an update.
    if (m_controller)
        m_controller->setDarkAppearance(dark);
}

void MapViewRepresentable::componentComplete()
{
    if (!m_mapItem || hasSize(*m_mapItem)) {
        makeUIViewController();
        return;
    }
    // A map without a size would open its camera with insets for a zero-height view (and the screen's
    // layout would hand over a space measured from nothing), leaving the camera's centre off the top
    // of the screen. Wait for the first layout, and for the bindings that follow it to settle.
    m_waitForSize = connect(m_mapItem, &QQuickItem::heightChanged, this, [this] {
        if (!m_mapItem || !hasSize(*m_mapItem))
            return;
        disconnect(m_waitForSize);
        const QPointer<MapViewRepresentable> self(this);
        rx::Scheduler::main().post([self] {
            if (self)
                self->makeUIViewController();
        });
    });
    m_waitForWidth = connect(m_mapItem, &QQuickItem::widthChanged, m_mapItem, &QQuickItem::heightChanged);
}

bool MapViewRepresentable::hasSize(const mapkit::MapItem& item)
{
    return item.width() > 0 && item.height() > 0;
}

void MapViewRepresentable::makeUIViewController()
{
    if (m_controller)
        return;
    disconnect(m_waitForWidth);
    if (!m_mapItem) {
        platform::Console::print("MapViewRepresentable: no map item");
        return;
    }
    auto* controller = new MapViewController(this);
    controller->setObjectName(QStringLiteral("map-view-controller"));
    controller->setMapItem(m_mapItem);
    controller->setDarkAppearance(m_darkAppearance);
    if (m_services) {
        controller->setLocationManager(&m_services->locationManager());
        controller->setNotifications(&m_services->notifications());
    }
    controller->setStore(m_store);
    controller->setSubjects(m_subjects);
    controller->setAvailableTopSpace(m_availableTopSpace);
    m_controller = controller;
    Q_EMIT controllerChanged();
    // The standard components, the start-up and the logo, as when the controller completes itself.
    controller->componentComplete();
    updateUIViewController();
}

void MapViewRepresentable::redraw()
{
    if (std::exchange(m_updatedSinceRedraw, false))
        return;
    updateUIViewController();
}

void MapViewRepresentable::updateUIViewController()
{
    if (!m_controller)
        return;
    m_controller->setAvailableTopSpace(m_availableTopSpace);
    m_controller->setShowMapboxLogoAndAttribition(m_showMapboxLogoAndAttribition);
    m_controller->adjustMapboxLogoPos();
    if (!m_accessibilityElementsHidden)
        platform::Console::print("WARNING: Overriding mapView.accessibilityElementsHidden to true");
    // The map's markers are not reachable one by one; its accessibility elements stay hidden.
    if (!m_mapAccessibilityElementsHidden) {
        m_mapAccessibilityElementsHidden = true;
        Q_EMIT mapAccessibilityElementsHiddenChanged();
    }
}

} // namespace map
