/*
 * Parses JSON style expressions into a tree of nodes and computes their value for a zoom and a
 * feature. Parsing settles operand counts, stop order and label types, and evaluation relies on
 * that when it indexes operands without checks. The tree is constant once an expression holds it,
 * so copies share it. Evaluation reports no errors: missing or ill-typed input becomes null, zero,
 * false or the caller's fallback.
 */
#include "mapkit/expression.h"

#include "mapkit/color_parser.h"

#include <QJsonArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace mapkit {

// A new operator has to be added to parseOperator, isOperatorName and eval together; left out of
// isOperatorName, it would be read as a plain value where bare arrays are literals.
enum class Op {
    Literal,
    Get,
    Has,
    Not,
    Equal,
    NotEqual,
    All,
    Match,
    Case,
    Step,
    Interpolate,
    Coalesce,
    Zoom
};

struct Expression::Node {
    Op op = Op::Literal;
    QJsonValue value;            // literal
    std::optional<QColor> color; // literal, pre-parsed when it reads as a colour
    QString text;                // literal, when a string: property names are read per feature
    // For step: input, base output, then one output per stop. For interpolate: input, then one
    // output per stop. For case: conditions and outputs in turn, then the default.
    std::vector<Node> args;      // operands; for match: input, outputs..., default
    // labels[i] belongs to the output at args[i + 1], since args[0] is the input.
    std::vector<std::vector<QJsonValue>> labels; // match labels per output
    std::vector<double> stops;                   // step and interpolate stop inputs
};

using Node = Expression::Node;

