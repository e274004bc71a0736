#pragma once

namespace cards {

// The state of the guidance screen as the card store holds it, made with each guidance; the guidance
// subsystem's view state implements it.
class GuidanceViewState {
public:
    virtual ~GuidanceViewState() = default;
};

} // namespace cards
