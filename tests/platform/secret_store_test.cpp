#include "platform/console_capture.h"
#include "platform/file_secret_store.h"
#include "platform/keychain_secret_store.h"
#include "platform/keyring_or_file_secret_store.h"
#include "platform/manual_clock.h"
#include "platform/memory_secret_store.h"
#include "rx/virtual_scheduler.h"
#include "support/any_clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::FileSecretStore;
using platform::KeyringOrFileSecretStore;
using platform::SecretStore;
using namespace std::chrono_literals;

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

// A keyring double the test drives: it keeps each save, fails it, or holds its answer until the test
// lets it go.
class DrivenKeyring final : public SecretStore {
public:
    enum class Answer { Keeps, Fails, Holds };

    DrivenKeyring(Answer* answer, QList<Secrets>* saves, QList<std::function<void()>>* held, Secrets secrets)
        : SecretStore(std::move(secrets))
        , m_answer(answer)
        , m_saves(saves)
        , m_held(held)
    {
    }
    QString location() const override { return QStringLiteral("the driven keyring"); }

protected:
    void save(const Secrets& secrets, Saved saved) override
    {
        m_saves->append(secrets);
        const QString failure = *m_answer == Answer::Fails
                                    ? QStringLiteral("Cannot create an item in a locked collection")
                                    : QString();
        auto answer = [saved, failure] {
            if (saved)
                saved(failure);
        };
        if (*m_answer == Answer::Holds)
            m_held->append(answer);
        else
            answer();
    }

private:
    Answer* m_answer;
    QList<Secrets>* m_saves;
    QList<std::function<void()>>* m_held;
};

// The app's store over a file in a folder of its own and a keyring the test answers for.
struct KeyringOrFileFixture {
    rx::VirtualScheduler scheduler;
    QTemporaryDir dir;
    QString path = dir.filePath(u"Secrets.json"_qs);
    DrivenKeyring::Answer answer = DrivenKeyring::Answer::Keeps;
    QList<SecretStore::Secrets> saves;
    QList<std::function<void()>> held;
    int asked = 0;
    KeyringOrFileSecretStore::KeyringOpened opened;

    std::unique_ptr<KeyringOrFileSecretStore> open()
    {
        return std::make_unique<KeyringOrFileSecretStore>(
            path,
            [this](KeyringOrFileSecretStore::KeyringOpened o) {
                ++asked;
                opened = std::move(o);
            },
            scheduler, 5s, testsupport::anyClock());
    }
    void keyringAnswers(SecretStore::Secrets secrets)
    {
        opened(std::make_unique<DrivenKeyring>(&answer, &saves, &held, std::move(secrets)), {});
    }
    void releaseHeld()
    {
        for (const auto& answerNow : std::exchange(held, {}))
            answerNow();
    }
};

