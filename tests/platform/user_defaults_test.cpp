/*
 * Checks stored settings at two levels. The parameterised tests run the same reads, conversions
 * and observers against an in-memory store and one backed by an INI file, each built by a
 * Backend's factory. The remaining tests concern the file alone: values outlive the object that
 * wrote them, unchanged values cause no rewrite, permissions are narrowed, and damage is reported
 * and set aside. Those tests mostly write through one object, let it go out of scope, then open a
 * new one on the same path, since a new object can only learn the values from the file.
 */
#include "platform/console_capture.h"
#include "platform/manual_clock.h"
#include "platform/memory_user_defaults.h"
#include "platform/settings_user_defaults.h"
#include "support/any_clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

// Gives the permission bits of a file or folder, or 0 when it cannot be examined, so a missing
// file fails a comparison with 0600 instead of passing unnoticed.
unsigned modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    // The mask drops the file type that st_mode also carries: a regular file's 0100600 becomes
    // 0600.
    return info.st_mode & 0777;
}

QByteArray contentsOf(const QString& path)
{
    // A file that cannot be opened reads as empty, so the result alone does not tell a missing
    // file from an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A fatal assertion returns only from this helper. The calling test goes on unless it checks
    // for the failure itself.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct Backend {
    const char* name;
    std::function<std::unique_ptr<platform::UserDefaults>(const QString& dir)> make;
};

// Every behaviour holds for the settings file and for the in-memory defaults alike.
class UserDefaultsTest : public ::testing::TestWithParam<Backend> {
protected:
    // The folder belongs to the fixture and is new for each test, so no settings carry over from
    // one test to the next. It also outlives the store, which is a local of the test body.
    std::unique_ptr<platform::UserDefaults> make() { return GetParam().make(m_dir.path()); }
    QTemporaryDir m_dir;
};

