/*
 * Pins down how the JSON reader treats members, numbers, lists, dates and untyped values, and how
 * long parsed data stays usable. Small texts go through json::run or model::decode, which hand the
 * root element to a reader and turn a failure into a result carrying a kind and a path. Held
 * answers are the exception: they are constructed directly, throw on bad input and are read after
 * other parsing has taken place. The last part checks that decoded route texts survive later
 * answers and the end of the thread that decoded them.
 */
#include "model/json_reader.h"
#include "model/route.h"

#include "printers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <thread>

using model::DecodingError;
using Kind = model::DecodingError::Kind;
namespace json = model::json;

namespace {

// Runs a reader on the object {"k": <value>} (or {} for a missing key).
template <class Fn>
auto onMember(const char* member, Fn fn)
{
    const QByteArray text = member ? QByteArray("{\"k\": ") + member + "}" : QByteArray("{}");
    // The result type is fixed to an optional text so that the five member rules can share one
    // check.
    return json::run<std::optional<QString>>(
        text, QTimeZone::utc(), [&](json::Element root) { return fn(json::readValue<json::Object>(root)); });
}

enum class Expect { value, absent, fails };

// One row feeds the same member text to five rules and gives the outcome expected from each.
struct RuleCase {
    const char* member; // nullptr: the key is missing
    Expect required, nullable, optional, lenient, nullOr;
};

// required and nullOr return a plain text; this wraps it so that their lambdas yield the same type
// as the other rules.
std::optional<QString> orAbsent(QString s)
{
    return s;
}

TEST(JsonRules, OptionalMemberRulesTable)
{
    // nullable accepts null but insists on the key, optional accepts both gaps, and lenient also
    // turns a wrong type into absent. nullOr replaces null with its fallback, hence a value in
    // that row, but still fails on a missing key.
    const RuleCase cases[] = {
        // member          required        nullable        optional        lenient         nullOr
        {"\"x\"", Expect::value, Expect::value, Expect::value, Expect::value, Expect::value},
        {nullptr, Expect::fails, Expect::fails, Expect::absent, Expect::absent, Expect::fails},
        {"null", Expect::fails, Expect::absent, Expect::absent, Expect::absent, Expect::value},
        {"42", Expect::fails, Expect::fails, Expect::fails, Expect::absent, Expect::fails},
        {"[\"x\"]", Expect::fails, Expect::fails, Expect::fails, Expect::absent, Expect::fails},
    };
    // An ASSERT inside this lambda returns from the lambda alone, so one failing combination does
    // not stop the rest of the table. fn is auto because the lambdas passed in have different
    // types.
    auto check = [](const char* member, Expect expect, auto fn, const char* rule) {
        SCOPED_TRACE(std::string(rule) + " on " + (member ? member : "<missing>"));
        const auto result = onMember(member, fn);
        switch (expect) {
        case Expect::value:
            ASSERT_TRUE(result.ok());
            // Checks presence, not content, so a fallback counts as a value just like a text that
            // was read.
            EXPECT_TRUE(result.value().has_value());
            break;
        case Expect::absent:
            ASSERT_TRUE(result.ok());
            EXPECT_FALSE(result.value().has_value());
            break;
        case Expect::fails:
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().path, "k");
            break;
        }
    };
    for (const auto& c : cases) {
        check(
            c.member, c.required, [](const json::Object& o) { return orAbsent(o.required<QString>("k")); },
            "required");
        check(
            c.member, c.nullable, [](const json::Object& o) { return o.nullable<QString>("k"); }, "nullable");
        check(
            c.member, c.optional, [](const json::Object& o) { return o.optional<QString>("k"); }, "optional");
        check(
            c.member, c.lenient, [](const json::Object& o) { return o.lenient<QString>("k"); }, "lenient");
        check(
            c.member, c.nullOr,
            [](const json::Object& o) {
                return orAbsent(o.nullOr<QString>("k", QStringLiteral("fallback")));
            },
            "nullOr");
    }
}

