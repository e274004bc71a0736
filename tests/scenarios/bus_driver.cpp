/*
 * Talks to a Python helper over its standard input and output, one line of compact JSON for each
 * request and each reply. The helper is started by the first request and again whenever it is no
 * longer running. While a reply is awaited a local event loop keeps turning, since the helper's
 * own questions to this process need this thread. Output is gathered in m_pending until a newline
 * completes a reply.
 */
#include "bus_driver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace scenarios {

BusDriver::BusDriver()
{
    m_driver.setProgram(QStringLiteral("/usr/bin/python3"));
    // The process id is passed along so that the script knows which application to work on.
    m_driver.setArguments({QStringLiteral(LUMRA_SCENARIO_SOURCE_DIR "/bus_driver.py"),
                           QString::number(QCoreApplication::applicationPid())});
}

BusDriver::~BusDriver()
{
    if (m_driver.state() == QProcess::NotRunning)
        return;
    // The end of its input is the helper's cue to leave; after two seconds it is killed. The last
    // wait keeps the QProcess from being destroyed while its process still runs.
    m_driver.closeWriteChannel();
    if (!m_driver.waitForFinished(2000)) {
        m_driver.kill();
        m_driver.waitForFinished();
    }
}

bool BusDriver::start(QString* error)
{
    if (m_driver.state() == QProcess::Running)
        return true;
    // Half a reply left by an earlier helper would otherwise be joined to the new one's first
    // line.
    m_pending.clear();
    m_driver.start();
    if (!m_driver.waitForStarted(10000)) {
        *error = QStringLiteral("the bus driver did not start: ") + m_driver.errorString();
        return false;
    }
    return true;
}

BusDriver::Answer BusDriver::ask(const QJsonObject& request, std::chrono::milliseconds timeout)
{
    Answer answer;
    if (!start(&answer.error))
        return answer;
    m_driver.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    // The driver's questions to the app are answered by this loop while it waits.
    QEventLoop loop;
    const auto quit = [&loop] { loop.quit(); };
    QObject::connect(&m_driver, &QProcess::readyReadStandardOutput, &loop, quit);
    QObject::connect(&m_driver, &QProcess::finished, &loop, quit);
    // Wakes the loop now and then to look at the time left.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, quit);
    // Without this tick a silent helper would never wake the loop, and the timeout would not be
    // noticed.
    tick.start(100);
    QElapsedTimer clock;
    clock.start();
    qsizetype end = -1;
    while ((end = m_pending.indexOf('\n')) < 0 && clock.elapsed() < timeout.count() &&
           m_driver.state() == QProcess::Running) {
        m_pending += m_driver.readAllStandardOutput();
        // Goes back to the loop's condition, which sets `end`; entering the event loop here would
        // wait although the reply is already complete.
        if (m_pending.contains('\n'))
            continue;
        loop.exec();
    }
    if (end < 0) {
        if (m_driver.state() != QProcess::Running) {
            answer.error = QStringLiteral("the bus driver ended: ") +
                           QString::fromUtf8(m_driver.readAllStandardError()).trimmed();
        } else {
            // A late answer would pass for the next request's.
            m_driver.kill();
            // The next request finds the process stopped and starts a new one with an empty
            // buffer.
            m_driver.waitForFinished();
            answer.error = QStringLiteral("the bus gave no answer within %1 s").arg(timeout.count() / 1000.0);
        }
        return answer;
    }
    const QByteArray line = m_pending.left(end);
    // Takes the newline too, and keeps whatever follows it for the next call.
    m_pending.remove(0, end + 1);
    const QJsonObject reply = QJsonDocument::fromJson(line).object();
    answer.ok = reply.value(QLatin1String("ok")).toBool();
    answer.node = reply.value(QLatin1String("node")).toObject();
    // Empty when the reply names no error, so an unsuccessful answer can still be told by `ok`
    // alone.
    answer.error = reply.value(QLatin1String("error")).toString();
    if (const QJsonArray near = reply.value(QLatin1String("near")).toArray(); !near.isEmpty()) {
        QStringList names;
        for (const QJsonValue& node : near)
            names.append(node.toString());
        answer.error += QStringLiteral("; it has: ") + names.join(QStringLiteral(", "));
    }
    return answer;
}

QJsonObject BusDriver::request(const QString& op, const QString& role, const QString& name, bool pattern)
{
    return {{QStringLiteral("op"), op},
            {QStringLiteral("role"), role},
            {QStringLiteral("name"), name},
            {QStringLiteral("pattern"), pattern}};
}

// A button named "Save" with the one state "focusable" reads: button "Save" (focusable). Empty
// parts are left out, but the brackets stay even without states.
QString BusDriver::describe(const QJsonObject& node)
{
    QString line = node.value(QLatin1String("role")).toString() + QStringLiteral(" \"") +
                   node.value(QLatin1String("name")).toString() + QLatin1Char('"');
    if (const QString description = node.value(QLatin1String("description")).toString();
        !description.isEmpty())
        line += QStringLiteral(", described \"") + description + QLatin1Char('"');
    if (const QString text = node.value(QLatin1String("text")).toString(); !text.isEmpty())
        line += QStringLiteral(", text \"") + text.left(80) + QLatin1Char('"');
    if (const QJsonObject value = node.value(QLatin1String("value")).toObject(); !value.isEmpty()) {
        // The value's text wins over its number; with no text, a current value of 0.5 is written
        // as 0.5.
        const QString text = value.value(QLatin1String("text")).toString();
        line += QStringLiteral(", value ") +
                (text.isEmpty() ? QString::number(value.value(QLatin1String("current")).toDouble())
                                : QLatin1Char('"') + text + QLatin1Char('"'));
    }
    QStringList states;
    for (const QJsonValue& state : node.value(QLatin1String("states")).toArray())
        states.append(state.toString());
    return line + QStringLiteral(" (") + states.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace scenarios
