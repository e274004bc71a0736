/*
 * Points the shell at the QML document for the empty main screen.
 */
#include "app/empty_main_screen.h"

namespace app {

QUrl EmptyMainScreen::view() const
{
    return QUrl(QStringLiteral("qrc:/Lumra/App/qml/EmptyMainScreen.qml"));
}

} // namespace app
