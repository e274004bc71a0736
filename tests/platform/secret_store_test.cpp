#include "platform/file_secret_store.h"
#include "platform/keychain_secret_store.h"
#include "platform/memory_secret_store.h"

#include <QDir>
#include <QFile>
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
            keeps ? QString() : QStringLiteral("Object does not exist at path /org/freedesktop/secrets/collection/login");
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
        {"keeps at once", Answer::KeepsAtOnce, true},
        {"keeps on a later turn", Answer::KeepsLater, true},
        {"cannot store", Answer::FailsAtOnce, false},
        {"cannot store, later", Answer::FailsLater, false},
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

} // namespace