TEST(KeyringOrFileSecretStore, AKeyringIsTakenOnlyOnceItKeepsAFirstSaveAndTakesInTheFileLeftBeforeIt)
{
    using Answer = DrivenKeyring::Answer;
    for (const Answer answer : {Answer::Keeps, Answer::Fails}) {
        const bool keeps = answer == Answer::Keeps;
        SCOPED_TRACE(keeps ? "keeps" : "cannot store");
        KeyringOrFileFixture f;
        ASSERT_TRUE(f.dir.isValid());
        // A run without a keyring kept a newer token in the file.
        FileSecretStore(f.path, testsupport::anyClock()).setSecret(u"refresh"_qs, u"from-file"_qs);
        f.answer = answer;
        platform::ConsoleCapture console;
        const auto store = f.open();
        bool read = false;
        store->whenRead([&read] { read = true; });
        ASSERT_EQ(f.asked, 1);
        f.keyringAnswers({{u"refresh"_qs, u"from-keyring"_qs}, {u"id"_qs, u"i1"_qs}});
        EXPECT_TRUE(read);
        EXPECT_TRUE(store->hasReadAll());
        EXPECT_EQ(store->secret(u"refresh"_qs), u"from-file"_qs);
        EXPECT_EQ(store->secret(u"id"_qs), u"i1"_qs) << "nothing the keyring could read is lost";
        ASSERT_EQ(f.saves.size(), 1);
        EXPECT_EQ(f.saves.front().value(u"refresh"_qs), u"from-file"_qs);
        ASSERT_EQ(console.lines().size(), 1);
        if (keeps) {
            EXPECT_EQ(console.lines().front(), u"Secrets: the driven keyring"_qs);
            EXPECT_EQ(store->location(), u"the driven keyring"_qs);
            EXPECT_FALSE(QFile::exists(f.path)) << "the file goes once the keyring has its secrets";
        } else {
            EXPECT_TRUE(console.lines().front().startsWith(
                u"Secrets: no secret service (the secret service does not keep them: Cannot create"_qs))
                << console.lines().front().toStdString();
            EXPECT_EQ(store->location(), FileSecretStore(f.path, testsupport::anyClock()).location());
            const FileSecretStore reopened(f.path, testsupport::anyClock());
            EXPECT_EQ(reopened.secret(u"refresh"_qs), u"from-file"_qs);
            EXPECT_EQ(reopened.secret(u"id"_qs), u"i1"_qs);
            EXPECT_EQ(modeOf(f.path), 0600u);
        }
    }

    // No keyring at all: the file, as it is.
    KeyringOrFileFixture f;
    platform::ConsoleCapture console;
    const auto store = f.open();
    store->setSecret(u"refresh"_qs, u"r1"_qs);
    f.opened(nullptr, u"no session bus"_qs);
    EXPECT_EQ(console.lines(),
              QStringList{u"Secrets: no secret service (no session bus); kept in "_qs + store->location()});
    EXPECT_EQ(FileSecretStore(f.path, testsupport::anyClock()).secret(u"refresh"_qs), u"r1"_qs);
}

// The desktop's keyring may sit behind a prompt, or never answer: nothing waits on it, the file serves
// meanwhile, and a late answer is still taken, without undoing what changed in between.
TEST(KeyringOrFileSecretStore, NothingWaitsForTheKeyringAndALateAnswerIsStillTaken)
{
    KeyringOrFileFixture f;
    ASSERT_TRUE(f.dir.isValid());
    FileSecretStore(f.path, testsupport::anyClock()).setSecret(u"refresh"_qs, u"from-file"_qs);
    platform::ConsoleCapture console;
    const auto store = f.open();
    EXPECT_EQ(f.asked, 0) << "the keyring is asked only when a secret is needed";
    int reads = 0;
    store->whenRead([&reads] { ++reads; });
    EXPECT_EQ(f.asked, 1);
    EXPECT_EQ(reads, 0);
    EXPECT_FALSE(store->hasReadAll());
    f.scheduler.advance(5s);
    EXPECT_EQ(reads, 1) << "readers wait no longer than the wait";
    EXPECT_FALSE(store->hasReadAll()) << "the keyring may still hold more";
    EXPECT_EQ(store->secret(u"refresh"_qs), u"from-file"_qs);
    EXPECT_EQ(console.lines(),
              QStringList{u"Secrets: the secret service did not answer in 5000 ms; kept in "_qs +
                          FileSecretStore(f.path, testsupport::anyClock()).location() +
                          u" until it does"_qs});
    store->whenRead([&reads] { ++reads; });
    EXPECT_EQ(reads, 2) << "later readers are served at once";

    // Meanwhile a sign-in and a sign-out: the file keeps them.
    store->setSecret(u"id"_qs, u"i-new"_qs);
    store->removeSecret(u"refresh"_qs);
    EXPECT_EQ(FileSecretStore(f.path, testsupport::anyClock()).secret(u"id"_qs), u"i-new"_qs);

    // Still nothing by the next minute: nothing more is said.
    f.scheduler.advance(60s);
    EXPECT_EQ(console.lines().size(), 1);

    // Then it answers, after the user unlocked it.
    f.keyringAnswers({{u"refresh"_qs, u"from-keyring"_qs}, {u"id"_qs, u"i-old"_qs}, {u"other"_qs, u"o1"_qs}});
    EXPECT_TRUE(store->hasReadAll());
    EXPECT_EQ(store->secret(u"refresh"_qs), std::nullopt) << "removed in this run, it stays removed";
    EXPECT_EQ(store->secret(u"id"_qs), u"i-new"_qs);
    EXPECT_EQ(store->secret(u"other"_qs), u"o1"_qs);
    ASSERT_EQ(f.saves.size(), 1);
    EXPECT_EQ(f.saves.front(), (SecretStore::Secrets{{u"id"_qs, u"i-new"_qs}, {u"other"_qs, u"o1"_qs}}));
    EXPECT_EQ(store->location(), u"the driven keyring"_qs);
    EXPECT_FALSE(QFile::exists(f.path));
    EXPECT_EQ(console.lines().size(), 2);
}

