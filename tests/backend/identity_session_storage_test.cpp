/*
 * Checks where a signed-in session lives between starts: the user record in the settings defaults,
 * the refresh token in a secret store. The tests write a record as an earlier run would have left
 * it, build an HttpIdentityService over it, then look at the settings, the secrets and the
 * recorded requests. A second service on the same paths stands for a restart. The scripted store
 * and the late keyring answer only when the test lets them, so the state before an answer can be
 * checked as well as the one after. Keyring waits run on a virtual scheduler whose clock the test
 * moves by hand.
 */
#include "backend/http_identity_service.h"
#include "platform/console_capture.h"
#include "platform/file_secret_store.h"
#include "platform/keyring_or_file_secret_store.h"
#include "platform/manual_clock.h"
#include "platform/memory_secret_store.h"
#include "platform/recording_http_client.h"
#include "platform/settings_user_defaults.h"
#include "rx/virtual_scheduler.h"
#include "support/any_clock.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

using backend::HttpIdentityService;
using namespace std::chrono_literals;

namespace {

// A file that cannot be opened reads as empty, the same as an empty file, so this suits checks
// that some text is present; absence needs a check of its own, such as QFile::exists.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether any value of the settings file, or any field of a record in it, holds the text.
bool settingsHold(const QString& path, const QString& text)
{
    const QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys()) {
        const QVariant value = settings.value(key);
        // The session is stored as a map, and a map converts to an empty string, so its fields are
        // searched one by one. A plain value gives an empty map here and is covered by appending
        // the value itself. The search goes one level deep: a map inside a map would not be looked
        // into.
        QVariantList fields = value.toMap().values();
        fields.append(value);
        for (const QVariant& field : fields) {
            if (field.toString().contains(text))
                return true;
        }
    }
    return false;
}

// A secret store that keeps what it is given only when told to, answering on a later turn of the
// loop as the keyring does.
class ScriptedSecretStore final : public platform::SecretStore {
public:
    explicit ScriptedSecretStore(bool keeps)
        : m_keeps(keeps)
    {
    }
    QString location() const override { return QStringLiteral("scripted"); }

protected:
    void save(const Secrets&, Saved saved) override
    {
        // The answer comes from a zero timer, so nothing is reported until the test turns the Qt
        // event loop. The lambda copies the callback and the flag and holds no pointer to this
        // store.
        if (saved)
            QTimer::singleShot(0, [saved, keeps = m_keeps] {
                // An empty string reports success; other text is the reason the save failed.
                saved(keeps ? QString() : QStringLiteral("Object does not exist at path …/collection/login"));
            });
    }

private:
    bool m_keeps;
};