// Leaf, Branch and Root nest an object, a list and an object, which lets an error path contain
// both names and an index.
struct Leaf {
    qint64 c;
    static Leaf fromJson(json::Element v) { return {json::readValue<json::Object>(v).required<qint64>("c")}; }
};
struct Branch {
    QList<Leaf> b;
    static Branch fromJson(json::Element v)
    {
        return {json::readValue<json::Object>(v).required<QList<Leaf>>("b")};
    }
};
struct Root {
    Branch a;
    static Root fromJson(json::Element v) { return {json::readValue<json::Object>(v).required<Branch>("a")}; }
};

TEST(JsonRules, FailuresNameTheirKindAndPath)
{
    struct Case {
        const char* text;
        Kind kind;
        const char* path;
    };
    // The path grows on the way down: Root reads a, Branch reads b, the second element has index
    // 1, and its c is text, giving a.b[1].c. In the last case the element is not an object at all,
    // so the path ends at the index.
    const Case cases[] = {
        {R"({})", Kind::missingKey, "a"},
        {R"({"a": null})", Kind::nullValue, "a"},
        {R"({"a": {"b": [ {"c": 1}, {"c": "x"} ]}})", Kind::wrongType, "a.b[1].c"},
        {R"({"a": {"b": [ {"c": 1}, [] ]}})", Kind::wrongType, "a.b[1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = model::decode<Root>(QByteArray(c.text));
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind, c.kind);
        EXPECT_EQ(result.error().path, c.path);
    }
}

TEST(JsonRules, RefusesTopLevelScalarsAndBadBytes)
{
    for (const char* text : {"5", "\"text\"", "true", "null", "{\"a\":", "", "<html>"}) {
        SCOPED_TRACE(text);
        // The reader ignores its element, so the refusal has to come from run itself. The first
        // four texts are valid JSON but neither an object nor an array.
        const auto result =
            json::run<int>(QByteArray(text), QTimeZone::utc(), [](json::Element) { return 0; });
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind, Kind::badJson);
    }
}

// A held answer's "id", read after whatever was parsed since.
QString heldId(const json::HeldAnswer& answer)
{
    // The view points into the answer's own document, so the text is copied into a QString before
    // returning. A failed lookup gives an empty text, which none of the comparisons expect.
    std::string_view id;
    if (answer.root()["id"].get(id))
        return {};
    return QString::fromUtf8(id.data(), qsizetype(id.size()));
}

TEST(JsonHeldAnswers, StayReadableWhateverIsParsedWhileTheyAreHeld)
{
    // Kept in an optional so that it can be released midway while its copy lives on.
    std::optional<json::HeldAnswer> a(std::in_place, QByteArray(R"({"id":"A"})"));
    const json::HeldAnswer b(QByteArray(R"({"id":"B","more":[1,2,3]})"));
    // The thread's own parser, with a held answer parsed while its answer is read.
    const auto other =
        json::run<QString>(QByteArray(R"({"id":"other"})"), QTimeZone::utc(), [](json::Element root) {
            const json::HeldAnswer inner(QByteArray(R"({"id":"inner"})"));
            EXPECT_EQ(heldId(inner), "inner");
            return json::readValue<json::Object>(root).required<QString>("id");
        });
    EXPECT_EQ(other.value(), "other");
    // A held answer has no result object to report through, so its constructor throws.
    EXPECT_THROW(json::HeldAnswer(QByteArray(R"({"id":)")), DecodingError);
    // A's document stays with its copy; one let go is used again.
    const json::HeldAnswer copy = *a;
    a.reset();
    std::optional<json::HeldAnswer> c(std::in_place, QByteArray(R"({"id":"C"})"));
    c.reset();
    const json::HeldAnswer d(QByteArray(R"({"id":"D"})"));
    EXPECT_EQ(heldId(copy), "A");
    EXPECT_EQ(heldId(b), "B");
    EXPECT_EQ(heldId(d), "D");
}

// member is raw JSON, so a text needs its own quotes. The value is read with the strict rule,
// which makes a wrong type an error.
template <class T>
model::Decoded<T> readK(const char* member)
{
    return json::run<T>(QByteArray("{\"k\": ") + member + "}", QTimeZone::utc(), [](json::Element root) {
        return json::readValue<json::Object>(root).required<T>("k");
    });
}

