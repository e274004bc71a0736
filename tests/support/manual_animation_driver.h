#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

namespace testsupport {

// Animation time that moves only when the test says so. The view tests' harness owns one for the
// process (QmlHarness::advanceAnimations and settleAnimations).
class ManualAnimationDriver final : public QAnimationDriver {
public:
    void advanceBy(int ms)
    {
        // Animations that were just started join the timer through two posted calls.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        m_elapsed += ms;
        advance();
        // And those that ended leave it the same way, so that isRunning() tells whether any is left.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }
    // Time since animations last started to run, as Qt's own driver counts it: Qt adds it to where
    // they stopped, so a count kept across a stop would move the next animation on by all of it.
    qint64 elapsed() const override { return m_elapsed; }

    // Takes over from the driver of a window's render loop, which installs its own when it first shows.
    void takeOver()
    {
        release();
        install();
        m_installed = true;
    }
    void release()
    {
        if (m_installed)
            uninstall();
        m_installed = false;
    }
    bool installed() const { return m_installed; }

protected:
    void start() override
    {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    qint64 m_elapsed = 0;
    bool m_installed = false;
};

} // namespace testsupport