TEST(IdentitySessionStorage, APlainTextTokenLeavesTheDefaultsOnlyOnceTheSecretStoreHasKeptIt)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main{scheduler};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString settingsPath = dir.filePath(u"UserDefaults.ini"_qs);
    const QString sessionKey = QString::fromLatin1(HttpIdentityService::sessionKey);
    const QString token = u"legacy.refresh.token"_qs;
    {
        // The block ends this object's life before a service opens defaults of its own on the same
        // file.
        platform::SettingsUserDefaults earlier(settingsPath, testsupport::anyClock());
        // The old form of the record, with the refresh token as a field beside the uid. Finding
        // that field is what makes the service move the token.
        earlier.setValue(sessionKey, QVariantMap{{u"refreshToken"_qs, token}, {u"uid"_qs, u"uid-1"_qs}});
    }
    auto http = std::make_shared<platform::RecordingHttpClient>();
    const backend::IdentityServiceOptions options{u"p"_qs, u"a"_qs, u"k"_qs};
    const QUrl base(u"http://127.0.0.1:9/identity/v1"_qs);

    // A store that cannot keep it, start after start: the user stays signed in and the token stays put.
    for (int start = 0; start < 2; ++start) {
        // Fresh defaults, store and service on each pass act as a restart. The second pass shows
        // that the failed move of the first left a record that can still be used and tried again.
        platform::SettingsUserDefaults defaults(settingsPath, testsupport::anyClock());
        ScriptedSecretStore failing(false);
        HttpIdentityService service(base, http, options, defaults, failing);
        ASSERT_TRUE(service.currentUser().has_value()) << "start " << start;
        // The store's refusal arrives through the event loop, so the loop has to turn before the
        // settings are checked. Without these calls the check would pass merely because no answer
        // had come yet.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(settingsHold(settingsPath, token)) << "start " << start;
    }

    // A store that keeps it: the token leaves the defaults once the store says so, not before.
    platform::SettingsUserDefaults defaults(settingsPath, testsupport::anyClock());
    ScriptedSecretStore keeping(true);
    HttpIdentityService service(base, http, options, defaults, keeping);
    ASSERT_TRUE(service.currentUser().has_value());
    // No event has been processed since the service was built, so the store has not confirmed yet.
    // Removing the token by now would lose it if the save then failed.
    EXPECT_TRUE(settingsHold(settingsPath, token));
    // The wait turns the event loop, which delivers the store's confirmation, and ends as soon as
    // the token is gone, or after five seconds at the latest.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !settingsHold(settingsPath, token); }, 5000));
    // Just the token leaves the record. The uid must stay, since the next start learns from it who
    // is signed in.
    EXPECT_TRUE(settingsHold(settingsPath, u"uid-1"_qs));
    EXPECT_TRUE(service.currentUser().has_value());
}

TEST(IdentitySessionStorage, APlainTextRefreshTokenMovesToTheSecretFileOnFirstStart)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main{scheduler};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString settingsPath = dir.filePath(u"UserDefaults.ini"_qs);
    const QString secretsPath = dir.filePath(u"Secrets.json"_qs);
    const QString sessionKey = QString::fromLatin1(HttpIdentityService::sessionKey);
    const QString token = u"legacy.refresh.token"_qs;
    {
        // As an earlier version left it.
        platform::SettingsUserDefaults earlier(settingsPath, testsupport::anyClock());
        earlier.setValue(sessionKey, QVariantMap{{u"refreshToken"_qs, token},
                                                 {u"uid"_qs, u"uid-1"_qs},
                                                 {u"phoneNumber"_qs, u"+61400000001"_qs}});
    }
    // Confirms that the search does find the token in the old record; otherwise the later check
    // for its absence would prove nothing.
    ASSERT_TRUE(settingsHold(settingsPath, token));

    auto http = std::make_shared<platform::RecordingHttpClient>();
    const backend::IdentityServiceOptions options{u"p"_qs, u"a"_qs, u"k"_qs};
    const QUrl base(u"http://127.0.0.1:9/identity/v1"_qs);
    {
        platform::SettingsUserDefaults defaults(settingsPath, testsupport::anyClock());
        platform::FileSecretStore secrets(secretsPath, testsupport::anyClock());
        HttpIdentityService service(base, http, options, defaults, secrets);
        // The user has to be known straight after construction, whatever becomes of the token.
        ASSERT_TRUE(service.currentUser().has_value());
        EXPECT_EQ(service.currentUser()->uid, u"uid-1"_qs);
        EXPECT_EQ(service.currentUser()->phoneNumber, u"+61400000001"_qs);
    }
    // Neither the event loop nor the scheduler has run, so with a file store the move must be
    // complete by the time the service and its stores are gone.
    EXPECT_FALSE(settingsHold(settingsPath, token));
    EXPECT_TRUE(settingsHold(settingsPath, u"uid-1"_qs));
    EXPECT_FALSE(
        QSettings(settingsPath, QSettings::IniFormat).value(sessionKey).toMap().contains(u"refreshToken"_qs));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(secretsPath).constData(), &info), 0);
    // The mask drops the file type bits and leaves the permissions. 0600 means that the owner may
    // read and write, while group and others may do neither.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(contentsOf(secretsPath).contains(token.toUtf8()));

    // The next start finds the session from the secret file; signing out leaves no token anywhere.
    platform::SettingsUserDefaults defaults(settingsPath, testsupport::anyClock());
    // New objects on the same two paths: whatever they know has to come from the files.
    platform::FileSecretStore secrets(secretsPath, testsupport::anyClock());
    HttpIdentityService relaunched(base, http, options, defaults, secrets);
    ASSERT_TRUE(relaunched.currentUser().has_value());
    EXPECT_EQ(relaunched.currentUser()->uid, u"uid-1"_qs);
    relaunched.signOut();
    // The recorder is shared with the first service, so a single request also means that the first
    // start, with its move of the token, sent nothing.
    ASSERT_EQ(http->requests().size(), 1);
    EXPECT_TRUE(http->requests().front().body.contains(token.toUtf8()))
        << "the service is told which session ended";
    EXPECT_EQ(secrets.secret(QLatin1String(HttpIdentityService::refreshTokenKey)), std::nullopt);
    // The token was the one secret stored, and removing it must take the file away too rather than
    // leave an empty one behind.
    EXPECT_FALSE(QFile::exists(secretsPath));
    EXPECT_FALSE(defaults.contains(sessionKey));
}