TEST(JsonMembers, FoundByExactNameInAnyOrder)
{
    // Names of every length up to 21 bytes, each with a twin of the same length that differs in one
    // byte only (first, middle or last), so that a comparison skipping any byte would mix them up.
    QByteArray text = "{";
    QList<std::string> names;
    for (int length = 1; length <= 21; ++length) {
        std::string name;
        for (int i = 0; i < length; ++i)
            name += char('a' + i);
        std::string twin = name;
        // The remainder by 3 picks the changed byte: length 3 gives Zbc, length 4 changes index 2
        // to give abZd, and length 5 gives abcdZ.
        twin[size_t(length % 3 == 0 ? 0 : length % 3 == 1 ? length / 2 : length - 1)] = 'Z';
        // The twin goes in first, so a scan from the front meets the near miss before the right
        // name.
        for (const std::string& key : {twin, name}) {
            if (text.size() > 1)
                text += ',';
            // The value repeats the key, so the text found shows which member was matched.
            text += '"' + QByteArray::fromStdString(key) + "\":\"" + QByteArray::fromStdString(key) + '"';
        }
        names.append(name);
    }
    text += '}';
    const auto result = json::run<QStringList>(text, QTimeZone::utc(), [&](json::Element root) {
        const auto object = json::readValue<json::Object>(root);
        QStringList found;
        // Backwards, forwards and absent: the lookup order must not matter.
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            found.append(object.required<QString>(*it));
        for (const std::string& name : names)
            found.append(object.required<QString>(name));
        // Near misses: an empty name, a single letter not in use, one letter more than the longest
        // name, a difference in case alone, and the inside of a longer name. An absent name adds
        // an empty text, so a wrong hit shows up.
        for (const char* absent : {"", "y", "abcdefghijklmnopqrstuv", "abcdefghijklmnopqrsTu", "bcd"})
            found.append(object.contains(absent) ? QStringLiteral("found ") + absent : QString());
        return found;
    });
    ASSERT_TRUE(result.ok()) << result.error().description().toStdString();
    const QStringList& found = result.value();
    ASSERT_EQ(found.size(), 2 * names.size() + 5);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The first half was collected backwards, so names[0] sits at index 20 of the 21, while
        // the second half starts at index 21 in order.
        EXPECT_EQ(found[names.size() - 1 - i], QString::fromStdString(names[i]));
        EXPECT_EQ(found[names.size() + i], QString::fromStdString(names[i]));
    }
    for (qsizetype i = 2 * names.size(); i < found.size(); ++i)
        EXPECT_EQ(found[i], QString());
}

TEST(JsonNumbers, WholeNumbersAndFractionsStayApart)
{
    EXPECT_EQ(readK<qint64>("12").value(), 12);
    EXPECT_EQ(readK<qint64>("-45").value(), -45);
    // A fraction of zero still counts as a whole number; 12.5 is refused, not rounded.
    EXPECT_EQ(readK<qint64>("12.0").value(), 12);
    EXPECT_EQ(readK<qint64>("12.5").error().kind, Kind::wrongType);
    EXPECT_EQ(readK<qint64>("\"12\"").error().kind, Kind::wrongType);
    EXPECT_EQ(readK<bool>("1").error().kind, Kind::wrongType);
    EXPECT_EQ(readK<double>("3").value(), 3.0);
}

TEST(JsonNumbers, OutOfRangeNumbersNeverWrap)
{
    // Beyond 64 bits a whole number reads as -1; beyond single precision a float saturates.
    EXPECT_EQ(readK<qint64>("9223372036854775807").value(), INT64_MAX);
    // One above the largest signed value, where wrapping would give the smallest. The next value
    // fits an unsigned 64-bit integer but reads as -1 too.
    EXPECT_EQ(readK<qint64>("9223372036854775808").value(), -1);
    EXPECT_EQ(readK<qint64>("18446744073709551615").value(), -1);
    EXPECT_EQ(readK<qint64>("123456789012345678901234567890").value(), -1);
    EXPECT_EQ(readK<qint64>("-99999999999999999999").value(), -1);
    EXPECT_EQ(readK<qint64>("1e30").value(), -1);
    // The largest float is about 3.4e38, so 1e39 is cut down to it and keeps its sign when
    // negative. Doubles behave alike at their own limit, and 1e-400 is too small and becomes 0.
    EXPECT_EQ(readK<float>("1e39").value(), FLT_MAX);
    EXPECT_EQ(readK<float>("-1e300").value(), -FLT_MAX);
    EXPECT_EQ(readK<double>("1e400").value(), DBL_MAX);
    EXPECT_EQ(readK<double>("1e-400").value(), 0.0);
    // A long number inside a text is left alone.
    EXPECT_EQ(readK<QString>("\"99999999999999999999\"").value(), "99999999999999999999");
}

