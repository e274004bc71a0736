#include "platform/console_capture.h"
#include "platform/manual_clock.h"
#include "platform/settings_user_defaults.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace settings_salvage {

// Every key the app writes to its settings file, with a value of the kind and size the app writes.
const QVariantMap& appSettings()
{
    static const QVariantMap values = [] {
        const QVariantMap stop{{"id", "19843"},
                               {"type", "stop"},
                               {"label", "Café Zoë, Flinders St"},
                               {"latitude", -37.8183},
                               {"longitude", 144.9671}};
        const QVariantMap batch{
            {"routeId", "R-7f3a"},
            {"rerouteIndex", 2},
            {"locations", QVariantList{QVariantMap{{"latitude", -37.81}, {"hdop", 4.5}},
                                       QVariantMap{{"latitude", -37.82}, {"hdop", 3.0}}}}};
        return QVariantMap{
            {"AppContainer_HasSeenWalkthroughKey", true},
            {"FAVOURITES_UNSAVED",
             QStringLiteral(R"({"uid-1":{"base":[{"id":"19843","type":"stop","label":"Café Zoë"}],)"
                            R"("local":[{"id":"19843","type":"stop","label":"Café Zoë"},)"
                            R"({"id":"p-1","type":"place","label":"Work = 9; \"Level 3\"\\A"}]}})")},
            {"FirebaseAuthVerificationIdKey", "AMOfhf6-2x9lLp0Qe_verification+id/with=chars"},
            {"HAS_OPEN_PARKING_LENGEND_ONCE", 2},
            {"HAS_SHOWN_PARKING_LEGEND_ONCE", 1},
            {"IS_OPENED_AT_LEAST_ONE_TIME", true},
            {"IdentityService_Session", QVariantMap{{"uid", "uid-1"},
                                                    {"phoneNumber", "+61400000001"},
                                                    {"email", "ada@example.com"},
                                                    {"displayName", "Ada Lovelace"}}},
            {"LOCATION_BATCHES", QVariantList{batch, batch}},
            {"RECENT_SEACH_ITEMS",
             QVariantList{stop, QVariantMap{{"name", "Southern Cross"}, {"id", "22180"}}}},
            {"UserStore_GuestUserKey", false},
            {"deviceVendorIdentifier", "5f0c6a4e-8d5b-4c1e-9a77-2f1b0e9d3c11"},
            {"settingsBundle_versionBuild", "2.4 (118)"},
        };
    }();
    return values;
}

QStringList appKeys()
{
    return appSettings().keys();
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The file the app writes with every key set.
QByteArray writtenByTheApp()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"UserDefaults.ini"_qs);
    {
        platform::ManualClock clock;
        platform::SettingsUserDefaults d(path, clock, appKeys());
        for (auto it = appSettings().cbegin(); it != appSettings().cend(); ++it)
            d.setValue(it.key(), it.value());
    }
    return contentsOf(path);
}