// A desktop keyring that answers when the test says, with the secrets it holds.
struct LateKeyring {
    // Set when the store asks for the keyring and kept until the test answers. A further request
    // would replace it, so an answer goes to the latest one.
    platform::KeyringOrFileSecretStore::KeyringOpened opened;
    int asked = 0;

    // The returned function captures this object by address, so a LateKeyring has to outlive the
    // store it is given to. The tests declare it before the store for that reason.
    platform::KeyringOrFileSecretStore::KeyringOpener opener()
    {
        return [this](platform::KeyringOrFileSecretStore::KeyringOpened o) {
            ++asked;
            opened = std::move(o);
        };
    }
    // Must not be called before the store has asked, because until then there is no callback to
    // answer. A test that calls it therefore also relies on the service having asked for the
    // keyring.
    void answers(const platform::SecretStore::Secrets& secrets)
    {
        opened(std::make_unique<platform::MemorySecretStore>(secrets), {});
    }
};

// Nothing at start waits on the keyring: who is signed in comes from the defaults at once, and the
// token is read when first needed, from a keyring that may answer late or not at all.
TEST(IdentitySessionStorage, TheSignedInUserIsKnownAtOnceAndTheTokenIsReadWhenTheKeyringAnswers)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main{scheduler};
    const QString sessionKey = QString::fromLatin1(HttpIdentityService::sessionKey);
    const QString tokenKey = QString::fromLatin1(HttpIdentityService::refreshTokenKey);
    const backend::IdentityServiceOptions options{u"p"_qs, u"a"_qs, u"k"_qs};
    const QUrl base(u"http://127.0.0.1:9/identity/v1"_qs);
    struct Case {
        const char* what;
        std::optional<QString> kept; // what the keyring holds
    };
    for (const Case& c :
         {Case{"the keyring holds the token", u"r1.kept"_qs}, Case{"it holds none", std::nullopt}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        platform::SettingsUserDefaults defaults(dir.filePath(u"UserDefaults.ini"_qs),
                                                testsupport::anyClock());
        // The record has no token field, so there is nothing to move at start and the service has
        // no need of the secret store yet.
        defaults.setValue(sessionKey,
                          QVariantMap{{u"uid"_qs, u"uid-1"_qs}, {u"phoneNumber"_qs, u"+61400000001"_qs}});
        LateKeyring keyring;
        // The five seconds are the store's own patience with the keyring, counted on the virtual
        // scheduler, so no real time passes.
        platform::KeyringOrFileSecretStore secrets(dir.filePath(u"Secrets.json"_qs), keyring.opener(),
                                                   scheduler, 5s, testsupport::anyClock());
        auto http = std::make_shared<platform::RecordingHttpClient>();
        platform::ConsoleCapture console;

        HttpIdentityService service(base, http, options, defaults, secrets);
        ASSERT_TRUE(service.currentUser().has_value());
        EXPECT_EQ(service.currentUser()->phoneNumber, u"+61400000001"_qs);
        EXPECT_EQ(keyring.asked, 0) << "nothing asks the keyring before a token is needed";

        // Needed while the keyring says nothing: the start's check gives up after a short wait, a later
        // call after the store's full wait, each with an error of its own, and the user stays.
        std::vector<std::optional<backend::IdentityServiceError>> errors;
        const auto ask = [&] {
            service.getIDToken(false, [&](const std::optional<QString>&,
                                          const std::optional<backend::IdentityServiceError>& error) {
                // A call that succeeds would add an empty entry. An empty list therefore means
                // that no call has finished, not that none has failed.
                errors.push_back(error);
            });
        };
        ask();
        // Runs the work that is due but leaves the timed waits pending, so the keyring has been
        // asked and the call is still open.
        scheduler.runUntilIdle();
        EXPECT_EQ(keyring.asked, 1);
        EXPECT_TRUE(errors.empty());
        scheduler.advance(500ms);
        ASSERT_EQ(errors.size(), 1u) << "the first read waits briefly";
        ask();
        // The store's five seconds run from the moment the keyring was first asked, not from this
        // second call: 500 ms + 4400 ms = 4900 ms, still waiting, and the next 100 ms reach 5000
        // ms.
        scheduler.advance(4400ms);
        EXPECT_EQ(errors.size(), 1u) << "a later read keeps the full wait";
        scheduler.advance(100ms);
        ASSERT_EQ(errors.size(), 2u);
        for (const auto& error : errors) {
            ASSERT_TRUE(error.has_value());
            // Silence from the keyring says nothing about the session, so it has an error of its
            // own and the user stays signed in.
            EXPECT_TRUE(error->isSecretsNotAnswered()) << error->domain.toStdString() << error->code;
        }
        EXPECT_TRUE(service.currentUser().has_value());
        EXPECT_TRUE(http->requests().isEmpty());
        errors.clear();

        // It answers at last: the next call uses what it holds, or ends a session it holds no token for.
        keyring.answers(c.kept ? platform::SecretStore::Secrets{{tokenKey, *c.kept}}
                               : platform::SecretStore::Secrets{});
        ask();
        scheduler.runUntilIdle();
        if (c.kept) {
            // The request goes out and gets no response here, so the callback stays pending and no
            // error is recorded.
            ASSERT_EQ(http->requests().size(), 1);
            EXPECT_TRUE(http->requests().front().url.path().endsWith(u"/token"_qs));
            EXPECT_TRUE(http->requests().front().body.contains(c.kept->toUtf8()));
            EXPECT_TRUE(service.currentUser().has_value());
            EXPECT_TRUE(errors.empty());
        } else {
            // An answer without a token is final, unlike silence: the session ends, its record is
            // removed and the caller gets auth error 17017.
            EXPECT_TRUE(http->requests().isEmpty());
            EXPECT_FALSE(service.currentUser().has_value());
            EXPECT_FALSE(defaults.contains(sessionKey));
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_TRUE(errors.back()->isAuthError(17017));
        }
        EXPECT_EQ(secrets.secret(tokenKey), c.kept);
    }
}

