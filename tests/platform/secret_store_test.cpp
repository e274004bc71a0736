#include "platform/file_secret_store.h"
#include "platform/keychain_secret_store.h"
#include "platform/memory_secret_store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::FileSecretStore;
using platform::SecretStore;

namespace {

// Counts the saves the shared part asks for.
class CountingSecretStore final : public SecretStore {
public:
    QString location() const override { return QStringLiteral("counting"); }
    QList<Secrets> saves;

protected:
    void save(const Secrets& secrets, Saved saved) override
    {
        saves.append(secrets);
        if (saved)
            saved(QString());
    }
};

// A keyring double: answers each save at once or on a later turn of the loop, or never, keeping the
// set or failing as a keyring that cannot store does.
class ScriptedKeyring final : public SecretStore {
public:
    enum class Answer { KeepsAtOnce, KeepsLater, FailsAtOnce, FailsLater, Never };

    explicit ScriptedKeyring(Answer answer, Secrets secrets = {})
        : SecretStore(std::move(secrets))
        , m_answer(answer)
    {
    }
    QString location() const override { return QStringLiteral("scripted keyring"); }
    QList<Secrets> saves;

protected:
    void save(const Secrets& secrets, Saved saved) override
    {
        saves.append(secrets);
        const bool keeps = m_answer == Answer::KeepsAtOnce || m_answer == Answer::KeepsLater;
        const QString failure =
            keeps ? QString()
                  : QStringLiteral("Object does not exist at path /org/freedesktop/secrets/collection/login");
        if (m_answer == Answer::Never || !saved)
            return;
        if (m_answer == Answer::KeepsAtOnce || m_answer == Answer::FailsAtOnce)
            saved(failure);
        else
            QTimer::singleShot(0, [saved, failure] { saved(failure); });
    }

private:
    Answer m_answer;
};

unsigned modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

// Restores an environment variable (or its absence) when the scope ends.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_previous(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_previous;
};

TEST(SecretStore, ReadsFromMemoryAndSavesTheWholeSetOnlyOnAChange)
{
    CountingSecretStore store;
    EXPECT_EQ(store.secret(u"refresh"_qs), std::nullopt);
    store.setSecret(u"refresh"_qs, u"r1"_qs);
    store.setSecret(u"refresh"_qs, u"r1"_qs);
    store.setSecret(u"id"_qs, u"i1"_qs);
    store.removeSecret(u"absent"_qs);
    store.setSecret(u"refresh"_qs, QString());
    store.removeSecret(u"refresh"_qs);
    EXPECT_EQ(store.secret(u"id"_qs), u"i1"_qs);
    EXPECT_EQ(store.secret(u"refresh"_qs), std::nullopt);
    const QList<SecretStore::Secrets> expected = {
        {{u"refresh"_qs, u"r1"_qs}},
        {{u"refresh"_qs, u"r1"_qs}, {u"id"_qs, u"i1"_qs}},
        {{u"refresh"_qs, QString()}, {u"id"_qs, u"i1"_qs}},
        {{u"id"_qs, u"i1"_qs}},
    };
    EXPECT_EQ(store.saves, expected);
}