TEST(JsonDynamic, ObjectFormKeepsWholeNumbersAndDropsNulls)
{
    const auto result = json::run<QVariantMap>(
        QByteArray(R"({"a": 1, "b": 1.5, "c": "x", "d": true, "e": null, "f": [1, "y"], "g": {}})"),
        QTimeZone::utc(), [](json::Element root) { return json::readValue<json::Object>(root).dynamic(); });
    ASSERT_TRUE(result.ok());
    const QVariantMap& map = result.value();
    EXPECT_EQ(map.value("a").typeId(), QMetaType::LongLong);
    EXPECT_EQ(map.value("a").toLongLong(), 1);
    EXPECT_EQ(map.value("b").typeId(), QMetaType::Double);
    EXPECT_EQ(map.value("b").toDouble(), 1.5);
    EXPECT_EQ(map.value("c"), QVariant(QStringLiteral("x")));
    EXPECT_EQ(map.value("d"), QVariant(true));
    EXPECT_FALSE(map.contains("e"));
    const QVariantList f = map.value("f").toList();
    ASSERT_EQ(f.size(), 2);
    // The list inside the object follows the array rule, so its 1 is a double although the member
    // a stays an integer.
    EXPECT_EQ(f[0].typeId(), QMetaType::Double);
    EXPECT_EQ(f[1], QVariant(QStringLiteral("y")));
    EXPECT_EQ(map.value("g").typeId(), QMetaType::QVariantMap);
    EXPECT_TRUE(map.value("g").toMap().isEmpty());
}

TEST(JsonDynamic, ArrayFormReadsEveryNumberAsDoubleAndSkipsNulls)
{
    const auto result = json::run<QVariantList>(
        QByteArray(R"([1, [2, 3], null, {"k": 4}])"), QTimeZone::utc(),
        [](json::Element root) { return json::readValue<json::Array>(root).dynamic(); });
    ASSERT_TRUE(result.ok());
    const QVariantList& list = result.value();
    // The null leaves no gap, so the object moves from index 3 to 2. Its members follow the object
    // rule again, and k is an integer.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].typeId(), QMetaType::Double);
    const QVariantList nested = list[1].toList();
    ASSERT_EQ(nested.size(), 2);
    EXPECT_EQ(nested[1].typeId(), QMetaType::Double);
    EXPECT_EQ(nested[1].toDouble(), 3.0);
    EXPECT_EQ(list[2].toMap().value("k").typeId(), QMetaType::LongLong);
}

struct Item {
    QString name;
    static Item fromJson(json::Element value)
    {
        return {json::readValue<json::Object>(value).required<QString>("name")};
    }
};

