/*
 * Puts a line-collecting sink in place and reinstates the displaced one on destruction, so nested
 * captures must end innermost first.
 */
#include "platform/console_capture.h"

namespace platform {

ConsoleCapture::ConsoleCapture()
    : m_previous(Console::setSink([this](const QString& line) { m_lines.append(line); }))
{
}

ConsoleCapture::~ConsoleCapture()
{
    Console::setSink(std::move(m_previous));
}

} // namespace platform
