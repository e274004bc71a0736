/*
 * Builds and edits a single style layer, checking property names against the layer's type and
 * parsing values into expressions up front, so a malformed value is reported when it is set.
 * Layout and paint properties share one map, while visibility is a separate flag with its own path
 * for writing and reading. A single property or filter is replaced only after its new value has
 * parsed, but a group is applied one by one and can stop partway, so a caller that needs all or
 * nothing must work on a copy.
 */
#include "mapkit/style_layer.h"

#include <QJsonArray>
#include <initializer_list>

namespace mapkit {

namespace {

// setProperty refuses a name that is not listed here for the layer's type, so supporting a new
// property starts with this table. visibility is absent because setProperty handles it earlier.
bool allowed(LayerType type, const QString& name)
{
    auto in = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (name == QLatin1String(n))
                return true;
        return false;
    };
    switch (type) {
    case LayerType::Background:
        return in({"background-color", "background-opacity"});
    case LayerType::Fill:
        return in({"fill-color", "fill-opacity", "fill-outline-color"});
    case LayerType::Line:
        return in({"line-color", "line-width", "line-opacity", "line-cap", "line-join", "line-dasharray"});
    case LayerType::Circle:
        return in({"circle-color", "circle-opacity", "circle-radius", "circle-stroke-color",
                   "circle-stroke-width"});
    case LayerType::Symbol:
        return in({"icon-image", "icon-size", "icon-offset", "icon-anchor", "icon-allow-overlap",
                   "text-field", "text-font", "text-size", "text-color", "text-offset",
                   "text-allow-overlap"});
    case LayerType::LocationIndicator:
        return in({"bearing-image", "location", "bearing"});
    }
    return false;
}

// Names the properties whose plain value is itself an array, such as a line-dasharray of [2, 1].
// setProperty passes the answer on to Expression::parse.
bool arrayValued(const QString& name)
{
    return name == QLatin1String("text-font") || name == QLatin1String("line-dasharray") ||
           name == QLatin1String("text-offset") || name == QLatin1String("icon-offset") ||
           name == QLatin1String("location");
}

} // namespace

StyleLayer::StyleLayer(QString id, LayerType type, QString source)
    : m_id(std::move(id))
    , m_type(type)
    , m_source(std::move(source))
{
}

std::optional<LayerType> StyleLayer::typeFromName(const QString& name)
{
    // typeName is the reverse of this table; a new layer type goes into both, and into allowed().
    static const std::pair<const char*, LayerType> names[] = {
        {"background", LayerType::Background},
        {"fill", LayerType::Fill},
        {"line", LayerType::Line},
        {"circle", LayerType::Circle},
        {"symbol", LayerType::Symbol},
        {"location-indicator", LayerType::LocationIndicator}};
    for (const auto& [n, t] : names)
        if (name == QLatin1String(n))
            return t;
    return std::nullopt;
}

QString StyleLayer::typeName(LayerType type)
{
    switch (type) {
    case LayerType::Background:
        return QStringLiteral("background");
    case LayerType::Fill:
        return QStringLiteral("fill");
    case LayerType::Line:
        return QStringLiteral("line");
    case LayerType::Circle:
        return QStringLiteral("circle");
    case LayerType::Symbol:
        return QStringLiteral("symbol");
    case LayerType::LocationIndicator:
        return QStringLiteral("location-indicator");
    }
    return {};
}

