#include "shell/developer_console.h"

#include "platform/console.h"

#include <QQmlEngine>

namespace shell {

DeveloperConsole::DeveloperConsole(QObject* parent)
    : QObject(parent)
{
}

DeveloperConsole& DeveloperConsole::sharedInstance()
{
    static DeveloperConsole* console = [] {
        auto* c = new DeveloperConsole(nullptr);
        QQmlEngine::setObjectOwnership(c, QQmlEngine::CppOwnership);
        return c;
    }();
    return *console;
}

DeveloperConsole* DeveloperConsole::create(QQmlEngine*, QJSEngine*)
{
    return &sharedInstance();
}

void DeveloperConsole::print(const QString& line)
{
    platform::Console::print(line);
}

} // namespace shell