namespace {

// Keeps the first message only, so the string has to be empty beforehand for one to be written.
// The false result lets callers return the call itself.
bool fail(QString* error, const QString& message)
{
    if (error && error->isEmpty())
        *error = message;
    return false;
}

// Every string is tried as a colour here, once, so that a constant colour needs no lookup per
// feature. Text that is no colour leaves the field empty and is not an error.
Node literalNode(const QJsonValue& v)
{
    Node n;
    n.op = Op::Literal;
    n.value = v;
    if (v.isString()) {
        n.text = v.toString();
        n.color = ColorParser::parse(n.text);
    }
    return n;
}

bool parseNode(const QJsonValue& json, Node& out, QString* error, bool arrayIsLiteral);

// Operands are parsed with arrayIsLiteral false, so inside an operator an array that begins with a
// string has to be an expression; a list of strings needs the literal operator there.
bool parseArgs(const QJsonArray& a, qsizetype from, Node& out, QString* error)
{
    for (qsizetype i = from; i < a.size(); ++i) {
        Node child;
        if (!parseNode(a[i], child, error, false))
            return false;
        out.args.push_back(std::move(child));
    }
    return true;
}

// Relies on parseNode having checked that a[0] exists and is a string. On failure out may be half
// filled, and the callers drop it.
bool parseOperator(const QJsonArray& a, Node& out, QString* error)
{
    const QString op = a[0].toString();
    const qsizetype n = a.size();
    auto arity = [&](qsizetype want) {
        return n == want + 1 ? true
                             : fail(error, QStringLiteral("\"%1\" expects %2 argument(s)").arg(op).arg(want));
    };
    if (op == QLatin1String("literal")) {
        if (!arity(1))
            return false;
        // The argument is taken as it stands, so even an array beginning with an operator name
        // stays a value.
        out = literalNode(a[1]);
        return true;
    }
    if (op == QLatin1String("zoom")) {
        out.op = Op::Zoom;
        return arity(0);
    }
    if (op == QLatin1String("get") || op == QLatin1String("has")) {
        out.op = op == QLatin1String("get") ? Op::Get : Op::Has;
        return arity(1) && parseArgs(a, 1, out, error);
    }
    if (op == QLatin1String("!")) {
        out.op = Op::Not;
        return arity(1) && parseArgs(a, 1, out, error);
    }
    if (op == QLatin1String("==") || op == QLatin1String("!=")) {
        out.op = op == QLatin1String("==") ? Op::Equal : Op::NotEqual;
        return arity(2) && parseArgs(a, 1, out, error);
    }
    if (op == QLatin1String("all") || op == QLatin1String("coalesce")) {
        out.op = op == QLatin1String("all") ? Op::All : Op::Coalesce;
        // Any number of operands passes, none included: all then gives true and coalesce gives
        // null.
        return parseArgs(a, 1, out, error);
    }
    if (op == QLatin1String("match")) {
        out.op = Op::Match;
        // The shortest form is name, input, label, output, default: five entries. Each further
        // pair adds two, so the count stays odd.
        if (n < 5 || n % 2 != 1)
            return fail(error,
                        QStringLiteral("\"match\" expects an input, label/output pairs and a default"));
        Node input;
        if (!parseNode(a[1], input, error, false))
            return false;
        out.args.push_back(std::move(input));
        // The bound stops before the default. With n = 7 the pairs start at 2 and 4, and entry 6
        // is the default.
        for (qsizetype i = 2; i + 1 < n; i += 2) {
            std::vector<QJsonValue> labels;
            if (a[i].isArray()) {
                for (const QJsonValue& l : a[i].toArray())
                    labels.push_back(l);
            } else {
                labels.push_back(a[i]);
            }
            // Null is refused as a label, so a null input can only reach the default.
            for (const QJsonValue& l : labels)
                if (!l.isString() && !l.isDouble() && !l.isBool())
                    return fail(error, QStringLiteral("\"match\" labels must be literals"));
            out.labels.push_back(std::move(labels));
            Node output;
            if (!parseNode(a[i + 1], output, error, false))
                return false;
            out.args.push_back(std::move(output));
        }
        Node fallback;
        if (!parseNode(a[n - 1], fallback, error, false))
            return false;
        out.args.push_back(std::move(fallback));
        return true;
    }
    if (op == QLatin1String("case")) {
        out.op = Op::Case;
        if (n < 4 || n % 2 != 0)
            return fail(error, QStringLiteral("\"case\" expects condition/output pairs and a default"));
        return parseArgs(a, 1, out, error);
    }
    if (op == QLatin1String("step") || op == QLatin1String("interpolate")) {
        const bool step = op == QLatin1String("step");
        out.op = step ? Op::Step : Op::Interpolate;
        qsizetype first = 1;
        if (!step) {
            const QJsonArray kind = a.size() > 1 ? a[1].toArray() : QJsonArray();
            if (kind.size() != 1 || kind[0].toString() != QLatin1String("linear"))
                return fail(error, QStringLiteral("\"interpolate\" supports [\"linear\"] only"));
            first = 2;
        }
        // step: input, base output, then stop/output pairs; interpolate: input, then stop/output pairs.
        const qsizetype pairsFrom = step ? first + 2 : first + 1;
        // Pairs start at entry 3 in both forms, after the base output of step or the input of
        // interpolate. At least one pair is needed, as eval reads the first and last stop.
        if (n < pairsFrom + 2 || (n - pairsFrom) % 2 != 0)
            return fail(error, QStringLiteral("\"%1\" expects an input and stop/output pairs").arg(op));
        Node input;
        if (!parseNode(a[first], input, error, false))
            return false;
        out.args.push_back(std::move(input));
        if (step) {
            Node base;
            if (!parseNode(a[first + 1], base, error, false))
                return false;
            out.args.push_back(std::move(base));
        }
        for (qsizetype i = pairsFrom; i < n; i += 2) {
            if (!a[i].isDouble())
                return fail(error, QStringLiteral("\"%1\" stops must be numbers").arg(op));
            const double stop = a[i].toDouble();
            // Equal stops are refused too, as eval divides by the distance between neighbours and
            // expects them sorted.
            if (!out.stops.empty() && stop <= out.stops.back())
                return fail(error, QStringLiteral("\"%1\" stops must ascend").arg(op));
            out.stops.push_back(stop);
            Node output;
            if (!parseNode(a[i + 1], output, error, false))
                return false;
            out.args.push_back(std::move(output));
        }
        return true;
    }
    return fail(error, QStringLiteral("unknown expression operator \"%1\"").arg(op));
}

// Tells an expression from a list of names, such as fonts, where bare arrays count as values. Has
// to list the same names as parseOperator.
bool isOperatorName(const QString& s)
{
    static const char* const names[] = {"literal", "zoom",  "get",  "has",  "!",        "==",         "!=",
                                        "all",     "match", "case", "step", "coalesce", "interpolate"};
    for (const char* name : names)
        if (s == QLatin1String(name))
            return true;
    return false;
}

bool parseNode(const QJsonValue& json, Node& out, QString* error, bool arrayIsLiteral)
{
    if (!json.isArray()) {
        out = literalNode(json);
        return true;
    }
    const QJsonArray a = json.toArray();
    if (a.isEmpty() && !arrayIsLiteral)
        return fail(error, QStringLiteral("empty expression"));
    // A bare array of numbers (offsets, dash patterns) is a value wherever it appears.
    if (a.isEmpty() || !a[0].isString() || (arrayIsLiteral && !isOperatorName(a[0].toString()))) {
        out = literalNode(json);
        return true;
    }
    return parseOperator(a, out, error);
}

// Types are not converted: the number 1 and the text "1" differ.
bool equalValues(const QJsonValue& x, const QJsonValue& y)
{
    if (x.isDouble() && y.isDouble())
        return x.toDouble() == y.toDouble();
    return x == y;
}

// Only the boolean true counts; 1, "true" and null do not, so "!" of a missing property is true.
bool truthy(const QJsonValue& v)
{
    return v.isBool() && v.toBool();
}

// Walks down from the given node and evaluates outputs on demand, so a branch that isn't chosen
// costs nothing.
QJsonValue eval(const Node& n, const EvaluationContext& c)
{
    switch (n.op) {
    case Op::Literal:
        return n.value;
    case Op::Zoom:
        return c.zoom;
    case Op::Get: {
        if (!c.properties)
            return QJsonValue();
        // Keys are nearly always literal: skip copying them through a value.
        const Node& key = n.args[0];
        const QJsonValue v = c.properties->value(key.op == Op::Literal ? key.text : eval(key, c).toString());
        // A missing property becomes null, so comparing it with a null literal holds and coalesce
        // passes over it.
        return v.isUndefined() ? QJsonValue() : v;
    }
    case Op::Has:
        return c.properties && c.properties->contains(eval(n.args[0], c).toString());
    case Op::Not:
        return !truthy(eval(n.args[0], c));
    case Op::Equal:
        return equalValues(eval(n.args[0], c), eval(n.args[1], c));
    case Op::NotEqual:
        return !equalValues(eval(n.args[0], c), eval(n.args[1], c));
    case Op::All:
        for (const Node& a : n.args)
            if (!truthy(eval(a, c)))
                return false;
        return true;
    case Op::Coalesce:
        for (const Node& a : n.args) {
            QJsonValue v = eval(a, c);
            if (!v.isNull() && !v.isUndefined())
                return v;
        }
        return QJsonValue();
    case Op::Match: {
        const QJsonValue input = eval(n.args[0], c);
        for (size_t i = 0; i < n.labels.size(); ++i)
            for (const QJsonValue& label : n.labels[i])
                if (equalValues(input, label))
                    return eval(n.args[i + 1], c);
        return eval(n.args.back(), c);
    }
    case Op::Case:
        for (size_t i = 0; i + 1 < n.args.size(); i += 2)
            if (truthy(eval(n.args[i], c)))
                return eval(n.args[i + 1], c);
        return eval(n.args.back(), c);
    case Op::Step: {
        const double x = eval(n.args[0], c).toDouble();
        size_t chosen = 1; // base output
        // Later stops overwrite earlier ones, so the last stop not above x wins. Stops 5 and 10
        // with x = 7 give chosen 2, the output of stop 5; x = 4 keeps the base.
        for (size_t i = 0; i < n.stops.size(); ++i)
            if (x >= n.stops[i])
                chosen = i + 2;
        return eval(n.args[chosen], c);
    }
    case Op::Interpolate: {
        const double x = eval(n.args[0], c).toDouble();
        const size_t count = n.stops.size();
        // At or beyond either end the outermost output holds unmixed. These returns also cover a
        // single stop, and leave a stop above x for the search that follows.
        if (x <= n.stops.front())
            return eval(n.args[1], c);
        if (x >= n.stops.back())
            return eval(n.args[count], c);
        size_t i = 0;
        while (i + 1 < count && x >= n.stops[i + 1])
            ++i;
        // Stops 10 and 14 with outputs 1 and 5 at x = 11: t is 0.25 and the number comes out as 2.
        const double t = (x - n.stops[i]) / (n.stops[i + 1] - n.stops[i]);
        const QJsonValue lo = eval(n.args[i + 1], c);
        const QJsonValue hi = eval(n.args[i + 2], c);
        if (lo.isDouble() && hi.isDouble())
            return lo.toDouble() + (hi.toDouble() - lo.toDouble()) * t;
        // Arrays of equal length are mixed item by item; an item that is no number counts as 0.
        if (lo.isArray() && hi.isArray() && lo.toArray().size() == hi.toArray().size()) {
            QJsonArray out;
            const QJsonArray la = lo.toArray(), ha = hi.toArray();
            for (qsizetype k = 0; k < la.size(); ++k)
                out.append(la[k].toDouble() + (ha[k].toDouble() - la[k].toDouble()) * t);
            return out;
        }
        const auto lc = Expression::toColor(lo), hc = Expression::toColor(hi);
        if (lc && hc) {
            auto mix = [t](float a, float b) { return a + (b - a) * float(t); };
            const QColor mixed =
                QColor::fromRgbF(mix(lc->redF(), hc->redF()), mix(lc->greenF(), hc->greenF()),
                                 mix(lc->blueF(), hc->blueF()), mix(lc->alphaF(), hc->alphaF()));
            // A JSON value can't hold a QColor, so the mix goes out as text that toColor reads
            // back, with red, green and blue as whole numbers from 0 to 255.
            return QStringLiteral("rgba(%1,%2,%3,%4)")
                .arg(mixed.red())
                .arg(mixed.green())
                .arg(mixed.blue())
                .arg(mixed.alphaF());
        }
        // What can't be mixed, such as plain words, switches over halfway.
        return t < 0.5 ? lo : hi;
    }
    }
    return QJsonValue();
}

} // namespace

