// A secret service on the session bus that takes every call and never answers, as a desktop keyring
// that is locked behind a prompt nobody sees, or hung, does. Prints "ready" once it holds the name, and
// on its error stream each call it takes and each it answers.
//
// With --answer-after-ms N it answers each call N ms after it came, as a keyring that holds nothing
// and stores nothing would: no properties, a plain session, no item found by a search, and every
// other call (finding where to store, storing) refused. A slow keyring that the app must not wait on.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QList>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

QDBusMessage emptyKeyringAnswer(const QDBusMessage& call)
{
    const QString member = call.member();
    if (call.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
        member == QLatin1String("GetAll"))
        return call.createReply(QVariant::fromValue(QVariantMap()));
    // A session without encryption, the one every service offers; the caller asks for that after the
    // encrypted kind is refused.
    if (member == QLatin1String("OpenSession")) {
        if (call.arguments().value(0).toString() != QLatin1String("plain"))
            return call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                         QStringLiteral("only plain sessions"));
        return call.createReply({QVariant::fromValue(QDBusVariant(QString())),
                                 QVariant::fromValue(QDBusObjectPath("/org/freedesktop/secrets/session/1"))});
    }
    if (member == QLatin1String("SearchItems")) {
        // Unlocked and locked items: none of either.
        return call.createReply(
            {QVariant::fromValue(QList<QDBusObjectPath>()), QVariant::fromValue(QList<QDBusObjectPath>())});
    }
    return call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                 QStringLiteral("this keyring stores nothing"));
}

class Silent final : public QDBusVirtualObject {
public:
    explicit Silent(std::optional<int> answerAfterMs)
        : m_answerAfterMs(answerAfterMs)
    {
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        message.setDelayedReply(true);
        std::fprintf(stderr, "took %s.%s\n", qPrintable(message.interface()), qPrintable(message.member()));
        if (!m_answerAfterMs) {
            // Taken, and kept unanswered: the caller waits.
            m_held.append(message);
            return true;
        }
        QTimer::singleShot(*m_answerAfterMs, [message, connection]() mutable {
            if (!message.isReplyRequired())
                return;
            const QDBusMessage answer = emptyKeyringAnswer(message);
            connection.send(answer);
            std::fprintf(stderr, "answered %s.%s%s\n", qPrintable(message.interface()),
                         qPrintable(message.member()),
                         answer.type() == QDBusMessage::ErrorMessage ? " (refused)" : "");
        });
        return true;
    }

private:
    std::optional<int> m_answerAfterMs;
    QList<QDBusMessage> m_held;
};

std::optional<int> answerAfter(int argc, char** argv, bool& bad)
{
    bad = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--answer-after-ms") == 0 && i + 1 < argc) {
            bool ok = false;
            const int ms = QByteArray(argv[i + 1]).toInt(&ok);
            if (ok && ms >= 0)
                return ms;
        }
        bad = true;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool bad = false;
    const std::optional<int> answerAfterMs = answerAfter(argc, argv, bad);
    if (bad) {
        std::fprintf(stderr, "usage: %s [--answer-after-ms N]\n", argv[0]);
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    Silent silent(answerAfterMs);
    if (!bus.registerVirtualObject(QStringLiteral("/"), &silent, QDBusConnection::SubPath) ||
        !bus.registerService(QStringLiteral("org.freedesktop.secrets"))) {
        std::fprintf(stderr, "could not take the secret service's name\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
