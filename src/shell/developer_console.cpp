/*
 * Passes each line from QML straight to the platform console, keeping no state.
 */
#include "shell/developer_console.h"

#include "platform/console.h"

namespace shell {

DeveloperConsole::DeveloperConsole(QObject* parent)
    : QObject(parent)
{
}

void DeveloperConsole::print(const QString& line)
{
    platform::Console::print(line);
}

} // namespace shell
