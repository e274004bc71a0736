/*
 * Runs one named gtest of this same executable in a child process and decides whether it passed.
 * run() hands the two backend addresses over in an environment variable, which endpoints() reads
 * back in the child, and has gtest write a JSON report into a temporary folder. The result is true
 * only when the child ended normally with code 0 and passedAlone() finds nothing to object to in
 * that report.
 */
#include "restarted_app.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace scenarios {

bool RestartedApp::run(const QString& test, const QUrl& apiBase, const QUrl& identityBase, QString* output)
{
    QTemporaryDir reportFolder;
    const QString report = reportFolder.filePath(QStringLiteral("report.json"));
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable),
                       apiBase.toString() + QLatin1Char(' ') + identityBase.toString());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + test, QStringLiteral("--gtest_output=json:") + report});
    // The child has 10 s to start and 110 s to finish. Past either it is killed, and the wait
    // below lets it end before its output is read.
    const bool finished = child.waitForStarted(10000) && child.waitForFinished(110000);
    if (!finished)
        child.kill();
    child.waitForFinished(5000);
    // The child's verdict lines, shown in a failure, would pass for this process's own to ctest (a
    // skipped child reads as a skipped parent).
    QString said =
        QString::fromLocal8Bit(child.readAll()).replace(QStringLiteral("[  "), QStringLiteral("[ child "));
    const QString verdict = passedAlone(report, test);
    if (!verdict.isEmpty())
        said += QStringLiteral("\n[restarted app] ") + verdict;
    if (output)
        *output = said;
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
           verdict.isEmpty();
}

QString RestartedApp::passedAlone(const QString& report, const QString& test)
{
    // An exit code of 0 also follows a filter that matched nothing and a test that skipped itself.
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no report of the test's run");
    const QJsonObject run = QJsonDocument::fromJson(file.readAll()).object();
    QStringList ran;
    QString verdict;
    for (const QJsonValue& suite : run.value(u"testsuites").toArray()) {
        for (const QJsonValue& value : suite.toObject().value(u"testsuite").toArray()) {
            const QJsonObject one = value.toObject();
            // A skipped test still has the status RUN; its result, SKIPPED, is what gives the
            // verdict "was skipped" below.
            if (one.value(u"status").toString() != QLatin1String("RUN"))
                continue;
            const QString name =
                suite.toObject().value(u"name").toString() + u'.' + one.value(u"name").toString();
            ran.append(name);
            if (one.value(u"result").toString() != QLatin1String("COMPLETED"))
                verdict = name + QStringLiteral(" was ") + one.value(u"result").toString().toLower();
            else if (one.contains(u"failures"))
                verdict = name + QStringLiteral(" failed");
        }
    }
    // This comes before the verdict on single tests. The filter "RestartedAppChild.*" puts three
    // names in the list, which differs from the one name asked for, and a filter without a match
    // leaves it empty.
    if (ran != QStringList{test})
        return QStringLiteral("ran ") + (ran.isEmpty() ? QStringLiteral("no test") : ran.join(", ")) +
               QStringLiteral(" instead of ") + test + QStringLiteral(" alone");
    return verdict;
}

std::optional<std::pair<QUrl, QUrl>> RestartedApp::endpoints()
{
    // An unset variable reads as an empty string, which splits into no parts and so means no
    // restart.
    const QStringList parts = qEnvironmentVariable(variable).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    return std::pair{QUrl(parts.at(0)), QUrl(parts.at(1))};
}

} // namespace scenarios
