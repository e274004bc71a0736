#pragma once

#include "guidance/turn_by_turn_navigation_controller.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace guidance {

// What each guidance map's controller is made with: the app's position stream and launch configuration,
// the window's activity and the location-access alert. The composition root makes it; the guidance slot
// hands it down to the guidance screen's map.
class TurnByTurnMapServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root and handed down")

public:
    using Maker = std::function<LumraTbTNavigationController::Services()>;

    explicit TurnByTurnMapServices(Maker maker, QObject* parent = nullptr);

    // A fresh set for one controller.
    LumraTbTNavigationController::Services make() const { return m_maker(); }

private:
    Maker m_maker;
};

} // namespace guidance
