#pragma once

#include "kit/ui/modal.h"
#include "rx/passthrough_subject.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kit {

// App-wide requests to present a modal screen or to close the one on screen. The composition root makes
// one and hands it to the senders and to the root controller, the only receiver; a send reaches only
// the receivers subscribed at that moment. A QObject only so that views made in QML can be handed it.
class ModalPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the modal requests")

public:
    explicit ModalPresenter(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    rx::PassthroughSubject<Modal>& presentModalPublisher() { return m_present; }
    rx::PassthroughSubject<rx::Unit>& dismissModalPublisher() { return m_dismiss; }

private:
    rx::PassthroughSubject<Modal> m_present;
    rx::PassthroughSubject<rx::Unit> m_dismiss;
};

} // namespace kit
