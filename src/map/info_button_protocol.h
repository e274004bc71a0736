#pragma once

#include <QString>

namespace kit {
class ModalPresenter;
}

namespace map {

// What the legend button of the map controls calls: presents the legend of one map filter on modals.
class InfoButtonProtocol {
public:
    virtual ~InfoButtonProtocol();
    virtual void presentModal(kit::ModalPresenter& modals) = 0;

protected:
    // Sends the legend (a component of Lumra.Map, made without properties) as a modal over the current
    // screen with a cross-dissolve; the legend closes itself.
    static void presentLegend(kit::ModalPresenter& modals, const QString& componentName);
};

} // namespace map
