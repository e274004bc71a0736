#pragma once

#include "rx/current_value_subject.h"
#include "shell/view_state_requires_full_screen.h"

#include <QObject>

namespace shell {

// The map screen's card flags, in the form the root and the tab bar need while the map screen is
// empty: whether a full-screen card is up (none is).
class CardPresentationViewState : public QObject, public ViewStateRequiresFullScreen {
    Q_OBJECT

public:
    explicit CardPresentationViewState(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // The present value at once, then every change.
    rx::CurrentValueSubject<bool>& requiresFullScreenPublisher() { return m_requiresFullScreen; }
    rx::CurrentValueSubject<bool>& requiresFullScreenSubject() override { return m_requiresFullScreen; }

private:
    rx::CurrentValueSubject<bool> m_requiresFullScreen{false};
};

} // namespace shell
