#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

namespace testsupport {

// Animation time that moves only when the test says so.
class ManualAnimationDriver final : public QAnimationDriver {
public:
    void advanceBy(int ms)
    {
        // Animations that were just started join the timer through two posted calls.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        m_elapsed += ms;
        advance();
    }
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

private:
    qint64 m_elapsed = 0;
    bool m_installed = false;
};

} // namespace testsupport
