#pragma once

#include "platform/console.h"

namespace platform {

// Collects console lines for a scope instead of writing them; restores the previous sink after.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const QStringList& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    QStringList m_lines;
    Console::Sink m_previous;
};

} // namespace platform
