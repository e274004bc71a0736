#pragma once

#include <memory>

namespace model {

// The identity of one decoded instruction: made once when it is read and shared by all its copies, so
// that two instructions at the same point are still told apart.
struct StepToken {
    static std::shared_ptr<const StepToken> make() { return std::make_shared<const StepToken>(); }
};

} // namespace model
