#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// Fails the running test with every warning or error the QML engine reported while the guard lived: a
// view that throws a TypeError or a positioner that "will not function" still draws something, so the
// test's own assertions pass over it. Guards may nest; each sees what happened during its own life.
class QmlWarningGuard {
public:
    QmlWarningGuard();
    ~QmlWarningGuard();
    QmlWarningGuard(const QmlWarningGuard&) = delete;
    QmlWarningGuard& operator=(const QmlWarningGuard&) = delete;

    // What was caught so far, one line each.
    QStringList messages() const;
    // Drops what was caught, for a test that provokes a warning on purpose and has checked it.
    void clear();

    // Whether a message is one the guard catches (a QML warning not on the allow-list).
    static bool isQmlWarning(int type, const char* category, const char* file, const QString& message);

private:
    QStringList m_messages;
    friend struct QmlWarningSink;
};

} // namespace testsupport