// A reader with little patience (the start's session check) is served when the keyring answers or when
// its patience runs out, whichever comes first; every other reader keeps the full wait.
TEST(KeyringOrFileSecretStore, APatientReaderIsServedAtTheReadOrWhenItsPatienceRunsOut)
{
    struct Case {
        const char* what;
        std::optional<std::chrono::milliseconds> answersAfter; // never, without one
        std::chrono::milliseconds patientServedAt;
    };
    for (const Case& c :
         {Case{"the keyring never answers", std::nullopt, 500ms},
          Case{"it answers within the patience", 200ms, 200ms}, Case{"it answers after it", 2s, 500ms}}) {
        SCOPED_TRACE(c.what);
        KeyringOrFileFixture f;
        ASSERT_TRUE(f.dir.isValid());
        platform::ConsoleCapture console;
        const auto store = f.open();
        const auto now = [&f] { return f.scheduler.now(); };
        std::vector<std::pair<std::chrono::milliseconds, bool>> patient; // when, and whether all was read
        std::vector<std::chrono::milliseconds> plain;
        store->whenRead([&] { patient.emplace_back(now(), store->hasReadAll()); }, 500ms);
        store->whenRead([&] { plain.push_back(now()); });
        EXPECT_EQ(f.asked, 1) << "a patient reader asks the keyring too";
        if (c.answersAfter) {
            f.scheduler.advance(*c.answersAfter);
            f.keyringAnswers({});
        }
        f.scheduler.advance(10s);
        ASSERT_EQ(patient.size(), 1u) << "served once";
        EXPECT_EQ(patient.front().first, c.patientServedAt);
        EXPECT_EQ(patient.front().second, c.answersAfter && *c.answersAfter <= c.patientServedAt);
        ASSERT_EQ(plain.size(), 1u);
        EXPECT_EQ(plain.front(), c.answersAfter ? *c.answersAfter : 5000ms)
            << "the others keep the full wait";
        if (!c.answersAfter) {
            EXPECT_EQ(console.lines().size(), 1) << "the wait's line alone: the patience says nothing";
        }
    }
}