TEST(SecretStore, ACallerThatAsksIsToldWhetherItsChangeWasKept)
{
    std::vector<bool> told;
    CountingSecretStore store;
    store.setSecret(u"refresh"_qs, u"r1"_qs, [&told](bool kept) { told.push_back(kept); });
    // Asking again saves again, though the value is the same: the first save may have failed.
    store.setSecret(u"refresh"_qs, u"r1"_qs, [&told](bool kept) { told.push_back(kept); });
    EXPECT_EQ(store.saves.size(), 2);

    ScriptedKeyring failing(ScriptedKeyring::Answer::FailsAtOnce);
    failing.setSecret(u"refresh"_qs, u"r1"_qs, [&told](bool kept) { told.push_back(kept); });
    EXPECT_EQ(told, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(failing.secret(u"refresh"_qs), u"r1"_qs) << "still there for this run";
}

TEST(SecretStore, AKeyringIsChosenOnlyOnceItKeepsATestWriteAndTakesInASecretFileLeftBeforeIt)
{
    using namespace std::chrono_literals;
    using Answer = ScriptedKeyring::Answer;
    struct Case {
        const char* what;
        Answer answer;
        bool chosen;
    };
    const std::vector<Case> cases = {
        {"keeps at once", Answer::KeepsAtOnce, true}, {"keeps on a later turn", Answer::KeepsLater, true},
        {"cannot store", Answer::FailsAtOnce, false}, {"cannot store, later", Answer::FailsLater, false},
        {"never answers", Answer::Never, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(u"Secrets.json"_qs);
        // A run without a keyring kept a newer token in the file.
        FileSecretStore(path).setSecret(u"refresh"_qs, u"from-file"_qs);
        auto keyring = std::make_unique<ScriptedKeyring>(
            c.answer, SecretStore::Secrets{{u"refresh"_qs, u"from-keyring"_qs}, {u"id"_qs, u"i1"_qs}});
        ScriptedKeyring* const raw = keyring.get();
        QString why;
        const auto store =
            SecretStore::choose(std::move(keyring), path, c.answer == Answer::Never ? 0ms : 5s, &why);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->secret(u"refresh"_qs), u"from-file"_qs);
        EXPECT_EQ(store->secret(u"id"_qs), u"i1"_qs) << "nothing the keyring could read is lost";
        if (c.chosen) {
            EXPECT_EQ(store.get(), raw);
            ASSERT_EQ(raw->saves.size(), 1);
            EXPECT_EQ(raw->saves.front().value(u"refresh"_qs), u"from-file"_qs);
            EXPECT_FALSE(QFile::exists(path)) << "the file goes once the keyring has its secrets";
        } else {
            EXPECT_EQ(store->location(), FileSecretStore(path).location());
            EXPECT_TRUE(why.startsWith(u"the secret service does not keep them"_qs)) << why.toStdString();
            const FileSecretStore reopened(path);
            EXPECT_EQ(reopened.secret(u"refresh"_qs), u"from-file"_qs);
            EXPECT_EQ(reopened.secret(u"id"_qs), u"i1"_qs);
            EXPECT_EQ(modeOf(path), 0600u);
        }
    }

    // No keyring at all: the file, as it is.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Secrets.json"_qs);
    const auto file = SecretStore::choose(nullptr, path, 5s);
    EXPECT_EQ(file->location(), FileSecretStore(path).location());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(FileSecretStore, KeepsSecretsInAFileOnlyTheUserCanReadAndNarrowsAWiderOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const mode_t previousMask = ::umask(022); // the usual mask: new files readable by everyone
    const QString path = dir.filePath(u"data/Secrets.json"_qs);
    {
        FileSecretStore store(path);
        EXPECT_EQ(store.secret(u"refresh"_qs), std::nullopt);
        EXPECT_FALSE(QFile::exists(path));
        store.setSecret(u"refresh"_qs, u"r'1\"\n"_qs);
        store.setSecret(u"id"_qs, u"i1"_qs);
        EXPECT_EQ(modeOf(path), 0600u);
    }
    {
        FileSecretStore relaunched(path);
        EXPECT_EQ(relaunched.secret(u"refresh"_qs), u"r'1\"\n"_qs);
        EXPECT_EQ(relaunched.secret(u"id"_qs), u"i1"_qs);
    }

    // A file left readable by others (copied, restored from a backup) is narrowed on opening.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    {
        FileSecretStore reopened(path);
        EXPECT_EQ(modeOf(path), 0600u);
        EXPECT_EQ(reopened.secret(u"id"_qs), u"i1"_qs);
        reopened.removeSecret(u"id"_qs);
        EXPECT_EQ(modeOf(path), 0600u);
        reopened.removeSecret(u"refresh"_qs);
        EXPECT_FALSE(QFile::exists(path)) << "nothing is left behind once the last secret goes";
    }

    // A file that is not a set of secrets counts as none, and is replaced on the next save.
    QFile garbage(path);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not json");
    garbage.close();
    FileSecretStore overGarbage(path);
    EXPECT_EQ(overGarbage.secret(u"refresh"_qs), std::nullopt);
    overGarbage.setSecret(u"refresh"_qs, u"r2"_qs);
    EXPECT_EQ(FileSecretStore(path).secret(u"refresh"_qs), u"r2"_qs);
    ::umask(previousMask);
}

TEST(KeychainSecretStore, NoReachableSecretServiceMeansNoStore)
{
    using namespace std::chrono_literals;
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    {
        // No session bus at all: nothing is tried.
        ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", QByteArray());
        QString why;
        EXPECT_EQ(platform::KeychainSecretStore::open(u"LumraTest"_qs, 2s, &why), nullptr);
        EXPECT_EQ(why, u"no session bus"_qs);
    }
    {
        // A bus that cannot be reached: the keychain's job fails.
        ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS",
                              "unix:path=" + QFile::encodeName(runtime.filePath(u"no-bus"_qs)));
        QString why;
        EXPECT_EQ(platform::KeychainSecretStore::open(u"LumraTest"_qs, 2s, &why), nullptr);
        EXPECT_FALSE(why.isEmpty());
    }
}

