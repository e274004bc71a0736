#pragma once

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>
#include <optional>

namespace mapkit {

// What an expression may read: the zoom and the feature being drawn.
struct EvaluationContext {
    double zoom = 0;
    const QJsonObject* properties = nullptr;
    const QJsonValue* identifier = nullptr;
};

// A style expression: literals and the operators get, has, !, ==, !=, all, match, case, step,
// interpolate (linear), coalesce, literal and zoom. Parsing checks operators and arity, so a style
// with an unknown operator fails to load rather than misdrawing.
class Expression {
public:
    Expression(); // the null literal
    static Expression literal(const QJsonValue& value);
    // arrayIsLiteral: a bare array that does not start with an operator name is a value (fonts,
    // offsets, dash patterns).
    static std::optional<Expression> parse(const QJsonValue& json, QString* error = nullptr,
                                           bool arrayIsLiteral = false);

    QJsonValue evaluate(const EvaluationContext& context) const;
    double evaluateNumber(const EvaluationContext& context, double fallback) const;
    bool evaluateBool(const EvaluationContext& context) const;
    // Numbers become their shortest text; null becomes the empty text.
    QString evaluateString(const EvaluationContext& context) const;
    QColor evaluateColor(const EvaluationContext& context, const QColor& fallback) const;

    bool isConstant() const;
    // Whether its value may change with the zoom; otherwise it depends on the feature alone.
    bool readsZoom() const;
    // Whether both are the same parsed expression (copies of one share it).
    bool isSameAs(const Expression& other) const { return m_root == other.m_root; }
    const QJsonValue& json() const { return m_json; }

    static QString toText(const QJsonValue& value);
    static std::optional<QColor> toColor(const QJsonValue& value);

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
    QJsonValue m_json;
};

} // namespace mapkit