// A secret leaves one store only once the other has it.
TEST(KeyringOrFileSecretStore, WhatTheKeyringHasNotKeptStaysInTheFile)
{
    using Answer = DrivenKeyring::Answer;
    KeyringOrFileFixture f;
    ASSERT_TRUE(f.dir.isValid());
    platform::ConsoleCapture console;
    const auto store = f.open();

    // A change made while the first save is under way goes to the file, and leaves it once the keyring
    // has kept that too.
    f.answer = Answer::Holds;
    store->whenRead([] {});
    f.keyringAnswers({});
    store->setSecret(u"refresh"_qs, u"r1"_qs);
    EXPECT_EQ(FileSecretStore(f.path, testsupport::anyClock()).secret(u"refresh"_qs), u"r1"_qs);
    f.releaseHeld();
    EXPECT_TRUE(QFile::exists(f.path));
    f.releaseHeld();
    EXPECT_EQ(f.saves.last().value(u"refresh"_qs), u"r1"_qs);
    EXPECT_FALSE(QFile::exists(f.path));

    // The keyring fails a save: the file has the set, and the caller hears it was kept.
    f.answer = Answer::Fails;
    std::vector<bool> told;
    store->setSecret(u"refresh"_qs, u"r2"_qs, [&told](bool kept) { told.push_back(kept); });
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(FileSecretStore(f.path, testsupport::anyClock()).secret(u"refresh"_qs), u"r2"_qs);
    f.answer = Answer::Keeps;
    store->setSecret(u"id"_qs, u"i1"_qs);
    EXPECT_FALSE(QFile::exists(f.path));

    // The app quits before the keyring answered: the file has the set for the next start.
    f.answer = Answer::Holds;
    store->setSecret(u"refresh"_qs, u"r3"_qs);
    EXPECT_FALSE(QFile::exists(f.path));
    store->keepUnconfirmedInFile();
    EXPECT_EQ(FileSecretStore(f.path, testsupport::anyClock()).secret(u"refresh"_qs), u"r3"_qs);
    EXPECT_EQ(FileSecretStore(f.path, testsupport::anyClock()).secret(u"id"_qs), u"i1"_qs);
}

TEST(FileSecretStore, KeepsSecretsInAFileOnlyTheUserCanReadAndNarrowsAWiderOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const mode_t previousMask = ::umask(022); // the usual mask: new files readable by everyone
    const QString path = dir.filePath(u"data/Secrets.json"_qs);
    {
        FileSecretStore store(path, testsupport::anyClock());
        EXPECT_EQ(store.secret(u"refresh"_qs), std::nullopt);
        EXPECT_FALSE(QFile::exists(path));
        store.setSecret(u"refresh"_qs, u"r'1\"\n"_qs);
        store.setSecret(u"id"_qs, u"i1"_qs);
        EXPECT_EQ(modeOf(path), 0600u);
    }
    {
        FileSecretStore relaunched(path, testsupport::anyClock());
        EXPECT_EQ(relaunched.secret(u"refresh"_qs), u"r'1\"\n"_qs);
        EXPECT_EQ(relaunched.secret(u"id"_qs), u"i1"_qs);
    }

    // A file left readable by others (copied, restored from a backup) is narrowed on opening, and so is
    // its folder.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath(u"data"_qs)).constData(), 0755), 0);
    {
        FileSecretStore reopened(path, testsupport::anyClock());
        EXPECT_EQ(modeOf(path), 0600u);
        EXPECT_EQ(modeOf(dir.filePath(u"data"_qs)), 0700u);
        EXPECT_EQ(reopened.secret(u"id"_qs), u"i1"_qs);
        reopened.removeSecret(u"id"_qs);
        EXPECT_EQ(modeOf(path), 0600u);
        reopened.removeSecret(u"refresh"_qs);
        EXPECT_FALSE(QFile::exists(path)) << "nothing is left behind once the last secret goes";
    }

    EXPECT_EQ(modeOf(dir.filePath(u"data"_qs)), 0700u);
    ::umask(previousMask);
}