// Runs the store's choice three times (get, set, get) in a session bus of its own with the desktop's
// keyring started in it, never unlocked (it has no login collection: it answers reads but stores
// nothing) or unlocked; the keyring's files and the secret file go to `home`.
QString runInKeyringSession(const QString& home, bool unlocked)
{
    const QString script = QStringLiteral(R"(
unset DISPLAY WAYLAND_DISPLAY
if [ "$UNLOCK" = 1 ]; then
  printf pw | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
else
  gnome-keyring-daemon --foreground --start --components=secrets >/dev/null 2>&1 &
fi
daemon=$!
i=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true; do
  i=$((i+1)); [ $i -gt 200 ] && break; sleep 0.05
done
"$PROBE" "$HOME/Secrets.json" get refresh
"$PROBE" "$HOME/Secrets.json" set refresh r2
"$PROBE" "$HOME/Secrets.json" get refresh
kill $daemon
)");
    QDir(home).mkpath(u"run"_qs);
    QFile::setPermissions(home + u"/run"_qs,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_qs, home);
    env.insert(u"XDG_RUNTIME_DIR"_qs, home + u"/run"_qs);
    env.insert(u"XDG_DATA_HOME"_qs, home + u"/data"_qs);
    env.insert(u"XDG_CONFIG_HOME"_qs, home + u"/config"_qs);
    env.insert(u"UNLOCK"_qs, unlocked ? u"1"_qs : u"0"_qs);
    env.insert(u"PROBE"_qs, QStringLiteral(SECRET_STORE_PROBE));
    env.remove(u"DBUS_SESSION_BUS_ADDRESS"_qs);
    QProcess session;
    session.setProcessEnvironment(env);
    session.start(u"dbus-run-session"_qs, {u"--"_qs, u"sh"_qs, u"-c"_qs, script});
    if (!session.waitForFinished(60000)) {
        session.kill();
        session.waitForFinished();
    }
    // The probe's own lines, without the store's console lines between them.
    QStringList lines = QString::fromUtf8(session.readAllStandardOutput()).split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) { return line.isEmpty() || line.startsWith(u"Secrets:"_qs); });
    return lines.join(QLatin1Char('\n'));
}

TEST(KeychainSecretStore, TheDesktopKeyringIsUsedOnlyWhenItStoresAndTakesInTheFileLeftBeforeIt)
{
    if (QStandardPaths::findExecutable(u"gnome-keyring-daemon"_qs).isEmpty() ||
        QStandardPaths::findExecutable(u"dbus-run-session"_qs).isEmpty() ||
        QStandardPaths::findExecutable(u"dbus-send"_qs).isEmpty())
        GTEST_SKIP() << "no desktop keyring or session bus tools installed";
    for (const bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked ? "unlocked" : "never unlocked");
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString file = home.filePath(u"Secrets.json"_qs);
        // Kept by a run before the keyring was there.
        FileSecretStore(file).setSecret(u"refresh"_qs, u"from-file"_qs);
        const QString out = runInKeyringSession(home.path(), unlocked);
        const QString store = unlocked ? u"keyring"_qs : u"file"_qs;
        EXPECT_EQ(out.toStdString(),
                  u"store: %1\nrefresh: from-file\nstore: %1\nkept\nstore: %1\nrefresh: r2"_qs.arg(store)
                      .toStdString());
        EXPECT_EQ(QFile::exists(file), !unlocked) << "the file goes once the keyring keeps its secrets";
        if (!unlocked)
            EXPECT_EQ(FileSecretStore(file).secret(u"refresh"_qs), u"r2"_qs);
    }
}

} // namespace
