#pragma once

#include "kit/ui/modal.h"
#include "rx/passthrough_subject.h"

namespace kit {

// App-wide requests to present a modal screen or to close the one on screen. The root controller is
// the only receiver; a send reaches only the receivers subscribed at that moment.
class ModalPresenter {
public:
    ModalPresenter() = delete;

    static rx::PassthroughSubject<Modal>& presentModalPublisher();
    static rx::PassthroughSubject<rx::Unit>& dismissModalPublisher();
};

} // namespace kit
