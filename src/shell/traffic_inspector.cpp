/*
 * Remembers the started flag and the host list for reading back and prints each call, without
 * filtering any traffic itself.
 */
#include "shell/traffic_inspector.h"

#include "platform/console.h"

namespace shell {

void ConsoleTrafficInspector::start()
{
    m_started = true;
    platform::Console::print("TrafficInspector: started");
}

void ConsoleTrafficInspector::setIgnoredHosts(const QStringList& hosts)
{
    // Replaces the earlier list instead of adding to it.
    m_ignoredHosts = hosts;
    platform::Console::print(QStringLiteral("TrafficInspector: ignoring"), hosts.join(QStringLiteral(", ")));
}

} // namespace shell
