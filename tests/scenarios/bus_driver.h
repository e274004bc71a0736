#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <chrono>

namespace scenarios {

// A screen reader's user's hands on this process through the accessibility bus: bus_driver.py, started
// once, asked one request at a time (see its usage). The app answers the bus on its main thread, so each
// request turns this thread's event loop until the answer comes.
class BusDriver {
public:
    struct Answer {
        bool ok = false;
        // Why not, with the nodes the bus had instead.
        QString error;
        QJsonObject node;
    };

    BusDriver();
    virtual ~BusDriver();
    BusDriver(const BusDriver&) = delete;
    BusDriver& operator=(const BusDriver&) = delete;

    // A stand-in for the harness's own tests answers in its place.
    virtual Answer ask(const QJsonObject& request,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30));

    // A request for the showing node of that role (empty: any) and whole name; a name given as a
    // regular expression when `pattern`.
    static QJsonObject request(const QString& op, const QString& role, const QString& name,
                               bool pattern = false);
    // The node in one line: role, name, and what else it reads.
    static QString describe(const QJsonObject& node);

private:
    bool start(QString* error);

    QProcess m_driver;
    QByteArray m_pending;
};

} // namespace scenarios
