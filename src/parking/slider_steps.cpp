#include "parking/slider_steps.h"

#include <algorithm>
#include <cmath>

namespace parking {

SliderSteps::SliderSteps(QObject* parent)
    : QObject(parent)
{
}

double SliderSteps::percentage(double value, double lower, double upper)
{
    if (!(upper > lower))
        return 0;
    return std::clamp(1 - (upper - value) / (upper - lower), 0.0, 1.0);
}

double SliderSteps::stepped(double raw, double step)
{
    if (!(step > 0))
        return raw;
    // Decimal steps are not exact in binary (0.95 / 0.1 is just under 9.5), so a hair's breadth counts
    // as the half.
    const double n = std::abs(raw / step) + 1e-9;
    return std::copysign(std::round(n) * step, raw);
}

double SliderSteps::clampedOffset(double offset, double run)
{
    return std::clamp(offset, 0.0, std::max(0.0, run));
}

double SliderSteps::valueAt(double offset, double run, double lower, double upper, double step)
{
    const double raw = run > 0 ? lower + (upper - lower) * (clampedOffset(offset, run) / run) : lower;
    return std::clamp(stepped(raw, step), std::min(lower, upper), std::max(lower, upper));
}

} // namespace parking
