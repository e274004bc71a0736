/*
 * Hands out the two request streams: one carries the Modal to present, the other a bare dismiss
 * signal.
 */
#include "kit/ui/modal_presenter.h"

namespace kit {

rx::PassthroughSubject<Modal>& ModalPresenter::presentModalPublisher()
{
    static rx::PassthroughSubject<Modal> subject;
    return subject;
}

rx::PassthroughSubject<rx::Unit>& ModalPresenter::dismissModalPublisher()
{
    static rx::PassthroughSubject<rx::Unit> subject;
    return subject;
}

} // namespace kit
