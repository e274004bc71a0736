#include "platform/memory_user_defaults.h"
#include "platform/settings_user_defaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct Backend {
    const char* name;
    std::function<std::unique_ptr<platform::UserDefaults>(const QString& dir)> make;
};

// Every behaviour holds for the settings file and for the in-memory defaults alike.
class UserDefaultsTest : public ::testing::TestWithParam<Backend> {
protected:
    std::unique_ptr<platform::UserDefaults> make() { return GetParam().make(m_dir.path()); }
    QTemporaryDir m_dir;
};

const QVariantList kRecords = {
    QVariantMap{{"routeId", "R1"}, {"rerouteIndex", 2}, {"hdop", 4.5}, {"final", true}},
    QVariantMap{
        {"routeId", "R2"}, {"nested", QVariantMap{{"latitude", -37.81}}}, {"list", QVariantList{1, "a"}}},
};

} // namespace

TEST_P(UserDefaultsTest, MissingKeysReadAsEmptyValues)
{
    auto d = make();
    const QString k = QStringLiteral("IS_OPENED_AT_LEAST_ONE_TIME");
    EXPECT_FALSE(d->contains(k));
    EXPECT_FALSE(d->boolean(k));
    EXPECT_EQ(d->integer(k), 0);
    EXPECT_EQ(d->number(k), 0.0);
    EXPECT_EQ(d->string(k), QString());
    EXPECT_TRUE(d->records(k).isEmpty());
    EXPECT_TRUE(d->data(k).isEmpty());
}

TEST_P(UserDefaultsTest, TypedValuesReadBackAndConvertLikePlatformDefaults)
{
    auto d = make();
    d->setBoolean("flag", true);
    d->setInteger("count", -42);
    d->setInteger("zero", 0);
    d->setNumber("ratio", 1.5);
    d->setString("text", QStringLiteral("2.4 (118)"));
    d->setData("blob", QByteArray("\x00\x01\xff", 3));
    d->setRecords("RECENT_SEACH_ITEMS", kRecords);

    EXPECT_TRUE(d->boolean("flag"));
    EXPECT_EQ(d->integer("flag"), 1); // a boolean reads as 1 through integer()
    EXPECT_EQ(d->integer("count"), -42);
    EXPECT_TRUE(d->boolean("count")); // a non-zero number reads as true
    EXPECT_FALSE(d->boolean("zero"));
    EXPECT_EQ(d->number("ratio"), 1.5);
    EXPECT_EQ(d->integer("ratio"), 1);
    EXPECT_EQ(d->string("text"), QStringLiteral("2.4 (118)"));
    EXPECT_EQ(d->integer("text"), 0);
    EXPECT_FALSE(d->boolean("text"));
    EXPECT_EQ(d->data("blob"), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(d->records("RECENT_SEACH_ITEMS"), kRecords);

    d->remove("flag");
    EXPECT_FALSE(d->contains("flag"));
    EXPECT_FALSE(d->boolean("flag"));
}

TEST_P(UserDefaultsTest, ObserversGetTheCurrentValueThenEveryWrite)
{
    auto d = make();
    const QString k = QStringLiteral("HAS_OPEN_PARKING_LENGEND_ONCE");
    d->setInteger(k, 3);
    std::vector<qint64> seen;
    std::vector<bool> flags;
    auto a = d->observeInteger(k, [&](qint64 v) { seen.push_back(v); });
    auto b = d->observeBoolean(QStringLiteral("other"), [&](bool v) { flags.push_back(v); });
    EXPECT_EQ(seen, (std::vector<qint64>{3}));
    EXPECT_EQ(flags, (std::vector<bool>{false}));

    d->setInteger(k, 3); // equal values are delivered too
    d->setInteger(k, 1);
    d->remove(k);
    EXPECT_EQ(seen, (std::vector<qint64>{3, 3, 1, 0}));
    EXPECT_EQ(flags, (std::vector<bool>{false})); // other keys stay quiet

    a.cancel();
    d->setInteger(k, 9);
    EXPECT_EQ(seen.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, UserDefaultsTest,
    ::testing::Values(
        Backend{"Memory", [](const QString&) { return std::make_unique<platform::MemoryUserDefaults>(); }},
        Backend{"Settings",
                [](const QString& dir) {
                    return std::make_unique<platform::SettingsUserDefaults>(dir + "/defaults.ini");
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsUserDefaults, ValuesSurviveARelaunch)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/UserDefaults.ini";
    {
        platform::SettingsUserDefaults d(path);
        d.setBoolean("UserStore_GuestUserKey", true);
        d.setInteger("HAS_SHOWN_PARKING_LEGEND_ONCE", 7);
        d.setNumber("ratio", -0.125);
        d.setString("FirebaseAuthVerificationIdKey", QStringLiteral("id/with=odd,chars;ü"));
        d.setRecords("LOCATION_BATCHES", kRecords);
        d.setData("blob", QByteArray("raw\0bytes", 9));
    }
    platform::SettingsUserDefaults d(path);
    EXPECT_TRUE(d.boolean("UserStore_GuestUserKey"));
    EXPECT_EQ(d.integer("UserStore_GuestUserKey"), 1);
    EXPECT_EQ(d.integer("HAS_SHOWN_PARKING_LEGEND_ONCE"), 7);
    EXPECT_EQ(d.number("ratio"), -0.125);
    EXPECT_EQ(d.string("FirebaseAuthVerificationIdKey"), QStringLiteral("id/with=odd,chars;ü"));
    EXPECT_EQ(d.records("LOCATION_BATCHES"), kRecords);
    EXPECT_EQ(d.data("blob"), QByteArray("raw\0bytes", 9));
}

// A launch sets several values to what the file already holds: the file is then not rewritten (nor
// synced to disk), which the comment only a rewrite drops shows.
TEST(SettingsUserDefaults, SettingTheValuesTheFileHoldsLeavesItUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/UserDefaults.ini";
    const QByteArray written = "; written by hand\n[General]\nflag=true\ncount=7\nratio=0.5\nname=Inter\n";
    const auto writeFile = [&] {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(written);
    };
    const auto readFile = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    writeFile();
    {
        platform::SettingsUserDefaults d(path);
        d.setBoolean("flag", true);
        d.setInteger("count", 7);
        d.setNumber("ratio", 0.5);
        d.setString("name", QStringLiteral("Inter"));
        d.synchronize();
        EXPECT_TRUE(d.boolean("flag"));
        EXPECT_EQ(d.integer("count"), 7);
    }
    EXPECT_EQ(readFile(), written);

    // Another value, or the same text as another kind of value, is written.
    const struct {
        const char* key;
        QVariant value;
    } changes[] = {{"count", 8}, {"count", true}, {"flag", QStringLiteral("yes")}};
    for (const auto& change : changes) {
        writeFile();
        {
            platform::SettingsUserDefaults d(path);
            d.setValue(change.key, change.value);
        }
        EXPECT_NE(readFile(), written) << change.key;
        EXPECT_EQ(platform::SettingsUserDefaults(path).string(change.key), change.value.toString())
            << change.key;
    }
}

TEST(UserDefaults, StandardIsTheInstalledOneWhileInstalled)
{
    platform::MemoryUserDefaults memory;
    platform::UserDefaults* previous = platform::UserDefaults::install(&memory);
    EXPECT_EQ(&platform::UserDefaults::standard(), &memory);
    platform::UserDefaults::install(previous);
    EXPECT_NE(&platform::UserDefaults::standard(), &memory);
}
