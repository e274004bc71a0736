/*
 * Builds the modal for a filter's legend and sends it through the presenter, so a subclass only
 * has to name its component.
 */
#include "map/info_button_protocol.h"

#include "kit/ui/modal_presenter.h"

#include <QUrl>

namespace map {

InfoButtonProtocol::~InfoButtonProtocol() = default;

void InfoButtonProtocol::presentLegend(kit::ModalPresenter& modals, const QString& componentName)
{
    kit::Modal modal;
    // componentName comes without its extension, which is added here.
    modal.view = QUrl(QStringLiteral("qrc:/Lumra/Map/%1.qml").arg(componentName));
    modal.presentationStyle = kit::Modal::PresentationStyle::overCurrentContext;
    modal.transitionStyle = kit::Modal::TransitionStyle::crossDissolve;
    modals.presentModalPublisher().send(modal);
}

} // namespace map