// Mixes text, whole numbers, a fraction, a boolean, a nested map and a list, so comparing it after
// a read shows that structure survives storage as well as plain values.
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
    // Only contains() tells a missing key from a stored false, 0 or empty value, since the typed
    // reads below give the same result for both.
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
    // The length is given because the first byte is zero: read as a C string, the literal would be
    // empty.
    d->setData("blob", QByteArray("\x00\x01\xff", 3));
    d->setRecords("RECENT_SEACH_ITEMS", kRecords);

    EXPECT_TRUE(d->boolean("flag"));
    EXPECT_EQ(d->integer("flag"), 1); // a boolean reads as 1 through integer()
    EXPECT_EQ(d->integer("count"), -42);
    EXPECT_TRUE(d->boolean("count")); // a non-zero number reads as true
    EXPECT_FALSE(d->boolean("zero"));
    EXPECT_EQ(d->number("ratio"), 1.5);
    // The fraction is dropped, not rounded: 1.5 would otherwise read as 2.
    EXPECT_EQ(d->integer("ratio"), 1);
    EXPECT_EQ(d->string("text"), QStringLiteral("2.4 (118)"));
    // The text starts with a number but is not one as a whole, so it reads as 0 and not as 2.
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
    // Both observers have been called already, inside the observe calls and before any further
    // write. The key "other" was never set, so its observer gets false.
    EXPECT_EQ(seen, (std::vector<qint64>{3}));
    EXPECT_EQ(flags, (std::vector<bool>{false}));

    d->setInteger(k, 3); // equal values are delivered too
    d->setInteger(k, 1);
    // Removal counts as a write and delivers what a missing key reads as, which adds the final 0
    // to 3, 3, 1.
    d->remove(k);
    EXPECT_EQ(seen, (std::vector<qint64>{3, 3, 1, 0}));
    EXPECT_EQ(flags, (std::vector<bool>{false})); // other keys stay quiet

    a.cancel();
    d->setInteger(k, 9);
    // The 9 written after cancel() is not delivered, so the count stays at the four values seen
    // before.
    EXPECT_EQ(seen.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, UserDefaultsTest,
    ::testing::Values(
        Backend{"Memory", [](const QString&) { return std::make_unique<platform::MemoryUserDefaults>(); }},
        Backend{"Settings",
                [](const QString& dir) {
                    return std::make_unique<platform::SettingsUserDefaults>(dir + "/defaults.ini",
                                                                            testsupport::anyClock());
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsUserDefaults, ValuesSurviveARelaunch)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/UserDefaults.ini";
    {
        // Nothing calls synchronize() in this block, so the values must have reached the file by
        // the time the object is destroyed at its end.
        platform::SettingsUserDefaults d(path, testsupport::anyClock());
        d.setBoolean("UserStore_GuestUserKey", true);
        d.setInteger("HAS_SHOWN_PARKING_LEGEND_ONCE", 7);
        // A power of two has an exact binary form, so the read below can be compared for equality
        // without a tolerance.
        d.setNumber("ratio", -0.125);
        // The slash, equals sign, comma and semicolon can carry meaning in an INI file and ü is
        // not ASCII, so each has to be escaped or encoded to come back unchanged.
        d.setString("FirebaseAuthVerificationIdKey", QStringLiteral("id/with=odd,chars;ü"));
        d.setRecords("LOCATION_BATCHES", kRecords);
        // The length of 9 counts the zero byte in the middle. Without it the array would end after
        // "raw".
        d.setData("blob", QByteArray("raw\0bytes", 9));
    }
    platform::SettingsUserDefaults d(path, testsupport::anyClock());
    EXPECT_TRUE(d.boolean("UserStore_GuestUserKey"));
    // The boolean has been through a text file by now and must still convert to 1, as it does
    // before a relaunch.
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
    // The first line is an INI comment, which no setting represents. It is therefore lost as soon
    // as the store writes the file out again, even if every value stays the same.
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
        platform::SettingsUserDefaults d(path, testsupport::anyClock());
        d.setBoolean("flag", true);
        d.setInteger("count", 7);
        d.setNumber("ratio", 0.5);
        d.setString("name", QStringLiteral("Inter"));
        d.synchronize();
        EXPECT_TRUE(d.boolean("flag"));
        EXPECT_EQ(d.integer("count"), 7);
    }
    // The comparison comes after both the explicit synchronize() and the destructor, so neither of
    // them may rewrite the file.
    EXPECT_EQ(readFile(), written);

    // Another value, or the same text as another kind of value, is written.
    const struct {
        const char* key;
        QVariant value;
    } changes[] = {{"count", 8}, {"count", true}, {"flag", QStringLiteral("yes")}};
    // Each round starts from the handwritten file again, because the previous round's rewrite has
    // already dropped the comment line.
    for (const auto& change : changes) {
        writeFile();
        {
            // Without a synchronize() call, the change has to be saved when the object goes out of
            // scope, before the file is read below.
            platform::SettingsUserDefaults d(path, testsupport::anyClock());
            d.setValue(change.key, change.value);
        }
        EXPECT_NE(readFile(), written) << change.key;
        // A fresh object reads the value from disk and it is compared as text, so true is expected
        // back as "true" and 8 as "8".
        EXPECT_EQ(platform::SettingsUserDefaults(path, testsupport::anyClock()).string(change.key),
                  change.value.toString())
            << change.key;
    }
}

// It holds the session's phone, e-mail and name and trips' positions.
TEST(SettingsUserDefaults, TheFileIsReadableOnlyByTheUserInAFolderOnlyTheUserCanList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Under this mask an ordinary new file gets 0644 and a new folder 0755, so the 0600 and 0700
    // expected below cannot come from the mask. The setting applies to the whole process and is
    // put back at the end.
    const mode_t previousMask = ::umask(022); // the usual mask: new files readable by everyone
    const QString path = dir.filePath(u"config/Lumra/UserDefaults.ini"_qs);
    {
        platform::SettingsUserDefaults d(path, testsupport::anyClock());
        d.setString("phone", u"+61400000001"_qs);
        d.synchronize();
    }
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(dir.filePath(u"config/Lumra"_qs)), 0700u);
    EXPECT_EQ(modeOf(dir.filePath(u"config"_qs)), 0700u);
    EXPECT_EQ(modeOf(dir.path()), 0700u) << "a folder already there is left as it is";

    // One left readable by others by an earlier version is narrowed on opening, and stays so.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    {
        platform::SettingsUserDefaults d(path, testsupport::anyClock());
        // Checked before any write: opening the file is enough to narrow it.
        EXPECT_EQ(modeOf(path), 0600u);
        EXPECT_EQ(d.string("phone"), u"+61400000001"_qs);
        d.setString("email", u"a@b.example"_qs);
        d.synchronize();
    }
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(platform::SettingsUserDefaults(path, testsupport::anyClock()).string("email"),
              u"a@b.example"_qs);

    // So is its folder; the folders above it are not the app's and stay as they are.
    for (const char* folder : {"config/Lumra", "config"})
        ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath(QString::fromLatin1(folder))).constData(), 0755), 0);
    // This temporary object only opens and reads, which has to be enough to narrow the folder
    // holding the file from 0755 to 0700.
    EXPECT_EQ(platform::SettingsUserDefaults(path, testsupport::anyClock()).string("email"),
              u"a@b.example"_qs);
    EXPECT_EQ(modeOf(dir.filePath(u"config/Lumra"_qs)), 0700u);
    EXPECT_EQ(modeOf(dir.filePath(u"config"_qs)), 0755u);
    ::umask(previousMask);
}

