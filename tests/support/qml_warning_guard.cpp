/*
 * Listens to Qt's process-wide message handler and copies each QML warning to every guard alive at
 * that moment. The first guard installs the handler and the last one to go takes it out again,
 * while messages pass on to the handler that was there before. One mutex covers the list of guards
 * and their messages, since Qt may call a handler from any thread. A guard that still holds
 * messages when it is destroyed fails the test.
 */
#include "support/qml_warning_guard.h"

#include <QList>
#include <QMutex>
#include <QRegularExpression>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Qt's own noise that says nothing about our views; each with why it is let through.
struct Allowed {
    // A regular expression searched for anywhere in the message, so an entry needs its own ^ to
    // bind to the start.
    const char* pattern;
    const char* reason;
};
const Allowed allowList[] = {
    {"^Populating font family aliases took",
     "the offscreen platform times its first font lookup; no QML involved"},
};

bool isAllowed(const QString& message)
{
    for (const Allowed& allowed : allowList) {
        if (QRegularExpression(QString::fromLatin1(allowed.pattern)).match(message).hasMatch())
            return true;
    }
    return false;
}

} // namespace

struct QmlWarningSink {
    static QMutex mutex;
    static QList<QmlWarningGuard*> guards;
    static QtMessageHandler previous;

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (QmlWarningGuard::isQmlWarning(int(type), context.category, context.file, message)) {
            QMutexLocker lock(&mutex);
            // Nested guards each get a copy, so clearing the inner one leaves the warning in the
            // outer one.
            for (QmlWarningGuard* guard : std::as_const(guards))
                guard->m_messages.append(message);
        }
        if (previous)
            previous(type, context, message);
    }
};

QMutex QmlWarningSink::mutex;
QList<QmlWarningGuard*> QmlWarningSink::guards;
QtMessageHandler QmlWarningSink::previous = nullptr;

bool QmlWarningGuard::isQmlWarning(int type, const char* category, const char* file, const QString& message)
{
    // Only debug and info messages are let go by type; warnings, critical and fatal messages go on
    // to the checks below.
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    // The message context may carry null pointers, as Qt can leave out the source position; they
    // are read as empty text.
    const QLatin1StringView cat(category ? category : "");
    const QLatin1StringView where(file ? file : "");
    // Recognises a QML message by its wording when category and file do not tell, for example
    // "Main.qml:12: TypeError".
    static const QRegularExpression fromQml(QStringLiteral("(\\.qml:\\d+|^<Unknown File>:|^QQml|^QML )"));
    // "js" is the web engine's console of the page it shows: the page's own affair, not a view's.
    if (cat == QLatin1StringView("js"))
        return false;
    const bool qml = cat == QLatin1StringView("qml") || cat.startsWith(QLatin1StringView("qt.qml")) ||
                     where.endsWith(QLatin1StringView(".qml")) || fromQml.match(message).hasMatch();
    return qml && !isAllowed(message);
}

QmlWarningGuard::QmlWarningGuard()
{
    QMutexLocker lock(&QmlWarningSink::mutex);
    if (QmlWarningSink::guards.isEmpty())
        QmlWarningSink::previous = qInstallMessageHandler(&QmlWarningSink::handle);
    QmlWarningSink::guards.append(this);
}

QmlWarningGuard::~QmlWarningGuard()
{
    {
        QMutexLocker lock(&QmlWarningSink::mutex);
        QmlWarningSink::guards.removeOne(this);
        // Another handler installed meanwhile (a frame counter, say) chains to ours: leave it in place.
        if (QmlWarningSink::guards.isEmpty()) {
            // Installing a handler returns the one it replaces, which is how the current one is
            // learnt here; if it is not ours, it is put back.
            const QtMessageHandler current = qInstallMessageHandler(QmlWarningSink::previous);
            if (current != &QmlWarningSink::handle)
                qInstallMessageHandler(current);
        }
    }
    // The guard has left the list by now, so no thread can add to its messages and they are read
    // without the lock. ADD_FAILURE records the failure without returning, which a destructor
    // needs.
    if (!m_messages.isEmpty())
        ADD_FAILURE() << "QML reported " << m_messages.size() << " warning(s):\n  "
                      << m_messages.join(QStringLiteral("\n  ")).toStdString();
}

QStringList QmlWarningGuard::messages() const
{
    QMutexLocker lock(&QmlWarningSink::mutex);
    return m_messages;
}

void QmlWarningGuard::clear()
{
    QMutexLocker lock(&QmlWarningSink::mutex);
    m_messages.clear();
}

} // namespace testsupport
