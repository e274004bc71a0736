#pragma once

#include "platform/clock.h"
#include "rx/virtual_scheduler.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace testsupport {

// The device's clock, moving with the virtual scheduler: a timer that fires at scheduler time t reads
// origin + t. The zone and locale are the device's.
class SchedulerClock final : public platform::Clock {
public:
    SchedulerClock(const rx::VirtualScheduler& scheduler, QDateTime origin, QTimeZone zone,
                   QLocale locale = QLocale(QLocale::English, QLocale::Australia))
        : m_scheduler(scheduler)
        , m_origin(std::move(origin))
        , m_zone(std::move(zone))
        , m_locale(std::move(locale))
    {
    }
    QDateTime now() const override { return m_origin.addMSecs(m_scheduler.now().count()).toTimeZone(m_zone); }
    QTimeZone timeZone() const override { return m_zone; }
    QLocale locale() const override { return m_locale; }

private:
    const rx::VirtualScheduler& m_scheduler;
    QDateTime m_origin;
    QTimeZone m_zone;
    QLocale m_locale;
};

} // namespace testsupport
