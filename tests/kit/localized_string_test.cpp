/*
 * Checks that text accessors look their keys up in the string table installed at the moment of the
 * call. The table is static state shared by the whole process, so both fixtures replace it with an
 * empty one when a test ends. LocalizedStringTest installs small hand-written tables to pin the
 * lookup rules: the marked key for a missing entry, placeholder filling and the choice of plural
 * form. BundledTable loads the app's own JSON instead and compares the accessors with a separately
 * parsed copy or with fixed texts.
 */
#include "kit/duration_formatter.h"
#include "kit/localized_string.h"

#include "platform/string_table.h"

#include "qt_printers.h"
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using kit::LocalizedString;

namespace {

using Entry = platform::StringTable::Entry;

class LocalizedStringTest : public ::testing::Test {
protected:
    // A later call in the same test replaces the whole table rather than adding to it, which is
    // how a test switches language or removes an entry halfway.
    void install(QHash<QString, Entry> table) { platform::StringTable::install(std::move(table)); }
    // The installed table outlives the fixture object, so without this reset the next test would
    // still read these entries.
    void TearDown() override { platform::StringTable::install({}); }
};

TEST_F(LocalizedStringTest, MissingKeyReadsTheMarkedKey)
{
    // The marker carries the key that was looked up, not the member's name: JourneyType::train()
    // reads the key "trains", so a miss gives "[LOC_ERR] trains".
    install({});
    EXPECT_EQ(LocalizedString::Shared::close(), QStringLiteral("[LOC_ERR] shared_close"));
    EXPECT_EQ(LocalizedString::Error::API::bad_data(), QStringLiteral("[LOC_ERR] error_api_bad_data"));
    EXPECT_EQ(LocalizedString::JourneyType::train(), QStringLiteral("[LOC_ERR] trains"));
    EXPECT_EQ(LocalizedString::text(QStringLiteral("shared_mins")), QStringLiteral("[LOC_ERR] shared_mins"));
}

TEST_F(LocalizedStringTest, MembersReadTheTableInstalled)
{
    // An Entry holds the text, then the singular form, then whether it is a plural entry. Here the
    // singular is empty and the flag false, so the first field is what gets read.
    install({{QStringLiteral("shared_close"), Entry{QStringLiteral("Close"), {}, false}}});
    EXPECT_EQ(LocalizedString::Shared::close(), QStringLiteral("Close"));
    // The same accessor must now give the new text, so neither close() nor text() may keep a
    // string from an earlier call.
    install({{QStringLiteral("shared_close"), Entry{QStringLiteral("Schließen"), {}, false}}});
    EXPECT_EQ(LocalizedString::Shared::close(), QStringLiteral("Schließen"));
    EXPECT_EQ(LocalizedString::text(QStringLiteral("shared_close")), QStringLiteral("Schließen"));
}

TEST_F(LocalizedStringTest, AliasesAndSharedKeysReadTheSameEntry)
{
    install({
        {QStringLiteral("shared_to"), Entry{QStringLiteral("to"), {}, false}},
        {QStringLiteral("shared_from"), Entry{QStringLiteral("from"), {}, false}},
        {QStringLiteral("shared_or"), Entry{QStringLiteral("or"), {}, false}},
        {QStringLiteral("shared_and"), Entry{QStringLiteral("and"), {}, false}},
        {QStringLiteral("btn_cancel"), Entry{QStringLiteral("Cancel"), {}, false}},
    });
    EXPECT_EQ(LocalizedString::Journey::to(), LocalizedString::Shared::to());
    EXPECT_EQ(LocalizedString::Journey::from(), QStringLiteral("from"));
    // The trailing underscore is needed because "or" and "and" are operator tokens in C++ and
    // cannot name a function.
    EXPECT_EQ(LocalizedString::UserOnboarding::or_(), QStringLiteral("or"));
    EXPECT_EQ(LocalizedString::UserOnboarding::and_(), QStringLiteral("and"));
    EXPECT_EQ(LocalizedString::Map::SortType::btn_cancel(), QStringLiteral("Cancel"));
    EXPECT_EQ(LocalizedString::ParkingTime::btn_cancel(), QStringLiteral("Cancel"));
}

TEST_F(LocalizedStringTest, PageCountFillsNumbersAsTexts)
{
    // The placeholders are %@, which take text, while the caller passes the integers 3 and 5; they
    // come out as plain digits.
    install({{QStringLiteral("onboarding_page_count"), Entry{QStringLiteral("%@ / %@"), {}, false}}});
    EXPECT_EQ(LocalizedString::Walkthrough::page_count(3, 5), QStringLiteral("3 / 5"));
    // Numbered placeholders let a translation change the order: %2$@ takes the second argument, 5,
    // and %1$@ the first, 3, giving "5 pages, page 3".
    install({{QStringLiteral("onboarding_page_count"),
              Entry{QStringLiteral("%2$@ pages, page %1$@"), {}, false}}});
    EXPECT_EQ(LocalizedString::Walkthrough::page_count(3, 5), QStringLiteral("5 pages, page 3"));
    // With no entry, the marked key stands in for the format. It has no placeholders, so both
    // numbers are dropped and the marker comes through unchanged.
    install({});
    EXPECT_EQ(LocalizedString::Walkthrough::page_count(3, 5),
              QStringLiteral("[LOC_ERR] onboarding_page_count"));
}

TEST_F(LocalizedStringTest, CountFormatChoosesThePluralForm)
{
    // The first text serves as the general form and the second as the singular. Count 1 picks
    // "Ride %d stop" and fills it to "Ride 1 stop"; count 4 picks "Ride %d stops". The "trains"
    // texts have no placeholder, so there the count only selects the form.
    install({{QStringLiteral("ride_stops"),
              Entry{QStringLiteral("Ride %d stops"), QStringLiteral("Ride %d stop"), true}},
             {QStringLiteral("trains"), Entry{QStringLiteral("trains"), QStringLiteral("train"), true}}});
    EXPECT_EQ(LocalizedString::countFormat(QStringLiteral("ride_stops"), 1), QStringLiteral("Ride 1 stop"));
    EXPECT_EQ(LocalizedString::countFormat(QStringLiteral("ride_stops"), 4), QStringLiteral("Ride 4 stops"));
    EXPECT_EQ(LocalizedString::countFormat(QStringLiteral("trains"), 2), QStringLiteral("trains"));
    // A member over a plural entry reads its singular form.
    EXPECT_EQ(LocalizedString::JourneyType::train(), QStringLiteral("train"));
}

// The app's own table, as bundled: the members read its entries (each key is checked when the
// accessors are generated), and the texts that callers fill have the placeholders the callers pass.
class BundledTable : public ::testing::Test {
protected:
    // The bytes are read once and parsed twice: into m_object as the expected side, and by
    // loadJson as the table under test. A failed ASSERT here makes GoogleTest skip the test body,
    // so no test runs against a half-loaded table.
    void SetUp() override
    {
        QFile file(QString::fromLatin1(platform::StringTable::resourcePath));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray json = file.readAll();
        m_object = QJsonDocument::fromJson(json).object();
        ASSERT_TRUE(platform::StringTable::loadJson(json));
    }
    void TearDown() override { platform::StringTable::install({}); }
    // The bundled JSON as parsed by Qt, independent of StringTable, so that expected values don't
    // come from the code being tested.
    QJsonObject m_object;
};

TEST_F(BundledTable, MembersReadTheBundledEntries)
{
    EXPECT_EQ(LocalizedString::Shared::close(), m_object.value(QStringLiteral("shared_close")).toString());
    EXPECT_EQ(LocalizedString::Error::poi_api_timeout(),
              m_object.value(QStringLiteral("error_POI_API_timeout")).toString());
    // In the JSON a plural entry is an object with the forms "one" and "other"; the member without
    // a count must match "one".
    EXPECT_EQ(LocalizedString::JourneyType::ferry(),
              m_object.value(QStringLiteral("ferries")).toObject().value(QStringLiteral("one")).toString());
}

TEST_F(BundledTable, DirectKeysHaveTheirPlaceholders)
{
    using Args = QList<kit::LocalizedFormat::Arg>;
    EXPECT_EQ(LocalizedString::Walkthrough::page_count(2, 3), QStringLiteral("2 of 3"));
    // Each of these texts is filled with one argument. The guillemets make that argument easy to
    // tell from the text around it.
    for (const char* key :
         {"sign_in_verify_phone_number", "journey_leave_at_from", "settings_deactivate_account_info_message",
          "settings_contact_support_alert_message"}) {
        const QString text = LocalizedString::format(QString::fromLatin1(key), Args{QStringLiteral("«arg»")});
        EXPECT_TRUE(text.contains(QStringLiteral("«arg»"))) << key;
        // An unfilled placeholder stays visible, so a text that asks for a second argument, or
        // uses an unsupported conversion, leaves a percent sign and fails here.
        EXPECT_FALSE(text.contains(QLatin1Char('%'))) << key;
    }
    EXPECT_EQ(LocalizedString::countFormat(QStringLiteral("ride_stops"), 1), QStringLiteral("Ride 1 stop"));
    EXPECT_EQ(LocalizedString::countFormat(QStringLiteral("ride_stops"), 3), QStringLiteral("Ride 3 stops"));
    // Unit words: the callers write the number before them.
    EXPECT_EQ(LocalizedString::countFormat(QStringLiteral("shared_mins"), 1), QStringLiteral("min"));
    EXPECT_EQ(LocalizedString::countFormat(QStringLiteral("shared_hrs"), 2), QStringLiteral("hrs"));
    EXPECT_EQ(LocalizedString::countFormat(QStringLiteral("trains"), 1),
              LocalizedString::JourneyType::train());
}

// The texts that describe a control say what it does: the rating's reasons take one choice, the guest's
// sign-in alert serves both favourites and offers, the sign-up box is the agreement to the privacy
// notice it opens (its value goes nowhere else). Durations shown compactly are read in words.
TEST_F(BundledTable, TextsSayWhatTheirControlsDo)
{
    const std::pair<const char*, const char*> texts[] = {
        {"end_of_trip_submission_message", "Choose the one reason that fits best."},
        {"sign_in_required_offers_title", "Sign in to continue"},
        {"sign_in_required_offers_message",
         "Sign in to keep your favourites and see partner offers and discounts."},
        {"sign_up_marketing_consent", "I have read and agree to the privacy notice."},
        {"accessibility_clear_nickname", "Clear nickname"}};
    for (const auto& [key, text] : texts)
        EXPECT_EQ(LocalizedString::text(QString::fromLatin1(key)), QString::fromUtf8(text)) << key;
    // The unit agrees with its own number: 11 gives "minutes", while 1 gives "hour" and "minute".
    EXPECT_EQ(kit::DurationFormatter::spoken(QStringLiteral("11mins")), QStringLiteral("11 minutes"));
    EXPECT_EQ(kit::DurationFormatter::spoken(QStringLiteral("1hr 1min")), QStringLiteral("1 hour 1 minute"));
}

TEST_F(BundledTable, EveryEntryIsTextOrAPluralPair)
{
    // Walks the whole JSON, so a newly added entry is covered without touching the test. A plural
    // object lacking a form fails too, because value() then returns an undefined value, for which
    // isString() is false.
    for (auto it = m_object.begin(); it != m_object.end(); ++it) {
        if (it->isObject()) {
            for (const char* form : {"one", "other"}) {
                const QJsonValue text = it->toObject().value(QLatin1String(form));
                EXPECT_TRUE(text.isString() && !text.toString().isEmpty()) << it.key().toStdString() << form;
            }
        } else {
            EXPECT_TRUE(it->isString() && !it->toString().isEmpty()) << it.key().toStdString();
        }
    }
}

} // namespace
