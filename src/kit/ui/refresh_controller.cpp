/*
 * Steps a refresh through waiting, primed and loading. Each report of positions is reduced to one
 * offset and posted to the main loop, where handle() makes at most one step. The step into loading
 * hands out a completion, whose callable posts finish() to go back to waiting.
 */
#include "kit/ui/refresh_controller.h"

#include "kit/ui/device_facilities.h"
#include "platform/haptic_feedback.h"
#include "rx/scheduler.h"

#include <algorithm>

namespace kit {

double Position::offset(const QList<Position>& positions)
{
    auto first = [&](PositionType type) {
        const auto it = std::find_if(positions.begin(), positions.end(),
                                     [type](const Position& p) { return p.type == type; });
        return it == positions.end() ? 0.0 : it->y;
    };
    // With moving at 100 and fixed at 20 the pull is 80; later positions of the same type are
    // ignored.
    return first(PositionType::moving) - first(PositionType::fixed);
}

RefreshCompletion::RefreshCompletion(RefreshController* controller)
    : QObject(controller)
    , m_target(std::make_shared<Target>())
{
    m_target->controller = controller;
}

void RefreshCompletion::complete()
{
    callable()();
}

std::function<void()> RefreshCompletion::callable()
{
    // Captures the shared target, not the completion, so the callable still works after the
    // completion is deleted.
    return [target = m_target] {
        // exchange() returns the old value, so of several threads calling at once just one posts.
        if (target->done.exchange(true))
            return;
        // Whatever thread ends the refresh, the state changes on the main loop.
        rx::Scheduler::main().post([target] {
            if (target->controller)
                target->controller->finish();
        });
    };
}

RefreshController::RefreshController(QObject* parent)
    : QObject(parent)
{
}

void RefreshController::setFacilities(DeviceFacilities* facilities)
{
    if (m_facilities == facilities)
        return;
    m_facilities = facilities;
    Q_EMIT facilitiesChanged();
}

void RefreshController::positionsChanged(double movingY, double fixedY)
{
    positionsChanged({{Position::PositionType::moving, movingY}, {Position::PositionType::fixed, fixedY}});
}

void RefreshController::positionsChanged(const QList<Position>& positions)
{
    if (state() == RefreshState::loading)
        return;
    // The controller may be destroyed before the posted call runs.
    QPointer<RefreshController> self = this;
    const double offset = Position::offset(positions);
    rx::Scheduler::main().post([self, offset] {
        if (self)
            self->handle(offset);
    });
}

void RefreshController::handle(double offset)
{
    // Both comparisons are strict: 70 arms, exactly 68 changes nothing, 67 then starts the
    // refresh. An offset posted before loading began matches neither branch if it arrives during
    // loading.
    if (offset > THRESHOLD && state() == RefreshState::waiting) {
        setState(RefreshState::primed);
        handedFacilities(m_facilities, "kit::RefreshController")
            .haptics()
            .notificationOccurred(platform::HapticFeedback::Notification::success);
        return;
    }
    if (offset < THRESHOLD && state() == RefreshState::primed) {
        setState(RefreshState::loading);
        if (m_completion)
            m_completion->deleteLater();
        m_completion = new RefreshCompletion(this);
        // The handler and the signal share one completion, so whichever ends first ends the
        // refresh. The pointer is checked again in between because the handler may delete the
        // completion.
        if (m_onRefresh)
            m_onRefresh(m_completion->callable());
        if (m_completion)
            Q_EMIT refresh(m_completion);
    }
}

void RefreshController::finish()
{
    if (state() == RefreshState::loading)
        setState(RefreshState::waiting);
}

} // namespace kit
