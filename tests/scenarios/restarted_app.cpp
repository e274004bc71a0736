#include "restarted_app.h"

#include <QCoreApplication>
#include <QProcess>

namespace scenarios {

bool RestartedApp::run(const QString& test, const QUrl& apiBase, const QUrl& identityBase, QString* output)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable),
                       apiBase.toString() + QLatin1Char(' ') + identityBase.toString());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    const bool finished = child.waitForStarted(10000) && child.waitForFinished(110000);
    if (!finished)
        child.kill();
    child.waitForFinished(5000);
    if (output)
        *output = QString::fromLocal8Bit(child.readAll());
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

std::optional<std::pair<QUrl, QUrl>> RestartedApp::endpoints()
{
    const QStringList parts = qEnvironmentVariable(variable).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    return std::pair{QUrl(parts.at(0)), QUrl(parts.at(1))};
}

} // namespace scenarios