// What the settings object reads from the text, as the app reads it.
QVariantMap readBack(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(text);
    file.close();
    QSettings settings(path, QSettings::IniFormat);
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

// The keys a console line names, in its double quotes.
QSet<QString> namedIn(const QString& said)
{
    static const QRegularExpression quoted(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QSet<QString> named;
    for (auto it = quoted.globalMatch(said); it.hasNext();)
        named.insert(it.next().captured(1));
    return named;
}

// The count of settings the console line says are kept, or -1 when it gives none.
int keptIn(const QString& said)
{
    static const QRegularExpression count(
        QStringLiteral(R"(the other (\d+) are kept|its (\d+) settings are kept)"));
    const auto match = count.match(said);
    if (!match.hasMatch())
        return -1;
    return (match.captured(1).isEmpty() ? match.captured(2) : match.captured(1)).toInt();
}

struct Damage {
    const char* what;
    enum class Kind { byte, lineBreak, cut } kind;
    std::function<QByteArray(QByteArray, qsizetype)> apply;
};

// Any one damaged byte of a file the app wrote, anywhere in it, loses at most the setting on its own line:
// every other setting reads back as it was written, no key appears that the app did not write, and the
// console names exactly the settings lost and counts those kept. A file cut short keeps every whole line.
TEST(SettingsSalvage, OneDamagedByteAnywhereLosesAtMostTheSettingOnItsLine)
{
    const QStringList keys = appKeys();
    const QByteArray intact = writtenByTheApp();
    ASSERT_TRUE(intact.startsWith("[General]\n"));
    QTemporaryDir dir;
    // What the settings object reads from a text, read once for each text (many cases keep the same).
    QHash<QByteArray, QVariantMap> reads;
    const auto readOf = [&reads, &dir](const QByteArray& text) {
        auto it = reads.constFind(text);
        if (it == reads.cend())
            it = reads.insert(text, readBack(dir.filePath(QString::number(reads.size()) + u".ini"_qs), text));
        return *it;
    };
    const QVariantMap written = readOf(intact);
    ASSERT_EQ(written.keys(), keys);

    // Which line each byte is on (its break included), and the key of each line.
    std::vector<qsizetype> lineStart(size_t(intact.size()));
    std::vector<qsizetype> lineEnd(size_t(intact.size())); // the position of its break
    QMap<qsizetype, QString> keyAt;                        // by line start
    for (qsizetype start = 0; start < intact.size();) {
        const qsizetype end = intact.indexOf('\n', start);
        for (qsizetype p = start; p <= end; ++p) {
            lineStart[size_t(p)] = start;
            lineEnd[size_t(p)] = end;
        }
        const QByteArray line = intact.sliced(start, end - start);
        if (const qsizetype equals = line.indexOf('='); equals > 0)
            keyAt.insert(start, QString::fromLatin1(line.first(equals)));
        start = end + 1;
    }
    ASSERT_EQ(keyAt.size(), keys.size());

    const std::vector<Damage> damages = {
        {"0xFF", Damage::Kind::byte, [](QByteArray t, qsizetype p) { return t.replace(p, 1, "\xff"); }},
        {"a zero byte", Damage::Kind::byte,
         [](QByteArray t, qsizetype p) { return t.replace(p, 1, QByteArray(1, '\0')); }},
        {"a line break put in", Damage::Kind::lineBreak,
         [](QByteArray t, qsizetype p) { return t.insert(p, '\n'); }},
        {"the file cut", Damage::Kind::cut, [](QByteArray t, qsizetype p) { return t.first(p); }},
    };
    int cases = 0;
    int failures = 0;
    const auto fail = [&failures](const std::string& message) {
        if (++failures <= 20)
            ADD_FAILURE() << message;
    };
    for (const Damage& damage : damages) {
        for (qsizetype p = 0; p < intact.size(); ++p) {
            ++cases;
            const QByteArray damaged = damage.apply(intact, p);
            const bool cut = damage.kind == Damage::Kind::cut;
            const qsizetype start = lineStart[size_t(p)];
            const QString lineKey = keyAt.value(start);
            // A break put in at either end of a line, or a cut there, leaves every line whole.
            const bool linesWhole =
                (damage.kind == Damage::Kind::lineBreak && (p == start || p == lineEnd[size_t(p)])) ||
                (cut && p == start);
            const platform::SettingsUserDefaults::Salvaged salvaged =
                platform::SettingsUserDefaults::salvage(damaged, u"UserDefaults.ini"_qs, keys);
            const QVariantMap read = readOf(salvaged.damaged ? salvaged.kept : damaged);

            const auto where = [&] {
                return std::string(damage.what) + " at " + std::to_string(p) + " on the line \"" +
                       intact.sliced(start, lineEnd[size_t(p)] - start).left(60).toStdString() + "\": ";
            };
            QSet<QString> lost;
            for (const QString& key : keys) {
                if (cut && keyAt.key(key) >= start && key != lineKey)
                    continue; // not in what is left of the file
                if (!read.contains(key))
                    lost.insert(key);
                else if (read.value(key) != written.value(key))
                    fail(where() + key.toStdString() + " reads " + read.value(key).toString().toStdString());
            }
            if (cut && p == start)
                lost.remove(lineKey);
            for (auto it = read.cbegin(); it != read.cend(); ++it) {
                if (!written.contains(it.key()))
                    fail(where() + "the key " + it.key().toStdString() + " appeared");
            }
            if (!lost.isEmpty() && (lost.size() > 1 || !lost.contains(lineKey) || linesWhole))
                fail(where() + "lost " + QStringList(lost.values()).join(',').toStdString());
            if (!salvaged.damaged) {
                if (!linesWhole)
                    fail(where() + "the damage went unseen");
                continue;
            }
            if (linesWhole)
                fail(where() + "whole lines were taken for damage: " + salvaged.said.toStdString());
            if (cut && lost.contains(lineKey)) {
                // A line cut inside its key is named where what is left tells which key it was.
                const QByteArray left = damaged.sliced(start);
                const auto begins = [&left](const QString& key) {
                    const QByteArray setting = key.toLatin1() + '=';
                    return setting.startsWith(left) || left.startsWith(setting);
                };
                if (std::count_if(keys.cbegin(), keys.cend(), begins) > 1)
                    lost.remove(lineKey);
            }
            if (namedIn(salvaged.said) != lost)
                fail(where() + "the console says " + salvaged.said.toStdString());
            if (const int kept = keptIn(salvaged.said); kept != -1 && kept != read.size())
                fail(where() + std::to_string(read.size()) + " kept; the console says " +
                     salvaged.said.toStdString());
        }
    }
    EXPECT_EQ(failures, 0) << "of " << cases << " cases";
    EXPECT_EQ(cases, 4 * intact.size());
    RecordProperty("cases", cases);
}

// The app writes every key under one [General] line: that line damaged loses no setting of the app's,
// and the app started on such a file keeps its signed-in user and its walkthrough seen. A key the app
// does not know under it is lost (it cannot be told where it belonged) and named.
TEST(SettingsSalvage, ADamagedSectionLineLosesOnlyItself)
{
    platform::ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(17, 6, 53), Qt::UTC), QTimeZone::utc());
    const QByteArray intact = writtenByTheApp();
    ASSERT_TRUE(intact.startsWith("[General]\n"));
    const QByteArray body = intact.sliced(qsizetype(qstrlen("[General]\n")));
    const int all = int(appKeys().size());
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList lost;
        QString said;
    };
    const QString none = u"no setting is lost; its %1 settings are kept"_qs.arg(all);
    const std::vector<Case> cases = {
        {"a bad byte in it", "[Gen\xffral]\n" + body, {}, u"(it is not text); "_qs + none},
        {"a zero byte in it",
         QByteArray("[General\0\n", 10) + body,
         {},
         u"(it holds zero bytes); "_qs + none},
        {"cut to [Gener", "[Gener\n" + body, {}, u"(a line in it is not a setting); "_qs + none},
        {"a bad byte for its [", "\xffGeneral]\n" + body, {}, u"(it is not text); "_qs + none},
        {"its break a zero byte",
         QByteArray("[General]\0", 10) + body,
         {},
         u"(it holds zero bytes); "_qs + none},
        {"a key the app does not know under it",
         "[Gen\xffral]\nsomeOldKey=1\n" + body,
         {"someOldKey"},
         u"(it is not text); the setting \"someOldKey\" is lost; the other %1 are kept"_qs.arg(all)},
        {"after another section",
         QByteArray("[Other]\nx=1\n[Gen\0ral]\n", 22) + body,
         {},
         u"(it holds zero bytes); no setting is lost; its %1 settings are kept"_qs.arg(all + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"UserDefaults.ini"_qs);
        writeFile(path, c.bytes);
        platform::ConsoleCapture console;
        platform::SettingsUserDefaults d(path, clock, appKeys());
        ASSERT_EQ(console.lines().size(), 1);
        EXPECT_TRUE(console.lines().front().contains(c.said)) << console.lines().front().toStdString();
        EXPECT_EQ(d.value("IdentityService_Session").toMap().value("uid").toString(), u"uid-1"_qs);
        EXPECT_TRUE(d.boolean("AppContainer_HasSeenWalkthroughKey"));
        EXPECT_TRUE(d.boolean("IS_OPENED_AT_LEAST_ONE_TIME"));
        for (auto it = appSettings().cbegin(); it != appSettings().cend(); ++it) {
            if (it.value().typeId() == QMetaType::QVariantMap ||
                it.value().typeId() == QMetaType::QVariantList)
                EXPECT_EQ(d.value(it.key()), it.value()) << it.key().toStdString();
            else
                EXPECT_EQ(d.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
        }
        EXPECT_FALSE(d.contains("someOldKey"));
        if (c.bytes.startsWith("[Other]")) {
            EXPECT_EQ(d.string("Other/x"), u"1"_qs);
        }
    }
}

// Where the damage leaves no key to name, the console says so instead of that no setting is lost: the
// first part of the file zeroed loses the settings there, and names the one whose key is left.
TEST(SettingsSalvage, ZeroedBytesAreNotSaidToHoldNoSetting)
{
    const QByteArray intact = writtenByTheApp();
    const qsizetype third = intact.indexOf("FirebaseAuthVerificationIdKey=");
    ASSERT_GT(third, 0);
    QByteArray zeroed = intact;
    zeroed.replace(0, third + 10, QByteArray(third + 10, '\0'));
    const auto salvaged = platform::SettingsUserDefaults::salvage(zeroed, u"UserDefaults.ini"_qs, appKeys());
    ASSERT_TRUE(salvaged.damaged);
    EXPECT_TRUE(salvaged.said.contains(
        u"(it holds zero bytes); what 1 unreadable line held is lost; the other %1 are kept"_qs.arg(
            appKeys().size() - 3)))
        << salvaged.said.toStdString();
}

} // namespace settings_salvage