// Whatever damaged it, the loss is said on the console and what was there is kept beside it, never
// over an earlier one; a file cut short keeps its whole lines, one with nothing readable starts afresh.
TEST(SettingsUserDefaults, ADamagedFileIsSaidOnTheConsoleAndKeptAside)
{
    // A clock that stands still makes the name of the set-aside copy predictable: its time of
    // 17:06:53 UTC becomes the 170653Z at the end of the stamp.
    platform::ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(17, 6, 53), Qt::UTC), QTimeZone::utc());
    const QString stamp = u"20261214T170653Z"_qs;
    // The sample is written by the class itself and then read back as bytes, so the damaged cases
    // start from a file in the form it really produces.
    QByteArray intact;
    {
        QTemporaryDir dir;
        platform::SettingsUserDefaults d(dir.filePath(u"UserDefaults.ini"_qs), clock);
        d.setValue("IdentityService_Session", QVariantMap{{"uid", "uid-1"}, {"phoneNumber", "+61400000001"}});
        d.setRecords("LOCATION_BATCHES", kRecords);
        d.synchronize();
        intact = contentsOf(dir.filePath(u"UserDefaults.ini"_qs));
    }
    // With a line break as the last byte, removing the final nine bytes below cuts into the last
    // setting and not just into blank space after it.
    ASSERT_TRUE(intact.endsWith('\n'));
    QByteArray garbage;
    // The bytes are the same on every run. The factor 7919 is odd, so the sequence passes through
    // all 256 byte values before repeating, and 512 steps give each value twice, zero included.
    for (int i = 0; i < 512; ++i)
        garbage.append(char((i * 7919 + 13) % 256));
    // One way the file can be found at start, with the text expected on the console, or null when
    // nothing may be said, and whether the session must still be readable.
    struct Case {
        const char* what;
        QByteArray bytes; // empty: a folder in its place
        const char* said;
        bool sessionKept;
    };
    const std::vector<Case> cases = {
        {"intact", intact, nullptr, true},
        {"cut short", intact.left(intact.size() - 9), "was cut short; the setting \"LOCATION_BATCHES\"",
         true},
        {"garbage", garbage, "(it holds zero bytes", false},
        {"not text", QByteArray("[General]\nkey=\xff\xfe\xfd\n"), "(it is not text); every setting", false},
        {"all zero bytes", QByteArray(4096, '\0'), "(it holds zero bytes)", false},
        {"text that is not settings", QByteArray("Dear support,\nmy phone is broken\n"),
         "(a line in it is not a setting); every setting", false},
        {"a folder in its place", QByteArray(), "(it is not a file)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(u"UserDefaults.ini"_qs);
        const QString aside = path + u".damaged-"_qs + stamp;
        if (c.bytes.isEmpty()) {
            // The subfolder marks this folder, so the check further down can tell that it was
            // moved aside with its contents.
            ASSERT_TRUE(QDir().mkpath(path + u"/inside"_qs));
        } else {
            writeFile(path, c.bytes);
        }
        // One put aside earlier at the same second stays as it is.
        writeFile(aside, "earlier");

        // Capture has to start before the store is opened, or a message written while opening
        // would be missed.
        platform::ConsoleCapture console;
        platform::SettingsUserDefaults d(path, clock);
        const QVariantMap session = d.value("IdentityService_Session").toMap();
        EXPECT_EQ(session.value("uid").toString(), c.sessionKept ? u"uid-1"_qs : QString());
        // Only the intact file has no expected message. It must also leave no copy behind, and the
        // checks for damage are skipped.
        if (!c.said) {
            EXPECT_TRUE(console.lines().isEmpty()) << console.lines().join('\n').toStdString();
            EXPECT_FALSE(QFileInfo::exists(aside + u"-2"_qs));
            continue;
        }
        ASSERT_EQ(console.lines().size(), 1);
        const QString line = console.lines().front();
        EXPECT_TRUE(line.contains(QString::fromUtf8(c.said))) << line.toStdString();
        // The plain stamped name is already taken by the earlier copy, so the new one gets "-2"
        // after it.
        EXPECT_TRUE(line.contains(u"kept as "_qs + aside + u"-2"_qs)) << line.toStdString();
        if (!c.sessionKept) {
            EXPECT_TRUE(line.contains(u"a signed-in user is signed out"_qs)) << line.toStdString();
        }
        EXPECT_EQ(contentsOf(aside), "earlier");
        // The copy has to match the damaged bytes exactly, without any repair. A folder is
        // recognised by the subfolder made above.
        if (c.bytes.isEmpty())
            EXPECT_TRUE(QFileInfo(aside + u"-2/inside"_qs).isDir());
        else
            EXPECT_EQ(contentsOf(aside + u"-2"_qs), c.bytes);

        // The app carries on with a sound file of its own, as private as a new one.
        d.setString("after", u"yes"_qs);
        // For the folder case this also shows that the path was freed, since a file could not be
        // written there otherwise.
        d.synchronize();
        EXPECT_EQ(platform::SettingsUserDefaults(path, clock).string("after"), u"yes"_qs);
        EXPECT_EQ(modeOf(path), 0600u);
    }
}

