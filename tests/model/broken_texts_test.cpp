/*
 * Checks how broken texts in JSON answers are mended, first on small hand-written answers and then
 * on the app's answer fixtures. The table test calls BrokenTexts::mend directly and compares the
 * mended bytes and the two path lists; the second test feeds input that must still fail to
 * StopsAnswer::parse. The fixture test takes a reader from readings() by path prefix, reads the
 * fixture untouched, damages one text found by textsInEntries, reads again and lets alike compare
 * the two readings. The comparison works because the readers reduce their decoded values to
 * QJsonValue. Console output is captured, so the test can also demand the line that reports the
 * damage.
 */
#include "canonical.h"
#include "model/broken_texts.h"
#include "model/geojson_decoder.h"
#include "model/json_reader.h"
#include "model/poi_parking_item.h"
#include "model/region_answer.h"
#include "platform/console_capture.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using model::BrokenTexts;

namespace {

// The mark alike looks for to tell a mended text from one that changed for another reason.
const QString replacement = QString(QChar(0xfffd));

} // namespace

// A broken text reads with U+FFFD in place of what is broken; the entry holding a broken id is cut out
// with its separator; the rest of the answer is left as it is.
TEST(BrokenTexts, ABrokenTextIsReplacedAndABrokenIdCutsItsEntry)
{
    // The two lists hold paths such as features[1].name, in the order the mending reports them. A
    // text outside objects and lists has the empty path, so {""} means one text was replaced,
    // while {} means none was.
    struct Case {
        const char* what;
        QByteArray answer;
        const char* mended; // nullptr: nothing to mend
        QStringList replaced;
        QStringList passedOver;
    };
    // Some byte strings are split into adjacent literals because a hex escape takes in as many hex
    // digits as follow: "\xff" directly before b would be read as \xffb. The expected counts
    // differ by kind: ED A0 80 gives three U+FFFD, C0 AF gives two, and the cut-off E2 82 gives
    // one.
    const Case cases[] = {
        {"a text outside every object and list", R"("\ud800")", R"("\ufffd")", {""}, {}},
        {"a text after the answer's object closed", R"({"id":"a"}"\ud800")", R"({"id":"a"}"\ufffd")", {""}, {}},
        {"a lone high surrogate in a feature's name",
         R"({"features":[{"id":"a"},{"id":"b","name":"Flinders \ud800St"},{"id":"c"}]})",
         R"({"features":[{"id":"a"},{"id":"b","name":"Flinders \ufffdSt"},{"id":"c"}]})",
         {"features[1].name"},
         {}},
        {"raw bytes that are not UTF-8, each ill-formed part one U+FFFD",
         "[{\"n\":\"a\xff"
         "b\xed\xa0\x80"
         "c\xc0\xaf"
         "d\xe2\x82\"}]",
         "[{\"n\":\"a\xef\xbf\xbd"
         "b\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"
         "c\xef\xbf\xbd\xef\xbf\xbd"
         "d\xef\xbf\xbd\"}]",
         {"[0].n"},
         {}},
        {"well-formed texts beyond ASCII are left alone",
         "[{\"n\":\"\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf\\ud83d\\ude00\\\\ud800\",\"m\":"
         "\"\\udfff\"}]",
         "[{\"n\":\"\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf\\ud83d\\ude00\\\\ud800\",\"m\":"
         "\"\\ufffd\"}]",
         {"[0].m"},
         {}},
        {"a broken id: the first and the last entry",
         R"({"features":[{"p":{"id":"\ud800"}},{"n":"x"},{"stopId":"y"},{"routeId":"\udfff"}]})",
         R"({"features":[{"n":"x"},{"stopId":"y"}]})",
         {},
         {"features[0]", "features[3]"}},
        {"a broken id in a nested list cuts only the innermost entry",
         R"({"data":{"stops":[{"routes":[{"id":"\ud801","name":"\ud801"},{"id":"r"}]},{"p":{}}]}})",
         R"({"data":{"stops":[{"routes":[{"id":"r"}]},{"p":{}}]}})",
         {},
         {"data.stops[0].routes[0]"}},
        {"an id in a list of ids",
         "{\"disruptionIds\":[\"a\",\"\xff\",\"c\"],\"tags\":[\"\xff\"]}",
         "{\"disruptionIds\":[\"a\",\"c\"],\"tags\":[\"\xef\xbf\xbd\"]}",
         {"tags[0]"},
         {"disruptionIds[1]"}},
        {"every entry",
         R"({"features":[{"id":"\uDBFF"},{"id":"\uDC00"}],"bbox":[1,2]})",
         R"({"features":[],"bbox":[1,2]})",
         {},
         {"features[0]", "features[1]"}},
        {"a pretty-printed answer",
         "{\n  \"features\": [\n    {\"id\": \"a\"},\n    {\"id\": \"\\ud800\"},\n    {\"id\": "
         "\"c\"}\n  ]\n}",
         "{\n  \"features\": [{\"id\": \"a\"},{\"id\": \"c\"}\n  ]\n}",
         {},
         {"features[1]"}},
        {"a key", "{\"a\xff\":[1]}", "{\"a\xef\xbf\xbd\":[1]}", {"a\xef\xbf\xbd"}, {}},
        // Nothing to mend.
        {"a whole pair and an escaped backslash", R"([{"n":"\ud83d\ude00 \\ud800"}])", nullptr, {}, {}},
        {"an id outside every list", R"({"id":"\ud800","features":[{"n":"a"}]})", nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto mended = BrokenTexts::mend(c.answer);
        // With nothing to mend, mend has to return an empty result rather than a copy of the
        // input, and the checks below must be skipped because they look inside the result.
        if (!c.mended) {
            EXPECT_FALSE(mended);
            continue;
        }
        // A fatal check, since the next lines dereference the result.
        ASSERT_TRUE(mended);
        EXPECT_EQ(mended->bytes, QByteArray(c.mended));
        EXPECT_EQ(mended->replaced, c.replaced);
        EXPECT_EQ(mended->passedOver, c.passedOver);
    }
}

// Whatever the parser refuses for any other reason is refused as before, with no console line.
TEST(BrokenTexts, AnAnswerThatIsNotJsonStillFails)
{
    // Set up before the first parse and read after the last, so one check at the end covers the
    // four inputs together.
    platform::ConsoleCapture console;
    // In turn: a string that never closes, a raw byte outside any string, a broken id with no list
    // entry to cut, and two byte-order marks, where the fixture test below shows that a single one
    // is accepted.
    for (const QByteArray& bytes :
         {QByteArray(R"({"features":[{"n":"\ud800)"), QByteArray("{\"features\":[\xff]}"),
          QByteArray(R"({"id":"\ud800","features":[]})"), QByteArray("\xef\xbb\xbf\xef\xbb\xbf{}")}) {
        SCOPED_TRACE(bytes.toStdString());
        const auto answer = model::StopsAnswer::parse(bytes);
        ASSERT_FALSE(answer.ok());
        EXPECT_EQ(answer.error().kind, model::DecodingError::Kind::badJson);
    }
    EXPECT_TRUE(console.lines().isEmpty());
}

namespace {

// An answer as the app reads it, in a form two readings compare by; nothing with the error when it
// fails.
using Reading = std::function<std::optional<QJsonValue>(const QByteArray& bytes, QString& error)>;

// On failure the description goes into error and nothing is returned; on success error keeps
// whatever it held before. Callers name T explicitly, because it can't be deduced from a lambda
// passed where a std::function is expected.
template <class T>
std::optional<QJsonValue> outcome(const model::Decoded<T>& decoded, QString& error,
                                  const std::function<QJsonValue(const T&)>& form)
{
    if (!decoded.ok()) {
        error = decoded.error().description();
        return std::nullopt;
    }
    return form(decoded.value());
}

// Suits types that model::decode handles and that have a canonical::of overload, which is picked
// by T. The zone is fixed at UTC, not taken from the machine running the test.
template <class T>
Reading decoding()
{
    return [](const QByteArray& bytes, QString& error) {
        return outcome<T>(model::decode<T>(bytes, QTimeZone::utc()), error,
                          [](const T& value) { return QJsonValue(canonical::of(value)); });
    };
}

// The reader of every answer the app decodes, by where its fixtures are; the first that matches.
const std::vector<std::pair<QString, Reading>>& readings()
{
    using namespace model;
    // Order matters, as the lookup takes the first prefix that fits:
    // "points-of-interest/stop_details" has to stand before "points-of-interest/", or stop details
    // would go to the region reader. The vector is static so that begin() and end() from separate
    // calls belong to the same container.
    static const std::vector<std::pair<QString, Reading>> all = {
        {"app-config/", decoding<LaunchConfiguration>()},
        {"departures/", decoding<ScheduledDepartures>()},
        {"timetable/", decoding<DepartureTimetable>()},
        {"journeys/", decoding<JourneyRoutes>()},
        {"favourites/",
         [](const QByteArray& bytes, QString& error) {
             return outcome<QList<Favouritable>>(
                 decodeFavouritableResults(bytes), error,
                 [](const QList<Favouritable>& list) { return QJsonValue(canonical::of(list)); });
         }},
        {"parking-details/",
         [](const QByteArray& bytes, QString& error) {
             return outcome<POIParking>(GeoJSONDecoder::decodePOIParking(bytes), error,
                                        [](const POIParking& p) { return QJsonValue(canonical::of(p)); });
         }},
        {"points-of-interest/stop_details",
         [](const QByteArray& bytes, QString& error) {
             return outcome<GeoJSONFeature<PointOfInterest>>(
                 GeoJSONDecoder::decodePointOfInterest(bytes), error,
                 [](const GeoJSONFeature<PointOfInterest>& f) {
                     // Just the properties are compared; the feature's own geometry beside them is
                     // not part of this reading.
                     return QJsonValue(canonical::of(f.properties));
                 });
         }},
        // The map's region answers: the map reads the parsed answer in place.
        {"points-of-interest/",
         [](const QByteArray& bytes, QString& error) {
             return outcome<StopsAnswer>(StopsAnswer::parse(bytes), error, [](const StopsAnswer& answer) {
                 return QJsonValue::fromVariant(json::Object(answer.root().get_object().value()).dynamic());
             });
         }},
        {"parking-locations/",
         [](const QByteArray& bytes, QString& error) {
             return outcome<ParkingAnswer>(
                 ParkingAnswer::parse(bytes), error, [](const ParkingAnswer& answer) {
                     // An item is reduced to four fields, so a difference in any other field goes
                     // unnoticed here. A new text field has to be added to this array to be
                     // covered.
                     QJsonArray items;
                     for (const POIParkingItem& item : POIParkingItem::pOIParkingFromData(answer, {}))
                         items.append(QJsonArray{item.pointID(), item.name, item.address, item.suburb});
                     return QJsonValue(items);
                 });
         }},
        {"places/",
         [](const QByteArray& bytes, QString& error) {
             return outcome<QList<DestinationResult>>(GeoJSONDecoder::decodeSearchDestinationResults(bytes),
                                                      error, [](const QList<DestinationResult>& results) {
                                                          QJsonArray list;
                                                          for (const DestinationResult& result : results)
                                                              list.append(
                                                                  QJsonValue::fromVariant(result.toJson()));
                                                          return QJsonValue(list);
                                                      });
         }},
    };
    return all;
}

// Every answer fixture (the expected forms beside them are not answers).
QStringList answerFixtures()
{
    QStringList fixtures;
    QDirIterator it(QStringLiteral(LUMRA_FIXTURES_DIR), {QStringLiteral("*.json")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // sizeof counts the literal's closing null byte, and that one extra stands for the slash
        // after the directory. With "/f" it is 3, so "/f/places/a.json" becomes "places/a.json".
        // This holds while the directory is defined without a trailing slash.
        const QString path = it.next().mid(qsizetype(sizeof(LUMRA_FIXTURES_DIR)));
        if (!path.endsWith(QLatin1String(".expected.json")))
            fixtures.append(path);
    }
    // QDirIterator gives no fixed order; sorting keeps the run and its output the same from one
    // machine to the next.
    fixtures.sort();
    return fixtures;
}

// A text value inside a list entry: where its characters start, and the member it is the value of.
struct Text {
    // A byte offset just past the opening quote. In {"f":[{"id":"ab"}]} the text ab has at = 13
    // and key id. The key is kept as written in the bytes, with escapes undecoded.
    qsizetype at = 0;
    QByteArray key;
};

// The texts inside list entries, in the order they are written.
std::vector<Text> textsInEntries(const QByteArray& bytes)
{
    // One object or list still open at the current byte. In an object expectsKey tells a key from
    // a value: it is set by the opening brace and by a comma, and cleared once the key has been
    // read.
    struct Frame {
        bool isList;
        QByteArray key;
        bool expectsKey;
    };
    std::vector<Frame> frames;
    std::vector<Text> texts;
    // A small scanner for JSON that is already known to be complete, with an object or a list at
    // its root. It looks for closing quotes without a bounds check and reads the innermost frame
    // without asking whether there is one, so call it on bytes a reader has accepted.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '{' || c == '[') {
            frames.push_back({c == '[', {}, c == '{'});
        } else if (c == '}' || c == ']') {
            frames.pop_back();
        } else if (c == ',' && !frames.back().isList) {
            frames.back().expectsKey = true;
        } else if (c == '"') {
            const qsizetype start = i + 1;
            for (++i; bytes[i] != '"'; ++i) {
                if (bytes[i] == '\\')
                    ++i;
            }
            const QByteArray text = bytes.mid(start, i - start);
            if (!frames.back().isList && frames.back().expectsKey) {
                frames.back().key = text;
                frames.back().expectsKey = false;
            } else if (std::any_of(frames.begin(), frames.end(), [](const Frame& f) { return f.isList; })) {
                // A list element has no key of its own and takes the one its list stands under: in
                // {"tags":["x"]} the text x gets the key tags. In a list at the root, or directly
                // inside another list, the key is empty.
                const bool element = frames.back().isList;
                texts.push_back(
                    {start, element ? (frames.size() >= 2 ? frames[frames.size() - 2].key : QByteArray())
                                    : frames.back().key});
            }
        }
    }
    return texts;
}

// Texts shown as they come, which no reader checks against a list of words.
bool isFreeText(const QByteArray& key)
{
    // Matched exactly and with case. Add a key only if its value can be any text: a value that a
    // reader maps to a fixed set of words could make the whole answer fail or change a field that
    // isn't a text.
    static const QByteArrayList keys = {"name",
                                        "title",
                                        "description",
                                        "address",
                                        "suburb",
                                        "label",
                                        "direction",
                                        "departureArea",
                                        "stopName",
                                        "notes",
                                        "departureDescription",
                                        "instruction",
                                        "codeDescription"};
    return keys.contains(key);
}

// Whether the damaged reading is the clean one but for texts holding U+FFFD and, where allowed, one
// list entry passed over.
bool alike(const QJsonValue& clean, const QJsonValue& damaged, int& drops)
{
    // drops is shared by the whole recursion, so the one permitted missing entry is counted across
    // the entire answer and not per list. The caller sets it to 0 before each comparison.
    if (clean.type() != damaged.type())
        return false;
    if (clean.isString())
        return clean == damaged || damaged.toString().contains(replacement);
    if (clean.isObject()) {
        const QJsonObject a = clean.toObject();
        const QJsonObject b = damaged.toObject();
        // QJsonObject returns its keys sorted, so the order of members plays no part, but a member
        // that appears or vanishes counts as a difference.
        if (a.keys() != b.keys())
            return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!alike(it.value(), b.value(it.key()), drops))
                return false;
        }
        return true;
    }
    if (clean.isArray()) {
        const QJsonArray a = clean.toArray();
        const QJsonArray b = damaged.toArray();
        if (b.size() != a.size() && b.size() != a.size() - 1)
            return false;
        // Walks both lists with j lagging behind once an entry is missing. For clean [A,B,C] and
        // damaged [A,C], A matches, B does not match C and counts as the drop, then C matches and
        // j ends at 2, the damaged size.
        qsizetype j = 0;
        for (qsizetype k = 0; k < a.size(); ++k) {
            if (j < b.size() && alike(a[k], b[j], drops)) {
                ++j;
                continue;
            }
            if (++drops > 1)
                return false;
        }
        // Entries left over in the damaged list mean that something there had no counterpart,
        // which is a difference even with a single drop.
        return j == b.size();
    }
    return clean == damaged;
}

} // namespace