// The start's session check waits on the keyring only briefly; a read after it waits as long as the
// store does and takes the token the keyring answers with meanwhile.
TEST(IdentitySessionStorage, TheStartsReadWaitsBrieflyAndALaterOneTakesTheKeyringsAnswer)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main{scheduler};
    const QString tokenKey = QString::fromLatin1(HttpIdentityService::refreshTokenKey);
    // One answer falls inside the start's 500 ms wait, the other after it but well within the
    // store's five seconds.
    for (const auto answersAt : {200ms, 2000ms}) {
        SCOPED_TRACE(answersAt.count());
        const bool withinPatience = answersAt < 500ms;
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        platform::SettingsUserDefaults defaults(dir.filePath(u"UserDefaults.ini"_qs),
                                                testsupport::anyClock());
        defaults.setValue(QString::fromLatin1(HttpIdentityService::sessionKey),
                          QVariantMap{{u"uid"_qs, u"uid-1"_qs}});
        LateKeyring keyring;
        platform::KeyringOrFileSecretStore secrets(dir.filePath(u"Secrets.json"_qs), keyring.opener(),
                                                   scheduler, 5s, testsupport::anyClock());
        auto http = std::make_shared<platform::RecordingHttpClient>();
        HttpIdentityService service(QUrl(u"http://127.0.0.1:9/identity/v1"_qs), http,
                                    backend::IdentityServiceOptions{u"p"_qs, u"a"_qs, u"k"_qs}, defaults,
                                    secrets);
        std::vector<std::optional<backend::IdentityServiceError>> errors;
        const auto ask = [&] {
            service.getIDToken(true, [&](const std::optional<QString>&,
                                         const std::optional<backend::IdentityServiceError>& error) {
                errors.push_back(error);
            });
        };
        const auto start = scheduler.now();
        ask();
        // In the late case the first call has to fail before the second is made, so that it is the
        // second one that is waiting when the keyring answers.
        if (!withinPatience) {
            scheduler.advance(500ms);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_TRUE(errors.front()->isSecretsNotAnswered());
            ask();
        }
        // Moves to a fixed time after the start, whatever has passed already: 200 ms in the early
        // case, and 2000 - 500 = 1500 ms in the late one.
        scheduler.advance(start + answersAt - scheduler.now());
        keyring.answers({{tokenKey, u"r1.kept"_qs}});
        scheduler.runUntilIdle();
        // Exactly one request in both cases: the call that gave up must not come back to life and
        // send a second one when the answer arrives.
        ASSERT_EQ(http->requests().size(), 1) << "the token is asked for with the keyring's answer";
        EXPECT_TRUE(http->requests().front().body.contains("r1.kept"));
        EXPECT_EQ(errors.size(), withinPatience ? 0u : 1u);
        EXPECT_TRUE(service.currentUser().has_value());
    }
}

