#include "backend/http_identity_service.h"
#include "platform/file_secret_store.h"
#include "platform/recording_http_client.h"
#include "platform/settings_user_defaults.h"
#include "rx/virtual_scheduler.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

using backend::HttpIdentityService;

namespace {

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
        if (saved)
            QTimer::singleShot(0, [saved, keeps = m_keeps] {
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
        platform::SettingsUserDefaults earlier(settingsPath);
        earlier.setValue(sessionKey, QVariantMap{{u"refreshToken"_qs, token}, {u"uid"_qs, u"uid-1"_qs}});
    }
    auto http = std::make_shared<platform::RecordingHttpClient>();
    const backend::IdentityServiceOptions options{u"p"_qs, u"a"_qs, u"k"_qs};
    const QUrl base(u"http://127.0.0.1:9/identity/v1"_qs);

    // A store that cannot keep it, start after start: the user stays signed in and the token stays put.
    for (int start = 0; start < 2; ++start) {
        platform::SettingsUserDefaults defaults(settingsPath);
        ScriptedSecretStore failing(false);
        HttpIdentityService service(base, http, options, defaults, failing);
        ASSERT_TRUE(service.currentUser().has_value()) << "start " << start;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(settingsHold(settingsPath, token)) << "start " << start;
    }

    // A store that keeps it: the token leaves the defaults once the store says so, not before.
    platform::SettingsUserDefaults defaults(settingsPath);
    ScriptedSecretStore keeping(true);
    HttpIdentityService service(base, http, options, defaults, keeping);
    ASSERT_TRUE(service.currentUser().has_value());
    EXPECT_TRUE(settingsHold(settingsPath, token));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !settingsHold(settingsPath, token); }, 5000));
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
        platform::SettingsUserDefaults earlier(settingsPath);
        earlier.setValue(sessionKey, QVariantMap{{u"refreshToken"_qs, token},
                                                 {u"uid"_qs, u"uid-1"_qs},
                                                 {u"phoneNumber"_qs, u"+61400000001"_qs}});
    }
    ASSERT_TRUE(settingsHold(settingsPath, token));

    auto http = std::make_shared<platform::RecordingHttpClient>();
    const backend::IdentityServiceOptions options{u"p"_qs, u"a"_qs, u"k"_qs};
    const QUrl base(u"http://127.0.0.1:9/identity/v1"_qs);
    {
        platform::SettingsUserDefaults defaults(settingsPath);
        platform::FileSecretStore secrets(secretsPath);
        HttpIdentityService service(base, http, options, defaults, secrets);
        ASSERT_TRUE(service.currentUser().has_value());
        EXPECT_EQ(service.currentUser()->uid, u"uid-1"_qs);
        EXPECT_EQ(service.currentUser()->phoneNumber, u"+61400000001"_qs);
    }
    EXPECT_FALSE(settingsHold(settingsPath, token));
    EXPECT_TRUE(settingsHold(settingsPath, u"uid-1"_qs));
    EXPECT_FALSE(
        QSettings(settingsPath, QSettings::IniFormat).value(sessionKey).toMap().contains(u"refreshToken"_qs));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(secretsPath).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(contentsOf(secretsPath).contains(token.toUtf8()));

    // The next start finds the session from the secret file; signing out leaves no token anywhere.
    platform::SettingsUserDefaults defaults(settingsPath);
    platform::FileSecretStore secrets(secretsPath);
    HttpIdentityService relaunched(base, http, options, defaults, secrets);
    ASSERT_TRUE(relaunched.currentUser().has_value());
    EXPECT_EQ(relaunched.currentUser()->uid, u"uid-1"_qs);
    relaunched.signOut();
    ASSERT_EQ(http->requests().size(), 1);
    EXPECT_TRUE(http->requests().front().body.contains(token.toUtf8()))
        << "the service is told which session ended";
    EXPECT_EQ(secrets.secret(QLatin1String(HttpIdentityService::refreshTokenKey)), std::nullopt);
    EXPECT_FALSE(QFile::exists(secretsPath));
    EXPECT_FALSE(defaults.contains(sessionKey));
}

} // namespace
