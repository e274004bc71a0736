#pragma once

#include <QString>

namespace shell {

// What the shell asks of the running application itself.
class Application {
public:
    virtual ~Application() = default;

    virtual void setIconBadgeNumber(int number) = 0;
    // While disabled, the screen does not dim or lock.
    virtual void setIdleTimerDisabled(bool disabled) = 0;
    // Ends the process with the status.
    virtual void terminate(int exitCode) = 0;
};

// The desktop application: it has no icon badge or idle timer, so both are only kept; terminating
// leaves the event loop with the status.
class QtApplication final : public Application {
public:
    void setIconBadgeNumber(int number) override { m_badge = number; }
    void setIdleTimerDisabled(bool disabled) override { m_idleTimerDisabled = disabled; }
    void terminate(int exitCode) override;

    int iconBadgeNumber() const { return m_badge; }
    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }

private:
    int m_badge = 0;
    bool m_idleTimerDisabled = false;
};

// Test double: keeps what it was asked.
class RecordingApplication final : public Application {
public:
    void setIconBadgeNumber(int number) override { iconBadgeNumber = number; }
    void setIdleTimerDisabled(bool disabled) override { idleTimerDisabled = disabled; }
    void terminate(int exitCode) override { this->exitCode = exitCode; }

    int iconBadgeNumber = -1;
    bool idleTimerDisabled = false;
    int exitCode = -1;
};

} // namespace shell
