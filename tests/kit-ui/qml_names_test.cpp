#include "kit/ui/kit_theme.h"
#include "platform/string_table.h"
#include "support/qml_name_reads.h"
#include "support/scoped_edition.h"

#include <QColor>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

// The views read texts and colours by name, which no compiler checks: a name missing from the tables
// shows as an empty or "[LOC_ERR]" text, or a colour QML cannot assign. These tests read every .qml
// file of the source tree and look each name up in the bundled tables.

using testsupport::QmlNameRead;
using testsupport::QmlNameReads;

namespace {

// A read whose name is built at run time. Its names are the literals that `pattern` finds in the same
// file (a model written in the view), or a family spelled out here, or they come from C++ and
// `checkedBy` names the test that looks them up.
struct BuiltName {
    const char* file;
    const char* argument;
    const char* pattern = nullptr;
    QStringList names = {};
    const char* checkedBy = nullptr;
};

// The cycling legend's four levels ("lts1" .. "lts4" in the view), by their number.
QStringList levels(const QString& prefix)
{
    return {prefix + u'1', prefix + u'2', prefix + u'3', prefix + u'4'};
}

const std::vector<BuiltName> builtTextKeys{
    {.file = "favourites/qml/FavouriteKindChip.qml",
     .argument = "root.titleKey",
     .pattern = R"(titleKey:\s*(\[[^\]]*\][^\n]*))"},
    {.file = "shell/qml/OnboardingWalkthroughView.qml",
     .argument = "key",
     .pattern = R"(\bstyled\(([^)]*)\))"},
    {.file = "map/qml/PublicTransportLegendView.qml",
     .argument = "row.modelData.id",
     .pattern = R"(\{\s*id:\s*("[^"]*"))"},
    {.file = "map/qml/ParkingLegendView.qml",
     .argument = "offStreetRow.modelData.key",
     .pattern = R"(\bkey:\s*("[^"]*"))"},
    {.file = "map/qml/ParkingLegendView.qml",
     .argument = "onStreetRow.modelData.key",
     .pattern = R"(\bkey:\s*("[^"]*"))"},
    // Each parking kind's section title, from the kinds' table (map/parking_kind.cpp).
    {.file = "map/qml/ParkingLegendView.qml",
     .argument = "section.modelData.titleKey",
     .names = {QStringLiteral("map_parkingLegend_off_street_title"),
               QStringLiteral("map_parkingLegend_on_street_title")}},
    {.file = "map/qml/BikingLegendView.qml",
     .argument = "\"map_bikeLegend_title\" + (level.index + 1)",
     .names = levels(QStringLiteral("map_bikeLegend_title"))},
    {.file = "map/qml/BikingLegendView.qml",
     .argument = "\"map_bikeLegend_desc\" + (level.index + 1)",
     .names = levels(QStringLiteral("map_bikeLegend_desc"))},
    {.file = "guidance/qml/EndOfTripFeedbackView.qml",
     .argument = "rating.modelData.title",
     .pattern = R"(\btitle:\s*("[^"]*"))"},
};

const std::vector<BuiltName> builtColourNames{
    {.file = "parking/qml/POIParkingDetailsCardView.qml",
     .argument = "root.content.availabilityColor",
     .checkedBy = "parking.CarParkTexts.EachAvailabilityHasAThemeColour"},
    {.file = "search/qml/SearchDestinationListItemView.qml",
     .argument = "root.row.bgIconColor",
     .checkedBy = "search.SearchRowBadge.ItsColoursAreThemeColours"},
    {.file = "search/qml/SearchDestinationListItemView.qml",
     .argument = "root.row.fgIconColor",
     .checkedBy = "search.SearchRowBadge.ItsColoursAreThemeColours"},
};

const QmlNameReads& views()
{
    static const QmlNameReads reads(QStringLiteral(LUMRA_SOURCE_DIR "/src"));
    return reads;
}

// Every name the reads can take, each with where it is read; a built one must be listed, and every
// listed one must still be read, so the list follows the views.
QList<QmlNameRead> withBuiltNames(QList<QmlNameRead> reads, const std::vector<BuiltName>& built)
{
    std::vector<bool> used(built.size(), false);
    for (QmlNameRead& read : reads) {
        if (!read.names.isEmpty())
            continue;
        bool listed = false;
        for (size_t i = 0; i < built.size(); ++i) {
            if (read.file != QLatin1String(built[i].file) ||
                read.argument != QLatin1String(built[i].argument))
                continue;
            listed = used[i] = true;
            if (built[i].pattern) {
                read.names = views().literalsIn(read.file, QString::fromLatin1(built[i].pattern));
                EXPECT_FALSE(read.names.isEmpty())
                    << read.where().toStdString() << ": no names found for " << built[i].argument;
            } else {
                read.names = built[i].names;
            }
        }
        EXPECT_TRUE(listed) << read.where().toStdString() << " reads a name built at run time, \""
                            << read.argument.toStdString() << "\": list it with where its names come from";
    }
    for (size_t i = 0; i < built.size(); ++i)
        EXPECT_TRUE(used[i]) << built[i].file << " no longer reads " << built[i].argument;
    return reads;
}

} // namespace