// Gives nullopt at the first part that fails, with a message naming the layer if the caller passed
// error. Whether the source exists is left to Style::addLayer.
std::optional<StyleLayer> StyleLayer::fromJson(const QJsonObject& json, QString* error)
{
    const QString id = json.value(QLatin1String("id")).toString();
    const auto type = typeFromName(json.value(QLatin1String("type")).toString());
    if (id.isEmpty() || !type) {
        if (error)
            *error = QStringLiteral("layer \"%1\": missing id or unknown type \"%2\"")
                         .arg(id, json.value(QLatin1String("type")).toString());
        return std::nullopt;
    }
    StyleLayer layer(id, *type, json.value(QLatin1String("source")).toString());
    auto check = [&](const Status& s) {
        if (!s.ok() && error)
            *error = QStringLiteral("layer \"%1\": %2").arg(id, s.error());
        return s.ok();
    };
    if (json.contains(QLatin1String("filter")) &&
        !check(layer.setFilter(json.value(QLatin1String("filter")))))
        return std::nullopt;
    // Both objects go into the same map, paint second, so paint settles a name given in both. A
    // missing object reads as empty and sets nothing.
    if (!check(layer.setProperties(json.value(QLatin1String("layout")).toObject())) ||
        !check(layer.setProperties(json.value(QLatin1String("paint")).toObject())))
        return std::nullopt;
    // A missing upper limit becomes 24, which lies above the camera's maximum zoom of 22.
    layer.setZoomRange(json.value(QLatin1String("minzoom")).toDouble(0),
                       json.value(QLatin1String("maxzoom")).toDouble(24));
    return layer;
}

Status StyleLayer::setFilter(const QJsonValue& filter)
{
    if (filter.isNull() || filter.isUndefined()) {
        // A null or missing filter clears the current one and counts as success.
        m_filter.reset();
        return Status::success();
    }
    QString error;
    auto e = Expression::parse(filter, &error);
    if (!e)
        return Status::failure(QStringLiteral("filter: %1").arg(error));
    m_filter = std::move(*e);
    return Status::success();
}

Status StyleLayer::setProperty(const QString& name, const QJsonValue& value)
{
    if (name == QLatin1String("visibility")) {
        // A value that is not a string reads as empty and is refused, so visibility cannot be
        // cleared with null as other properties can.
        const QString v = value.toString();
        if (v != QLatin1String("visible") && v != QLatin1String("none"))
            return Status::failure(QStringLiteral("visibility must be \"visible\" or \"none\""));
        m_visible = v == QLatin1String("visible");
        return Status::success();
    }
    if (!allowed(m_type, name))
        return Status::failure(
            QStringLiteral("%1 layers have no property \"%2\"").arg(typeName(m_type), name));
    // Null unsets the property and succeeds even if it was not set; a name unknown to this layer
    // type has already failed above.
    if (value.isNull() || value.isUndefined()) {
        m_properties.remove(name);
        return Status::success();
    }
    QString error;
    auto e = Expression::parse(value, &error, arrayValued(name));
    if (!e)
        return Status::failure(QStringLiteral("%1: %2").arg(name, error));
    // Reached only after a good parse, so a bad value leaves the previous expression in place.
    m_properties.insert(name, std::move(*e));
    return Status::success();
}

Status StyleLayer::setProperties(const QJsonObject& properties)
{
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        Status s = setProperty(it.key(), it.value());
        if (!s.ok())
            return s;
    }
    return Status::success();
}

// visibility has a value at all times; other names give nullopt while unset, as no default is
// filled in.
std::optional<QJsonValue> StyleLayer::property(const QString& name) const
{
    if (name == QLatin1String("visibility"))
        return QJsonValue(m_visible ? QStringLiteral("visible") : QStringLiteral("none"));
    auto it = m_properties.constFind(name);
    if (it == m_properties.constEnd())
        return std::nullopt;
    return it->json();
}

// The pointer goes into m_properties, so use it before the next property change. visibility is not
// stored there, and asking for it gives null.
const Expression* StyleLayer::expression(const QString& name) const
{
    auto it = m_properties.constFind(name);
    return it == m_properties.constEnd() ? nullptr : &*it;
}

void StyleLayer::setZoomRange(double minZoom, double maxZoom)
{
    m_minZoom = minZoom;
    m_maxZoom = maxZoom;
}

} // namespace mapkit
