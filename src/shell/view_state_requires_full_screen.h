#pragma once

#include "rx/current_value_subject.h"

namespace shell {

// A view state that tells whether a full-screen card is up.
class ViewStateRequiresFullScreen {
public:
    virtual ~ViewStateRequiresFullScreen() = default;
    virtual rx::CurrentValueSubject<bool>& requiresFullScreenSubject() = 0;
};

} // namespace shell
