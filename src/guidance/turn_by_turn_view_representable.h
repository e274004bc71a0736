#pragma once

#include "guidance/turn_by_turn_map_services.h"
#include "guidance/turn_by_turn_navigation_controller.h"
#include "guidance/turn_by_turn_navigation_store.h"
#include "guidance/turn_by_turn_navigation_view_state.h"
#include "mapkit/map_item.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace guidance {

// The bridge between the guidance map's view and its controller. Once its inputs are set it makes the
// controller with the services it was handed, hands it the store (weakly), the arrival subject and the
// reroute counter, and loads the map; after every change of the store's reroute flag it runs the update hook,
// which takes over an adopted route. The controller goes with the bridge, and with it the guidance's own
// location client.
class LumraTbTViewRepresentable : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(mapkit::MapItem* mapItem READ mapItem WRITE setMapItem NOTIFY inputsChanged)
    Q_PROPERTY(guidance::TurnByTurnNavigationStore* store READ store WRITE setStore NOTIFY inputsChanged)
    Q_PROPERTY(guidance::TurnByTurnNavigationViewState* viewState READ viewState WRITE setViewState NOTIFY
                   inputsChanged)
    Q_PROPERTY(bool darkAppearance READ darkAppearance WRITE setDarkAppearance NOTIFY darkAppearanceChanged)
    Q_PROPERTY(qreal topSafeAreaInset MEMBER m_topSafeAreaInset NOTIFY inputsChanged)
    Q_PROPERTY(guidance::TurnByTurnMapServices* services READ services WRITE setServices NOTIFY inputsChanged
                   REQUIRED)

public:
    explicit LumraTbTViewRepresentable(QObject* parent = nullptr);
    ~LumraTbTViewRepresentable() override;

    mapkit::MapItem* mapItem() const { return m_mapItem; }
    void setMapItem(mapkit::MapItem* item);
    TurnByTurnNavigationStore* store() const { return m_store; }
    void setStore(TurnByTurnNavigationStore* store);
    TurnByTurnNavigationViewState* viewState() const { return m_viewState; }
    void setViewState(TurnByTurnNavigationViewState* state);
    bool darkAppearance() const { return m_darkAppearance; }
    void setDarkAppearance(bool dark);
    // What the controller is made with; a controller to make with none handed is a fatal error.
    TurnByTurnMapServices* services() const { return m_services; }
    void setServices(TurnByTurnMapServices* services);

    LumraTbTNavigationController* controller() const { return m_controller.get(); }
    // The update hook.
    Q_INVOKABLE void updateUIViewController();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void inputsChanged();
    void darkAppearanceChanged();

private:
    void makeUIViewControllerIfReady();

    QPointer<mapkit::MapItem> m_mapItem;
    QPointer<TurnByTurnNavigationStore> m_store;
    QPointer<TurnByTurnNavigationViewState> m_viewState;
    QPointer<TurnByTurnMapServices> m_services;
    bool m_darkAppearance = false;
    qreal m_topSafeAreaInset = 0;
    bool m_complete = false;
    std::unique_ptr<LumraTbTNavigationController> m_controller;
    rx::CancellableSet m_cancellables;
};

} // namespace guidance
