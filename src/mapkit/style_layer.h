#pragma once

#include "mapkit/expression.h"
#include "mapkit/status.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace mapkit {

enum class LayerType { Background, Fill, Line, Circle, Symbol, LocationIndicator };

// One layer of a style: what it draws from, which features pass its filter, and its properties
// (paint and layout alike), each an expression. Unknown property names are refused, so that a
// misspelt property is an error rather than silently ignored.
class StyleLayer {
public:
    StyleLayer(QString id, LayerType type, QString source = {});
    static std::optional<StyleLayer> fromJson(const QJsonObject& json, QString* error = nullptr);
    static std::optional<LayerType> typeFromName(const QString& name);
    static QString typeName(LayerType type);

    const QString& id() const { return m_id; }
    LayerType type() const { return m_type; }
    const QString& source() const { return m_source; }
    bool usesSource() const
    {
        return m_type != LayerType::Background && m_type != LayerType::LocationIndicator;
    }

    Status setFilter(const QJsonValue& filter);
    const std::optional<Expression>& filter() const { return m_filter; }

    // "visibility" takes "visible" or "none".
    Status setProperty(const QString& name, const QJsonValue& value);
    Status setProperties(const QJsonObject& properties);
    // The value as it was set, or nothing when the property is unset.
    std::optional<QJsonValue> property(const QString& name) const;
    const Expression* expression(const QString& name) const;
    bool isVisible() const { return m_visible; }

    double minZoom() const { return m_minZoom; }
    double maxZoom() const { return m_maxZoom; }
    void setZoomRange(double minZoom, double maxZoom);

private:
    QString m_id;
    LayerType m_type;
    QString m_source;
    std::optional<Expression> m_filter;
    QHash<QString, Expression> m_properties;
    bool m_visible = true;
    double m_minZoom = 0;
    double m_maxZoom = 24;
};

} // namespace mapkit
