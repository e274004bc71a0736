/*
 * Asks Qt's event loop to return exitCode; the caller continues first.
 */
#include "shell/application.h"

#include <QCoreApplication>

namespace shell {

void QtApplication::terminate(int exitCode)
{
    QCoreApplication::exit(exitCode);
}

} // namespace shell
