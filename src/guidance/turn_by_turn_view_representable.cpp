/*
 * Gathers the inputs of the guidance map and makes its controller when the last of them has
 * arrived. The setters for services, map item, store and view state, like componentComplete, end
 * in makeUIViewControllerIfReady, so QML may set them in any order. The appearance goes straight
 * to a controller that already exists. From then on, a change of the reroute flag leads to the
 * update hook.
 */
#include "guidance/turn_by_turn_view_representable.h"

#include "kit/fatal_error.h"
#include "rx/scheduler.h"

namespace guidance {

LumraTbTViewRepresentable::LumraTbTViewRepresentable(QObject* parent)
    : QObject(parent)
{
}

LumraTbTViewRepresentable::~LumraTbTViewRepresentable()
{
    // The subscriptions end first, so no reroute change can reach the controller while it is being
    // destroyed.
    m_cancellables.cancelAll();
    // The controller stops its own location client as it goes.
    m_controller.reset();
}

void LumraTbTViewRepresentable::setServices(TurnByTurnMapServices* services)
{
    if (services == m_services)
        return;
    m_services = services;
    Q_EMIT inputsChanged();
    makeUIViewControllerIfReady();
}

void LumraTbTViewRepresentable::setMapItem(mapkit::MapItem* item)
{
    if (item == m_mapItem)
        return;
    m_mapItem = item;
    Q_EMIT inputsChanged();
    makeUIViewControllerIfReady();
}

void LumraTbTViewRepresentable::setStore(TurnByTurnNavigationStore* store)
{
    if (store == m_store)
        return;
    m_store = store;
    Q_EMIT inputsChanged();
    makeUIViewControllerIfReady();
}

void LumraTbTViewRepresentable::setViewState(TurnByTurnNavigationViewState* state)
{
    if (state == m_viewState)
        return;
    m_viewState = state;
    Q_EMIT inputsChanged();
    makeUIViewControllerIfReady();
}

void LumraTbTViewRepresentable::setDarkAppearance(bool dark)
{
    if (dark == m_darkAppearance)
        return;
    m_darkAppearance = dark;
    Q_EMIT darkAppearanceChanged();
    if (m_controller)
        m_controller->setAppearance(dark ? kit::Appearance::dark : kit::Appearance::light);
}

void LumraTbTViewRepresentable::componentComplete()
{
    m_complete = true;
    makeUIViewControllerIfReady();
}

void LumraTbTViewRepresentable::makeUIViewControllerIfReady()
{
    // The first test keeps a second controller from being made; the others wait for inputs still
    // to come.
    if (m_controller || !m_complete || !m_mapItem || !m_store || !m_viewState)
        return;
    // Tested after the other inputs, so missing services are fatal only once a controller is
    // really due.
    if (!m_services)
        kit::fatalError(
            QStringLiteral("guidance::LumraTbTViewRepresentable was handed no guidance map services"));
    auto services = m_services->make();
    // The inset travels with the services, so it has to be set before the controller is made.
    services.topSafeAreaInset = m_topSafeAreaInset;
    m_controller = std::make_unique<LumraTbTNavigationController>(std::move(services));
    m_controller->setAppearance(m_darkAppearance ? kit::Appearance::dark : kit::Appearance::light);
    m_controller->setStore(m_store);
    m_controller->setShowArrivedView(m_viewState->showArrivedView());
    m_controller->setMapView(&m_mapItem->engine());
    m_controller->viewDidLoad();

    // A change of the store redraws the wrapper; the reroute flag is the change the hook acts on.
    const QPointer<LumraTbTViewRepresentable> self(this);
    m_store->isReroutePublisher()
        .receiveOn(rx::Scheduler::main())
        .sink([self](bool) {
            // The delivery is handed to the main scheduler and may find the bridge gone, hence the
            // weak pointer.
            if (self)
                self->updateUIViewController();
        })
        .storeIn(m_cancellables);
}

void LumraTbTViewRepresentable::updateUIViewController()
{
    // QML can call this too, also before there is a controller or after the store has gone; it
    // then does nothing.
    if (!m_controller || !m_store || !m_viewState)
        return;
    m_controller->updateFromWrapper(m_store, m_viewState->showArrivedView());
}

} // namespace guidance
