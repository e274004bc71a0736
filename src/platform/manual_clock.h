#pragma once

#include "platform/clock.h"

#include <chrono>

namespace platform {

// A clock for tests: time stands still until the test sets or advances it.
class ManualClock final : public Clock {
public:
    // Starts at 2023-05-01T00:00:00Z in UTC with the "en_AU" locale.
    ManualClock();
    ManualClock(const QDateTime& now, const QTimeZone& zone,
                const QLocale& locale = QLocale(QLocale::English, QLocale::Australia));

    QDateTime now() const override { return m_now.toTimeZone(m_zone); }
    QTimeZone timeZone() const override { return m_zone; }
    QLocale locale() const override { return m_locale; }

    void setNow(const QDateTime& now) { m_now = now.toUTC(); }
    void advance(std::chrono::milliseconds by) { m_now = m_now.addMSecs(by.count()); }
    void setTimeZone(const QTimeZone& zone) { m_zone = zone; }
    void setLocale(const QLocale& locale) { m_locale = locale; }

private:
    QDateTime m_now;
    QTimeZone m_zone;
    QLocale m_locale;
};

} // namespace platform