// Every answer the app reads, with one broken text inside a list entry (a lone surrogate escape, or raw
// bytes that are not UTF-8), or with a byte-order mark in front: the answer reads, the text with U+FFFD
// in place of what is broken, and where the text is an id that one entry is passed over with a console
// line. A fixture added under tests/fixtures joins the table.
TEST(BrokenTexts, EveryAnswerReadsWithABrokenTextInAnEntry)
{
    const QStringList fixtures = answerFixtures();
    // A floor that keeps the test from passing on a wrong or nearly empty fixture directory.
    ASSERT_GE(fixtures.size(), 10);
    // The first damage is six ASCII characters that form a JSON escape; the others are raw bytes
    // put straight into the text.
    const std::pair<const char*, QByteArray> damages[] = {
        {"a lone surrogate escape", "\\ud800"},
        {"FF", "\xff"},
        {"ED A0 80 (a surrogate written in UTF-8)", "\xed\xa0\x80"},
        {"C0 AF (an overlong form)", "\xc0\xaf"},
    };
    int cases = 0;
    int passedOver = 0;
    for (const QString& fixture : fixtures) {
        SCOPED_TRACE(fixture.toStdString());
        const auto reading = std::find_if(readings().begin(), readings().end(),
                                          [&](const auto& r) { return fixture.startsWith(r.first); });
        ASSERT_NE(reading, readings().end()) << "no reader for this answer: add one to readings()";
        const QByteArray bytes = canonical::readFixture(fixture);
        platform::ConsoleCapture console;
        QString error;
        // The reading of the untouched fixture is the yardstick for the damaged ones, so the test
        // stops if it fails.
        const auto clean = reading->second(bytes, error);
        ASSERT_TRUE(clean) << error.toStdString();

        // Where to break a text: the first free text and the last id inside a list entry (the first is
        // often the answer's only feature, whose id no entry can stand in for).
        std::vector<std::pair<Text, bool>> places;
        const std::vector<Text> texts = textsInEntries(bytes);
        const auto freeText =
            std::find_if(texts.begin(), texts.end(), [](const Text& t) { return isFreeText(t.key); });
        if (freeText != texts.end())
            places.emplace_back(*freeText, false);
        // Searching from the back finds the last id. BrokenTexts itself says which keys are ids,
        // so the test keeps no list of its own.
        const auto id = std::find_if(texts.rbegin(), texts.rend(),
                                     [](const Text& t) { return BrokenTexts::isIdKey(t.key); });
        if (id != texts.rend())
            places.emplace_back(*id, true);
        // Without this a fixture with neither kind of text would pass with none of its texts
        // damaged.
        ASSERT_FALSE(places.empty()) << "no text inside a list entry to break";

        for (const auto& [text, isId] : places) {
            for (const auto& [what, damage] : damages) {
                SCOPED_TRACE(std::string(what) + " in \"" + text.key.toStdString() + "\"");
                ++cases;
                // Lines from the previous case would otherwise satisfy the check on the console
                // below.
                console.clear();
                // A fresh copy for each case, because the offset in text.at counts from the
                // undamaged bytes and damages must not pile up.
                QByteArray damaged = bytes;
                damaged.insert(text.at, damage);
                const auto read = reading->second(damaged, error);
                // Recorded without ending the test, so that the remaining damages and fixtures
                // still run.
                if (!read) {
                    ADD_FAILURE() << "the answer fails: " << error.toStdString();
                    continue;
                }
                int drops = 0;
                EXPECT_TRUE(alike(*clean, *read, drops))
                    << QJsonDocument(read->isObject() ? QJsonDocument(read->toObject())
                                                      : QJsonDocument(read->toArray()))
                           .toJson()
                           .toStdString();
                // A broken free text must not cost an entry. For an id both no drop and one drop
                // are accepted here, and the console line checked below is what has to show that
                // the entry was passed over.
                EXPECT_TRUE(isId || drops == 0);
                passedOver += drops;
                const QString line = isId ? QStringLiteral("Passed over an entry whose id is broken")
                                          : QStringLiteral("U+FFFD");
                EXPECT_TRUE(console.lines().join('\n').contains(line))
                    << console.lines().join('\n').toStdString();
            }
        }

        SCOPED_TRACE("a byte-order mark");
        // A fixture with both a free text and an id makes 2 × 4 + 1 = 9 cases. With the mark in
        // front nothing is broken, so the reading has to equal the clean one exactly instead of
        // being merely alike.
        ++cases;
        console.clear();
        const auto marked = reading->second("\xef\xbb\xbf" + bytes, error);
        if (marked)
            EXPECT_EQ(*marked, *clean);
        else
            ADD_FAILURE() << "the answer fails: " << error.toStdString();
    }
    std::cout << "[ BrokenTexts ] " << fixtures.size() << " answers, " << cases << " cases, " << passedOver
              << " entries passed over\n";
}
