#include "kit/ui/screen_state_reporter.h"

namespace kit {

namespace {

class DroppingReporter final : public ScreenStateReporter {
public:
    void trackState(const QString&, const StateData&) override {}
};

ScreenStateReporter* g_installed = nullptr;

} // namespace

ScreenStateReporter& ScreenStateReporter::shared()
{
    if (g_installed)
        return *g_installed;
    static DroppingReporter dropping;
    return dropping;
}

void ScreenStateReporter::setShared(ScreenStateReporter* reporter)
{
    g_installed = reporter;
}

} // namespace kit
