#include "platform/event_loop_scheduler.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    platform::EventLoopScheduler mainLoop;
    rx::ScopedMainScheduler installMainLoop(mainLoop);

    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Lumra/App/qml/Main.qml")));
    return app.exec();
}