TEST(QmlNames, EveryTextKeyOfTheViewsIsInTheStringTable)
{
    QFile file(QString::fromLatin1(platform::StringTable::resourcePath));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
    ASSERT_FALSE(table.isEmpty());
    ASSERT_GT(views().fileCount(), 100);

    // One table serves every edition.
    QList<QmlNameRead> reads = views().calls(QStringLiteral("Theme.text"));
    reads += views().calls(QStringLiteral("Texts.format"));
    ASSERT_GT(reads.size(), 100);
    for (const QmlNameRead& read : withBuiltNames(reads, builtTextKeys)) {
        for (const QString& key : read.names)
            EXPECT_TRUE(table.contains(key))
                << read.where().toStdString() << ": no text \"" << key.toStdString() << '"';
    }
}

TEST(QmlNames, EveryColourOfTheViewsIsInTheThemeInEachEditionAndAppearance)
{
    const QList<QmlNameRead> reads =
        withBuiltNames(views().members(QStringLiteral("Theme.colors")), builtColourNames);
    ASSERT_GT(reads.size(), 300);
    for (const char* edition : {"lumra", "qorin", "vesk"}) {
        const testsupport::ScopedEdition scoped{QString::fromLatin1(edition)};
        kit::KitTheme theme(nullptr);
        for (const bool dark : {false, true}) {
            theme.setIsDark(dark);
            QStringList missing;
            for (const QmlNameRead& read : reads) {
                for (const QString& name : read.names) {
                    if (!theme.colors()->value(name).value<QColor>().isValid())
                        missing.append(read.where() + QStringLiteral(": ") + name);
                }
            }
            missing.removeDuplicates();
            EXPECT_TRUE(missing.isEmpty()) << edition << (dark ? " dark" : " light") << ", no colour for\n"
                                           << missing.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// A colour read by a known name is in the tables (above), so a value after `??` could only hide one
// that went missing, in the one view that has it.
TEST(QmlNames, AColourReadByItsNameHasNoStandIn)
{
    for (const QmlNameRead& read : views().members(QStringLiteral("Theme.colors"))) {
        if (!read.names.isEmpty()) {
            EXPECT_TRUE(read.fallback.isEmpty())
                << read.where().toStdString() << ": Theme.colors." << read.argument.toStdString() << " ?? "
                << read.fallback.toStdString();
        }
    }
}

TEST(QmlNames, TheScanTellsLiteralChosenAndBuiltNamesApartAndSkipsComments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("View.qml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"qml(Item {
    // Theme.text("commented_out") and Theme.colors.Commented
    /* Theme.colors.Blocked */
    property string a: Theme.text("plain_key")
    property string b: Theme.text(on ? "key_on" : 'key_off')
    property string c: Theme.text(root.key, 3)
    property string d: MyTheme.text("other_function") + "// not a comment" + Theme.capitalized(Theme.text("inner"))
    property color e: Theme.colors.Named ?? "#426FE1"
    property color f: Theme.colors[ "Indexed" ]
    property color g: Theme.colors[row.color] ?? root.textColor
    property color h: Theme.colors.Plain
})qml");
    file.close();
    const QmlNameReads reads(dir.path());

    const QList<QmlNameRead> texts = reads.calls(QStringLiteral("Theme.text"));
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0].where(), "View.qml:4");
    EXPECT_EQ(texts[0].names, QStringList{"plain_key"});
    EXPECT_EQ(texts[1].names, (QStringList{"key_on", "key_off"}));
    EXPECT_EQ(texts[2].argument, "root.key");
    EXPECT_TRUE(texts[2].names.isEmpty());
    EXPECT_EQ(texts[3].names, QStringList{"inner"});

    const QList<QmlNameRead> colours = reads.members(QStringLiteral("Theme.colors"));
    ASSERT_EQ(colours.size(), 4);
    EXPECT_EQ(colours[0].names, QStringList{"Named"});
    EXPECT_EQ(colours[0].fallback, "\"#426FE1\"");
    EXPECT_EQ(colours[1].names, QStringList{"Indexed"});
    EXPECT_TRUE(colours[1].fallback.isEmpty());
    EXPECT_EQ(colours[2].argument, "row.color");
    EXPECT_TRUE(colours[2].names.isEmpty());
    EXPECT_EQ(colours[2].fallback, "root.textColor");
    EXPECT_TRUE(colours[3].fallback.isEmpty());

    EXPECT_EQ(reads.literalsIn(QStringLiteral("View.qml"), QStringLiteral(R"(Theme\.text\(on \?([^)]*)\))")),
              (QStringList{"key_on", "key_off"}));
}