// Signed out before the token was ever read: it goes from the keyring once that answers, and the
// service is told which session ended.
TEST(IdentitySessionStorage, ASignOutBeforeTheTokenWasReadRemovesItOnceTheKeyringAnswers)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main{scheduler};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tokenKey = QString::fromLatin1(HttpIdentityService::refreshTokenKey);
    platform::SettingsUserDefaults defaults(dir.filePath(u"UserDefaults.ini"_qs), testsupport::anyClock());
    defaults.setValue(QString::fromLatin1(HttpIdentityService::sessionKey),
                      QVariantMap{{u"uid"_qs, u"uid-1"_qs}});
    LateKeyring keyring;
    platform::KeyringOrFileSecretStore secrets(dir.filePath(u"Secrets.json"_qs), keyring.opener(), scheduler,
                                               5s, testsupport::anyClock());
    auto http = std::make_shared<platform::RecordingHttpClient>();
    HttpIdentityService service(QUrl(u"http://127.0.0.1:9/identity/v1"_qs), http,
                                backend::IdentityServiceOptions{u"p"_qs, u"a"_qs, u"k"_qs}, defaults,
                                secrets);
    // No token was asked for before this, so the sign-out itself has to ask for the keyring;
    // without that there would be nothing to answer below. The user is gone at once, without
    // waiting for the answer.
    service.signOut();
    EXPECT_FALSE(service.currentUser().has_value());
    keyring.answers({{tokenKey, u"r1.kept"_qs}});
    scheduler.runUntilIdle();
    EXPECT_EQ(secrets.secret(tokenKey), std::nullopt);
    // The request carries the token, so it could not be sent until the keyring had answered,
    // although the user was signed out long before.
    ASSERT_EQ(http->requests().size(), 1);
    EXPECT_TRUE(http->requests().front().url.path().endsWith(u"/sign-out"_qs));
    EXPECT_TRUE(http->requests().front().body.contains("r1.kept"));
}

} // namespace
