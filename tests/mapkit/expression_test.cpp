/*
 * Checks that style expressions written as JSON are parsed, rejected or evaluated as expected. A
 * table of cases runs through one parameterised test that parses the expression, evaluates it
 * against fixed properties and a zoom, and compares the result with expected JSON. Separate tests
 * cover parse errors, font lists, and the conversion of results to text and colours.
 */
#include "mapkit/expression.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace mapkit;

namespace {

// Wraps the text in an array and takes out its one element, because a JSON document in Qt is read
// from an array or object, not from a bare value such as 42 or "x".
QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

struct Case {
    const char* expression;
    double zoom;
    const char* expected; // JSON
};

class ExpressionEval : public ::testing::TestWithParam<Case> {};

TEST_P(ExpressionEval, Evaluates)
{
    const Case c = GetParam();
    const QJsonObject properties{
        {"type", "rate"}, {"count", 7}, {"flag", true}, {"name", "Stop"}, {"list", QJsonArray{0, -0.3}},
        {"cluster", true}};
    QString error;
    auto e = Expression::parse(json(c.expression), &error);
    ASSERT_TRUE(e) << error.toStdString();
    const QJsonValue id("x");
    // The context holds pointers to the properties and the identifier, so both must live until
    // evaluation is done. Qt tells null from undefined, so a missing property has to yield null to
    // match.
    EXPECT_EQ(e->evaluate(EvaluationContext{c.zoom, &properties, &id}), json(c.expected)) << c.expression;
}

// With count 7, the step with stops at 5 and 20 gives 15.4, since 5 <= 7 < 20; a stop counts from
// its own value on, so zoom 10 already gives 2. Zoom 16 is halfway between 14 and 18, so the
// result is 4 + 0.5 * 8 = 8, and zooms 10 and 20 are held at the end values 4 and 12. Comparison
// does not convert types: 7 is not "7".
INSTANTIATE_TEST_SUITE_P(
    Operators, ExpressionEval,
    ::testing::Values(
        Case{R"(["get", "type"])", 0, R"("rate")"}, Case{R"(["get", "missing"])", 0, "null"},
        Case{R"(["has", "count"])", 0, "true"}, Case{R"(["has", "missing"])", 0, "false"},
        Case{R"(["!", ["has", "missing"]])", 0, "true"}, Case{R"(["!", ["get", "flag"]])", 0, "false"},
        Case{R"(["==", ["get", "count"], 7])", 0, "true"},
        Case{R"(["==", ["get", "count"], "7"])", 0, "false"},
        Case{R"(["!=", ["get", "missing"], true])", 0, "true"},
        Case{R"(["!=", ["get", "cluster"], true])", 0, "false"},
        Case{R"(["all", ["get", "flag"], ["==", ["get", "name"], "Stop"]])", 0, "true"},
        Case{R"(["all", ["get", "flag"], ["has", "missing"]])", 0, "false"}, Case{R"(["all"])", 0, "true"},
        Case{R"(["match", ["get", "type"], "closed", "a", ["rate", "rate_selected"], "b", "c"])", 0,
             R"("b")"},
        Case{R"(["match", ["get", "type"], "closed", "a", "c"])", 0, R"("c")"},
        Case{R"(["match", ["get", "count"], 7, "seven", "other"])", 0, R"("seven")"},
        Case{R"(["case", ["has", "missing"], 1, ["get", "flag"], 2, 3])", 0, "2"},
        Case{R"(["case", false, 1, 3])", 0, "3"},
        Case{R"(["step", ["get", "count"], 14, 5, 15.4, 20, 16.8])", 0, "15.4"},
        Case{R"(["step", ["get", "count"], 14, 20, 15.4])", 0, "14"},
        Case{R"(["step", ["zoom"], 1, 10, 2])", 10, "2"},
        Case{R"(["interpolate", ["linear"], ["zoom"], 14, 4, 18, 12])", 16, "8"},
        Case{R"(["interpolate", ["linear"], ["zoom"], 14, 4, 18, 12])", 10, "4"},
        Case{R"(["interpolate", ["linear"], ["zoom"], 14, 4, 18, 12])", 20, "12"},
        Case{R"(["interpolate", ["linear"], ["zoom"], 5, 8, 18, 8])", 12, "8"},
        Case{R"(["coalesce", ["get", "missing"], ["get", "name"], "x"])", 0, R"("Stop")"},
        Case{R"(["coalesce", ["get", "missing"]])", 0, "null"},
        Case{R"(["literal", ["a", "b"]])", 0, R"(["a", "b"])"}, Case{R"(["get", "list"])", 0, "[0, -0.3]"},
        Case{R"([3, 2.5])", 0, "[3, 2.5]"}, Case{R"(["zoom"])", 12.5, "12.5"}, Case{"42", 0, "42"}));

TEST(Expression, UnknownOperatorsAndBadShapesAreErrors)
{
    // Besides unknown operators, the list has a match and a case without a fallback, step stops
    // that fall from 5 to 3, an empty array, and an error nested inside a valid operator.
    for (const char* bad :
         {R"(["sqrt", 4])", R"(["get"])", R"(["match", ["get", "a"], "x", 1])",
          R"(["interpolate", ["exponential", 2], ["zoom"], 1, 2, 3, 4])",
          R"(["step", ["zoom"], 1, 5, 2, 3, 4])", R"(["case", true, 1])", "[]", R"(["all", ["nope"]])"}) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the check.
        QString error;
        EXPECT_FALSE(Expression::parse(json(bad), &error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
    QString error;
    // The error must name the inner operator at fault, not the valid one around it.
    Expression::parse(json(R"(["==", ["upcase", "a"], "A"])"), &error);
    EXPECT_TRUE(error.contains("upcase"));
}

TEST(Expression, FontListsAreValuesWhereArraysAreExpected)
{
    // The last argument lets an array of strings stand as a value instead of an operator call.
    auto fonts = Expression::parse(json(R"(["Inter Medium", "Inter Regular"])"), nullptr, true);
    ASSERT_TRUE(fonts);
    EXPECT_EQ(fonts->evaluate({}).toArray().size(), 2);
    EXPECT_FALSE(Expression::parse(json(R"(["Inter Medium"])"))); // elsewhere it is an unknown operator
}

TEST(Expression, CoercesNumbersToTextAndTextToColours)
{
    const QJsonObject p{
        {"point_count", 12}, {"price", 2.5}, {"colour", "#ff000080"}, {"rgba", "rgba(255,255,255,0.75)"}};
    const EvaluationContext c{0, &p, nullptr};
    EXPECT_EQ(Expression::parse(json(R"(["get", "point_count"])"))->evaluateString(c), "12");
    EXPECT_EQ(Expression::parse(json(R"(["get", "price"])"))->evaluateString(c), "2.5");
    EXPECT_EQ(Expression::parse(json(R"(["get", "missing"])"))->evaluateString(c), "");
    // The alpha comes last, 0x80 = 128. QColor's own reading of eight digits puts alpha first,
    // which would make this an opaque dark blue.
    EXPECT_EQ(Expression::parse(json(R"(["get", "colour"])"))->evaluateColor(c, Qt::black),
              QColor(255, 0, 0, 128));
    const QColor white = Expression::parse(json(R"(["get", "rgba"])"))->evaluateColor(c, Qt::black);
    EXPECT_EQ(white.red(), 255);
    EXPECT_NEAR(white.alphaF(), 0.75, 0.01);
    // Text that is no colour yields the fallback passed in.
    EXPECT_EQ(Expression::literal("not a colour").evaluateColor(c, Qt::green), QColor(Qt::green));
    EXPECT_EQ(Expression::literal("#1a2b3c").evaluateColor(c, Qt::green), QColor(0x1a, 0x2b, 0x3c));
}

} // namespace