TEST(JsonLists, FailableArrayDropsBadElementsAndPlainListsFailWhole)
{
    auto failable = [](const char* text) {
        return json::run<std::optional<QList<Item>>>(
            QByteArray(text), QTimeZone::utc(), [](json::Element root) {
                return json::readValue<json::Object>(root).failableArray<Item>("items");
            });
    };
    // The second element lacks the required name and is dropped, so c moves up to index 1.
    const auto three = failable(R"({"items": [{"name": "a"}, {"title": "b"}, {"name": "c"}]})");
    ASSERT_TRUE(three.ok());
    ASSERT_TRUE(three.value().has_value());
    ASSERT_EQ(three.value()->size(), 2);
    EXPECT_EQ(three.value()->at(1).name, "c");
    // A list that is missing, null or of another type makes the whole member absent without an
    // error.
    for (const char* absent : {R"({})", R"({"items": null})", R"({"items": "x"})", R"({"items": {}})"}) {
        SCOPED_TRACE(absent);
        const auto result = failable(absent);
        ASSERT_TRUE(result.ok());
        EXPECT_FALSE(result.value().has_value());
    }

    const auto strict =
        json::run<QList<Item>>(QByteArray(R"({"items": [{"name": "a"}, {"title": "b"}]})"), QTimeZone::utc(),
                               [](json::Element root) {
                                   return json::readValue<json::Object>(root).required<QList<Item>>("items");
                               });
    ASSERT_FALSE(strict.ok());
    // The same bad element in a plain list fails the read and is named by its index.
    EXPECT_EQ(strict.error().path, "items[1].name");
}

TEST(JsonDates, StampTheInjectedDeviceZoneWhateverTheTextsOffset)
{
    for (const QTimeZone& zone : {QTimeZone::utc(), QTimeZone(10 * 3600)}) {
        const auto result = json::run<model::DateTimeZone>(
            QByteArray(R"({"t": "2023-04-05T17:30:00+10:00"})"), zone, [](json::Element root) {
                return json::readValue<json::Object>(root).required<model::DateTimeZone>("t");
            });
        ASSERT_TRUE(result.ok());
        // The offset in the text fixes the instant, 17:30 at +10:00 being 07:30 UTC; the zone
        // stored beside it is the one passed to run.
        EXPECT_EQ(result->date, QDateTime(QDate(2023, 4, 5), QTime(7, 30), Qt::UTC));
        EXPECT_EQ(result->timeZone, zone);
    }
    const auto bad = json::run<model::DateTimeZone>(
        QByteArray(R"({"t": "2023-04-05T17:30+10:00"})"), QTimeZone::utc(), [](json::Element root) {
            return json::readValue<json::Object>(root).required<model::DateTimeZone>("t");
        });
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().kind, Kind::badDate);
    EXPECT_EQ(bad.error().path, "t");
}

} // namespace

namespace {

struct Routes {
    QList<model::Route> routes;
    static Routes fromJson(json::Element v)
    {
        return {json::readValue<json::Object>(v).required<QList<model::Route>>("routes")};
    }
};

// The prefix makes ids differ between answers, while the colour is the same in every route, which
// gives the texts something to share.
QByteArray routesAnswer(int count, const char* prefix)
{
    QByteArray out = R"({"routes": [)";
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += R"({"id": ")" + QByteArray(prefix) + QByteArray::number(i) + R"(", "name": ")" +
               QByteArray::number(i) + R"(", "color": "FFB531", "nightService": false})";
    }
    return out + "]}";
}

TEST(JsonSharedTexts, OutliveTheParserAndTheDecodingThread)
{
    // Route texts are shared between answers; they must not point into the parser's buffers, which
    // the next answer overwrites, nor die with the thread that decoded them.
    QList<model::Route> fromThread;
    // The thread has to be joined before fromThread is read, which also means its texts are
    // checked after that thread has ended.
    std::thread worker([&] { fromThread = model::decode<Routes>(routesAnswer(3, "T-"))->routes; });
    worker.join();
    const auto first = model::decode<Routes>(routesAnswer(3, "A-"));
    ASSERT_TRUE(first.ok());
    const auto second = model::decode<Routes>(routesAnswer(3000, "B-")); // more than are ever shared
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(first->routes[2].id, "A-2");
    EXPECT_EQ(first->routes[2].hexColor, "FFB531");
    EXPECT_EQ(fromThread[1].id, "T-1");
    EXPECT_EQ(second->routes[2999].id, "B-2999");
    EXPECT_EQ(second->routes[2999].name, "2999");
    // A shared text is an ordinary value: changing a copy leaves the others alone.
    QString copy = first->routes[0].hexColor;
    // Writing through the index detaches the copy first, so the character changes in the copy
    // alone.
    copy[0] = u'0';
    EXPECT_EQ(first->routes[1].hexColor, "FFB531");
}

} // namespace