// One bad byte, one zero byte or one stray line among intact lines costs only the setting on that line:
// every other entry of a real file reads back as it was, the damaged copy is kept aside, and the console
// names the settings lost.
TEST(SettingsUserDefaults, ADamagedLineLosesOnlyItsOwnSetting)
{
    platform::ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(17, 6, 53), Qt::UTC), QTimeZone::utc());
    // QVariantMap keeps its keys sorted with capitals before small letters, and the cases rely on
    // the file having that order: UserStore_GuestUserKey comes right before
    // deviceVendorIdentifier, and settingsBundle_versionBuild is last. There are eight settings,
    // so losing one leaves the 7 named in the messages.
    const QVariantMap values = {
        {"IdentityService_Session",
         QVariantMap{{"uid", "uid-1"}, {"phoneNumber", "+61400000001"}, {"displayName", "Ada Lovelace"}}},
        {"LOCATION_BATCHES", kRecords},
        {"RECENT_SEACH_ITEMS",
         QVariantList{QVariantMap{{"name", "Flinders Street Station"}, {"id", "19843"}}}},
        {"UserStore_GuestUserKey", false},
        {"IS_OPENED_AT_LEAST_ONE_TIME", true},
        {"HAS_SHOWN_PARKING_LEGEND_ONCE", 3},
        {"deviceVendorIdentifier", "5f0c6a4e-8d5b-4c1e-9a77-2f1b0e9d3c11"},
        {"settingsBundle_versionBuild", "2.4 (118)"},
    };
    QByteArray intact;
    {
        QTemporaryDir dir;
        platform::SettingsUserDefaults d(dir.filePath(u"UserDefaults.ini"_qs), clock);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            d.setValue(it.key(), it.value());
        d.synchronize();
        intact = contentsOf(dir.filePath(u"UserDefaults.ini"_qs));
    }
    // The section header must be the very first line, so that the case with a stray line at the
    // start really puts text ahead of it.
    ASSERT_TRUE(intact.startsWith("[General]\n"));
    // The file with the line of the key changed, or a line put in before it.
    const auto changed = [&intact](const char* key, const std::function<QByteArray(QByteArray)>& change) {
        // Splitting and joining on the same character restores all other bytes, including the
        // final line break. The change receives its line without the break. If no line starts with
        // the key and an equals sign, the result equals the intact file, which the loop below
        // rejects.
        QList<QByteArray> lines = intact.split('\n');
        for (QByteArray& line : lines) {
            if (line.startsWith(QByteArray(key) + '='))
                line = change(line);
        }
        return lines.join('\n');
    };
    // The offset counts from the start of the line, key included. "HAS_SHOWN_PARKING_LEGEND_ONCE="
    // is 30 characters long, so 30 lands just before its value, while 0 damages the key itself.
    // Both captures are copies because the returned function runs after this one has ended.
    const auto insertAt = [](qsizetype at, QByteArray bytes) {
        return [at, bytes](QByteArray line) { return line.insert(at, bytes); };
    };
    const auto strayBefore = [](QByteArray stray) {
        return [stray](QByteArray line) { return stray + '\n' + line; };
    };
    // The lost list names the settings that must be absent afterwards. An entry that is not among
    // the original values, such as the key made of control characters, is checked only through the
    // console text.
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList lost;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"an invalid byte in a value",
         changed("LOCATION_BATCHES", insertAt(40, "\xff")),
         {"LOCATION_BATCHES"},
         "(it is not text); the setting \"LOCATION_BATCHES\" is lost; the other 7 are kept"},
        {"an invalid byte before a key",
         changed("UserStore_GuestUserKey", insertAt(0, "\xc3")),
         {"UserStore_GuestUserKey"},
         "the setting \"\uFFFDUserStore_GuestUserKey\" is lost"},
        {"a zero byte in the session",
         changed("IdentityService_Session", insertAt(30, QByteArray(1, '\0'))),
         {"IdentityService_Session"},
         "(it holds zero bytes); the setting \"IdentityService_Session\" is lost"},
        // A line of text right after a setting may be the rest of that setting's line, cut off by a stray
        // line break: the setting is not kept with a value that may be cut short.
        {"a stray line",
         changed("deviceVendorIdentifier", strayBefore("Dear support, my phone is broken")),
         {"UserStore_GuestUserKey"},
         "(a line in it is not a setting); the setting \"UserStore_GuestUserKey\" is lost; the other 7 are "
         "kept"},
        {"a stray line at the start",
         "Dear support, my phone is broken\n" + intact,
         {},
         "(a line in it is not a setting); no setting is lost; its 8 settings are kept"},
        // What a line of bad bytes held cannot be told: the console does not say that nothing was lost.
        {"a stray line of bytes",
         changed("IS_OPENED_AT_LEAST_ONE_TIME", strayBefore(QByteArray("\x01\xfe\x00\x1b[2J", 7))),
         {},
         "(it holds zero bytes); what 1 unreadable line held is lost; the other 8 are kept"},
        {"two damaged lines",
         changed("HAS_SHOWN_PARKING_LEGEND_ONCE", insertAt(30, "\xfe")) + "\x1b]0;x\x07=1\n",
         {"HAS_SHOWN_PARKING_LEGEND_ONCE", "\x1b]0;x\x07"},
         "(it is not text, it holds control characters); the settings \"HAS_SHOWN_PARKING_LEGEND_ONCE\" and "
         "\"\\u001b]0;x\\u0007\" are lost; the other 7 are kept"},
        {"a last line cut short",
         intact.chopped(9),
         {"settingsBundle_versionBuild"},
         "was cut short; the setting \"settingsBundle_versionBuild\" in its last line is lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Guards the cases themselves: a misspelt key would leave the bytes unchanged and test
        // nothing.
        ASSERT_NE(c.bytes, intact);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"UserDefaults.ini"_qs);
        writeFile(path, c.bytes);

        platform::ConsoleCapture console;
        platform::SettingsUserDefaults d(path, clock);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (c.lost.contains(it.key())) {
                // A damaged setting must be gone altogether, not present with a shortened or
                // altered value.
                EXPECT_FALSE(d.contains(it.key())) << it.key().toStdString();
                continue;
            }
            // An INI file gives plain values back as their text.
            const QVariant read = d.value(it.key());
            // Maps and lists are compared by structure. The rest are compared as text, so the
            // stored 3 matches "3" and false matches "false".
            if (it.value().typeId() == QMetaType::QVariantMap)
                EXPECT_EQ(read.toMap(), it.value().toMap()) << it.key().toStdString();
            else if (it.value().typeId() == QMetaType::QVariantList)
                EXPECT_EQ(read.toList(), it.value().toList()) << it.key().toStdString();
            else
                EXPECT_EQ(read.toString(), it.value().toString()) << it.key().toStdString();
        }
        // One line covers the whole file, even when two of its lines are damaged.
        ASSERT_EQ(console.lines().size(), 1) << console.lines().join('\n').toStdString();
        const QString line = console.lines().front();
        EXPECT_TRUE(line.contains(QString::fromUtf8(c.said))) << line.toStdString();
        // That wording belongs to files from which nothing could be read, as in the test before
        // this one.
        EXPECT_FALSE(line.contains(u"every setting"_qs)) << line.toStdString();
        const QString aside = path + u".damaged-20261214T170653Z"_qs;
        // No earlier copy exists here, so the name ends with the stamp and has no number after it.
        EXPECT_TRUE(line.endsWith(u"kept as "_qs + aside)) << line.toStdString();
        EXPECT_EQ(contentsOf(aside), c.bytes);
        EXPECT_EQ(modeOf(path), 0600u);

        // What was kept stays: the next start reads the same, and says nothing.
        d.setString("after", u"yes"_qs);
        d.synchronize();
        // Drops the message from the first opening, so whatever is captured next can only come
        // from the second.
        console.clear();
        platform::SettingsUserDefaults again(path, clock);
        // Silence here shows that the file now on disk no longer has the damage, so the same loss
        // is not reported and copied aside at each start.
        EXPECT_TRUE(console.lines().isEmpty()) << console.lines().join('\n').toStdString();
        EXPECT_EQ(again.string("after"), u"yes"_qs);
        EXPECT_EQ(again.value("IdentityService_Session").toMap().value("uid").toString(),
                  c.lost.contains("IdentityService_Session") ? QString() : u"uid-1"_qs);
    }
}