// A null literal rather than an empty pointer, since evaluate dereferences m_root unchecked.
Expression::Expression()
    : m_root(std::make_shared<Node>(literalNode(QJsonValue())))
{
}

Expression Expression::literal(const QJsonValue& value)
{
    Expression e;
    e.m_root = std::make_shared<Node>(literalNode(value));
    e.m_json = value;
    return e;
}

std::optional<Expression> Expression::parse(const QJsonValue& json, QString* error, bool arrayIsLiteral)
{
    Node root;
    QString local;
    if (!parseNode(json, root, error ? error : &local, arrayIsLiteral))
        return std::nullopt;
    Expression e;
    e.m_root = std::make_shared<Node>(std::move(root));
    e.m_json = json;
    return e;
}

QJsonValue Expression::evaluate(const EvaluationContext& context) const
{
    return eval(*m_root, context);
}

double Expression::evaluateNumber(const EvaluationContext& context, double fallback) const
{
    const QJsonValue v = evaluate(context);
    return v.isDouble() ? v.toDouble() : fallback;
}

bool Expression::evaluateBool(const EvaluationContext& context) const
{
    return truthy(evaluate(context));
}

QString Expression::evaluateString(const EvaluationContext& context) const
{
    return toText(evaluate(context));
}

QColor Expression::evaluateColor(const EvaluationContext& context, const QColor& fallback) const
{
    // A literal uses the colour found while parsing; one that is no colour gives the fallback.
    if (m_root->op == Op::Literal)
        return m_root->color.value_or(fallback);
    return toColor(evaluate(context)).value_or(fallback);
}

bool Expression::isConstant() const
{
    return m_root->op == Op::Literal;
}

// Searches every operand, outputs included, since one nested zoom is enough. The lambda takes
// itself as an argument in order to recurse. Labels and stops are plain values and need no visit.
bool Expression::readsZoom() const
{
    const auto reads = [](const auto& self, const Node& node) -> bool {
        return node.op == Op::Zoom || std::any_of(node.args.begin(), node.args.end(),
                                                  [&](const Node& arg) { return self(self, arg); });
    };
    return reads(reads, *m_root);
}

QString Expression::toText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        char buffer[32];
        // Writes the shortest digits that read back as the same double: 12.0 gives 12. No
        // terminating zero is written, hence the explicit length below.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, v.toDouble());
        return QString::fromLatin1(buffer, result.ptr - buffer);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

std::optional<QColor> Expression::toColor(const QJsonValue& v)
{
    if (!v.isString())
        return std::nullopt;
    return ColorParser::parse(v.toString());
}

} // namespace mapkit