// Whatever damaged it, the loss is said on the console and what was there is kept beside it.
TEST(FileSecretStore, ADamagedFileIsSaidOnTheConsoleAndKeptAside)
{
    platform::ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(17, 6, 53), Qt::UTC), QTimeZone::utc());
    struct Case {
        const char* what;
        QByteArray bytes; // empty: a folder in its place
        const char* said;
    };
    const std::vector<Case> cases = {
        {"cut short", QByteArray(R"({"IdentityService_RefreshToken":"r1.abc)"),
         "(it is not a set of secrets)"},
        {"garbage", QByteArray("\x8f\x01garbage\xff", 11), "(it is not a set of secrets)"},
        {"all zero bytes", QByteArray(2048, '\0'), "(it is not a set of secrets)"},
        {"a folder in its place", QByteArray(), "(it is not a file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(u"Secrets.json"_qs);
        const QString aside = path + u".damaged-20261214T170653Z"_qs;
        if (c.bytes.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        platform::ConsoleCapture console;
        FileSecretStore store(path, clock);
        EXPECT_EQ(store.secret(u"IdentityService_RefreshToken"_qs), std::nullopt);
        ASSERT_EQ(console.lines().size(), 1);
        const QString line = console.lines().front();
        EXPECT_TRUE(
            line.startsWith(u"Secrets: could not read "_qs + path + u" "_qs + QString::fromUtf8(c.said)))
            << line.toStdString();
        EXPECT_TRUE(line.contains(u"a signed-in user is signed out"_qs)) << line.toStdString();
        EXPECT_TRUE(line.endsWith(u"kept as "_qs + aside)) << line.toStdString();
        if (c.bytes.isEmpty()) {
            EXPECT_TRUE(QFileInfo(aside).isDir());
        } else {
            QFile kept(aside);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), c.bytes);
        }
        // The next save makes a sound file and leaves the damaged one be.
        store.setSecret(u"refresh"_qs, u"r2"_qs);
        EXPECT_EQ(FileSecretStore(path, clock).secret(u"refresh"_qs), u"r2"_qs);
        EXPECT_TRUE(QFileInfo::exists(aside));
    }
}

// What the keychain's read hands over, waited for on the loop.
QString whyNoKeychain()
{
    bool answered = false;
    bool store = false;
    QString why;
    platform::KeychainSecretStore::open(
        u"LumraTest"_qs, [&](std::unique_ptr<platform::KeychainSecretStore> opened, const QString& w) {
            answered = true;
            store = opened != nullptr;
            why = w;
        });
    EXPECT_FALSE(answered) << "the answer comes on a later turn";
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 30000));
    EXPECT_FALSE(store);
    return why;
}

TEST(KeychainSecretStore, NoReachableSecretServiceMeansNoStore)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    {
        // No session bus at all: nothing is tried.
        ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", QByteArray());
        EXPECT_EQ(whyNoKeychain(), u"no session bus"_qs);
    }
    {
        // A bus that cannot be reached: the keychain's job fails.
        ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS",
                              "unix:path=" + QFile::encodeName(runtime.filePath(u"no-bus"_qs)));
        EXPECT_FALSE(whyNoKeychain().isEmpty());
    }
}

// Runs the app's store three times (get, set, get) in a session bus of its own with a secret service
// started in it: the desktop's keyring never unlocked (it has no login collection: it answers reads
// but stores nothing) or unlocked, or one that never answers. The keyring's files and the secret file
// go to `home`. The probe's own lines, and the store's, in the order they came.
QStringList runInKeyringSession(const QString& home, const QString& service, const QString& probeRuns)
{
    const QString script = QStringLiteral(R"(
unset DISPLAY WAYLAND_DISPLAY
case "$SERVICE" in
  unlocked) printf pw | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 & ;;
  locked) gnome-keyring-daemon --foreground --start --components=secrets >/dev/null 2>&1 & ;;
  silent) "$SILENT" >/dev/null 2>&1 & ;;
esac
daemon=$!
i=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true; do
  i=$((i+1)); [ $i -gt 200 ] && break; sleep 0.05
done
)") + probeRuns + QStringLiteral("\nkill $daemon\n");
    QDir(home).mkpath(u"run"_qs);
    QFile::setPermissions(home + u"/run"_qs,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_qs, home);
    env.insert(u"XDG_RUNTIME_DIR"_qs, home + u"/run"_qs);
    env.insert(u"XDG_DATA_HOME"_qs, home + u"/data"_qs);
    env.insert(u"XDG_CONFIG_HOME"_qs, home + u"/config"_qs);
    env.insert(u"SERVICE"_qs, service);
    env.insert(u"PROBE"_qs, QStringLiteral(SECRET_STORE_PROBE));
    env.insert(u"SILENT"_qs, QStringLiteral(SILENT_SECRET_SERVICE));
    env.remove(u"DBUS_SESSION_BUS_ADDRESS"_qs);
    QProcess session;
    session.setProcessEnvironment(env);
    session.start(u"dbus-run-session"_qs, {u"--"_qs, u"sh"_qs, u"-c"_qs, script});
    if (!session.waitForFinished(90000)) {
        session.kill();
        session.waitForFinished();
    }
    QStringList lines = QString::fromUtf8(session.readAllStandardOutput()).split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) { return line.isEmpty(); });
    return lines;
}

bool hasSessionTools(bool keyring)
{
    return (!keyring || !QStandardPaths::findExecutable(u"gnome-keyring-daemon"_qs).isEmpty()) &&
           !QStandardPaths::findExecutable(u"dbus-run-session"_qs).isEmpty() &&
           !QStandardPaths::findExecutable(u"dbus-send"_qs).isEmpty();
}

TEST(KeychainSecretStore, TheDesktopKeyringIsUsedOnlyWhenItStoresAndTakesInTheFileLeftBeforeIt)
{
    if (!hasSessionTools(true))
        GTEST_SKIP() << "no desktop keyring or session bus tools installed";
    for (const bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked ? "unlocked" : "never unlocked");
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString file = home.filePath(u"Secrets.json"_qs);
        // Kept by a run before the keyring was there.
        FileSecretStore(file, testsupport::anyClock()).setSecret(u"refresh"_qs, u"from-file"_qs);
        QStringList out = runInKeyringSession(home.path(), unlocked ? u"unlocked"_qs : u"locked"_qs,
                                              u"\"$PROBE\" \"$HOME/Secrets.json\" 5000 get refresh\n"
                                              "\"$PROBE\" \"$HOME/Secrets.json\" 5000 set refresh r2\n"
                                              "\"$PROBE\" \"$HOME/Secrets.json\" 5000 get refresh"_qs);
        out.removeIf([](const QString& line) { return line.startsWith(u"Secrets:"_qs); });
        const QString store = unlocked ? u"keyring"_qs : u"file"_qs;
        EXPECT_EQ(out.join(u'\n').toStdString(),
                  u"asked\na turn of the loop\nrefresh: from-file\nstore: %1\n"
                  "kept\nasked\na turn of the loop\nstore: %1\n"
                  "asked\na turn of the loop\nrefresh: r2\nstore: %1"_qs.arg(store)
                      .toStdString());
        EXPECT_EQ(QFile::exists(file), !unlocked) << "the file goes once the keyring keeps its secrets";
        if (!unlocked) {
            EXPECT_EQ(FileSecretStore(file, testsupport::anyClock()).secret(u"refresh"_qs), u"r2"_qs);
        }
    }
}

// A secret service that takes the call and never answers (a keyring behind a prompt nobody sees):
// the loop turns at once, the file serves after the wait, and one console line says so.
TEST(KeychainSecretStore, ASecretServiceThatNeverAnswersCostsOneConsoleLine)
{
    if (!hasSessionTools(false))
        GTEST_SKIP() << "no session bus tools installed";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString file = home.filePath(u"Secrets.json"_qs);
    FileSecretStore(file, testsupport::anyClock()).setSecret(u"refresh"_qs, u"from-file"_qs);
    const QStringList out = runInKeyringSession(home.path(), u"silent"_qs,
                                                u"\"$PROBE\" \"$HOME/Secrets.json\" 1000 get refresh"_qs);
    const QString said = u"Secrets: the secret service did not answer in 1000 ms; kept in "_qs +
                         FileSecretStore(file, testsupport::anyClock()).location() + u" until it does"_qs;
    EXPECT_EQ(out, (QStringList{u"asked"_qs, u"a turn of the loop"_qs, said, u"store: file"_qs,
                                u"refresh: from-file"_qs}));
}

} // namespace
