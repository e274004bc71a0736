/*
 * Holds a style's layers, sources and images and guards the links between them. A document is read
 * through the same add methods that callers use later, so loaded and edited styles meet the same
 * checks. Editing methods validate before they change anything, then call the change handler once;
 * a failure returns a message and leaves the style as it was. Layers refer to sources by id, so a
 * source must be added before the layers that use it and removed after them.
 */
#include "mapkit/style.h"

#include "mapkit/geojson_reader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace mapkit {

namespace {

// Resolves a source's "data" value: an inline GeoJSON object, the address of a bundled file, or
// nothing. No value gives an empty list, a valid source that setSourceData can fill later; nullopt
// means failure.
std::optional<FeatureList> readSourceData(const QJsonValue& data, QString* error)
{
    if (data.isObject())
        return GeoJsonReader::read(data.toObject(), error);
    if (data.isString()) {
        // The name may hold only lower-case letters, digits and hyphens, so it cannot lead into
        // another folder.
        static const QRegularExpression pattern(QStringLiteral("^lumra://data/([a-z0-9][a-z0-9-]*)$"));
        const auto match = pattern.match(data.toString());
        QFile file(QStringLiteral(":/lumra/mapkit/styles/%1.geojson").arg(match.captured(1)));
        if (!match.hasMatch() || !file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("no bundled data at \"%1\"").arg(data.toString());
            return std::nullopt;
        }
        return GeoJsonReader::read(file.readAll(), error);
    }
    if (data.isUndefined() || data.isNull())
        return FeatureList{};
    if (error)
        *error = QStringLiteral("source data must be GeoJSON or a data address");
    return std::nullopt;
}

} // namespace

// Returns null at the first source or layer refused, dropping the half-built style. No change
// handler is set yet, so the add calls below notify no one.
std::unique_ptr<Style> Style::fromJson(const QByteArray& json, QString* error)
{
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return nullptr;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject())
        return fail(QStringLiteral("style is not a JSON object: %1").arg(parseError.errorString()));
    const QJsonObject root = doc.object();
    auto style = std::make_unique<Style>();
    style->m_name = root.value(QLatin1String("name")).toString();

    const QJsonObject sources = root.value(QLatin1String("sources")).toObject();
    for (auto it = sources.begin(); it != sources.end(); ++it) {
        const QJsonObject s = it.value().toObject();
        // An entry that is not an object reads as an empty one and is refused here too, as it has
        // no type.
        if (s.value(QLatin1String("type")).toString() != QLatin1String("geojson"))
            return fail(QStringLiteral("source \"%1\": only geojson sources are supported").arg(it.key()));
        QString dataError;
        auto data = readSourceData(s.value(QLatin1String("data")), &dataError);
        if (!data)
            return fail(QStringLiteral("source \"%1\": %2").arg(it.key(), dataError));
        GeoJsonSourceOptions options;
        options.cluster = s.value(QLatin1String("cluster")).toBool(false);
        // Passing the current value as the fallback keeps the struct's default when the key is
        // missing or has the wrong type.
        options.clusterRadius = s.value(QLatin1String("clusterRadius")).toDouble(options.clusterRadius);
        options.clusterMaxZoom = s.value(QLatin1String("clusterMaxZoom")).toInt(options.clusterMaxZoom);
        style->addSource(it.key(), options, std::move(*data));
    }

    // Layers come after the sources because addLayer refuses a layer whose source does not exist.
    // Array order becomes drawing order, as each new layer goes on top.
    for (const QJsonValue& v : root.value(QLatin1String("layers")).toArray()) {
        const Status s = style->addLayerJson(v.toObject());
        if (!s.ok())
            return fail(s.error());
    }
    return style;
}

// Linear search, giving -1 for an unknown id. addLayer keeps ids unique, so the first match is the
// only one.
int Style::indexOf(const QString& layerId) const
{
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        if (m_layers[i].id() == layerId)
            return int(i);
    return -1;
}

QStringList Style::layerIds() const
{
    QStringList ids;
    ids.reserve(qsizetype(m_layers.size()));
    for (const StyleLayer& l : m_layers)
        ids.append(l.id());
    return ids;
}

bool Style::layerExists(const QString& id) const
{
    return indexOf(id) >= 0;
}

// The pointer goes into m_layers, so adding, removing or moving a layer can invalidate it; do not
// keep it across edits.
const StyleLayer* Style::layer(const QString& id) const
{
    const int i = indexOf(id);
    return i < 0 ? nullptr : &m_layers[i];
}

Status Style::addLayer(StyleLayer layer, const LayerPosition& position)
{
    if (layerExists(layer.id()))
        return Status::failure(QStringLiteral("layer \"%1\" already exists").arg(layer.id()));
    if (layer.usesSource() && !sourceExists(layer.source()))
        return Status::failure(
            QStringLiteral("layer \"%1\": source \"%2\" does not exist").arg(layer.id(), layer.source()));
    std::size_t at = m_layers.size();
    switch (position.kind) {
    case LayerPosition::Kind::Top:
        break;
    case LayerPosition::Kind::Above:
    case LayerPosition::Kind::Below: {
        const int i = indexOf(position.layerId);
        if (i < 0)
            return Status::failure(QStringLiteral("layer \"%1\" does not exist").arg(position.layerId));
        // With layers a, b, c, above b gives index 2 and below b gives index 1; the insert pushes
        // later layers up by one.
        at = std::size_t(position.kind == LayerPosition::Kind::Above ? i + 1 : i);
        break;
    }
    case LayerPosition::Kind::At:
        // An index equal to the layer count is allowed and means the top.
        if (position.index < 0 || std::size_t(position.index) > m_layers.size())
            return Status::failure(QStringLiteral("layer index %1 is out of range").arg(position.index));
        at = std::size_t(position.index);
        break;
    }
    m_layers.insert(m_layers.begin() + std::ptrdiff_t(at), std::move(layer));
    changed();
    return Status::success();
}

Status Style::addLayerJson(const QJsonObject& json, const LayerPosition& position)
{
    QString error;
    auto layer = StyleLayer::fromJson(json, &error);
    if (!layer)
        return Status::failure(error);
    return addLayer(std::move(*layer), position);
}

Status Style::removeLayer(const QString& id)
{
    const int i = indexOf(id);
    if (i < 0)
        return Status::failure(QStringLiteral("layer \"%1\" does not exist").arg(id));
    m_layers.erase(m_layers.begin() + i);
    changed();
    return Status::success();
}

Status Style::moveLayerToTop(const QString& id)
{
    const int i = indexOf(id);
    if (i < 0)
        return Status::failure(QStringLiteral("layer \"%1\" does not exist").arg(id));
    // Taken out before the erase, which would otherwise destroy it. Moving a in a, b, c gives b,
    // c, a.
    StyleLayer layer = std::move(m_layers[i]);
    m_layers.erase(m_layers.begin() + i);
    m_layers.push_back(std::move(layer));
    changed();
    return Status::success();
}

Status Style::setLayerProperty(const QString& layerId, const QString& name, const QJsonValue& value)
{
    QJsonObject one;
    one.insert(name, value);
    return setLayerProperties(layerId, one);
}

Status Style::setLayerProperties(const QString& layerId, const QJsonObject& properties)
{
    const int i = indexOf(layerId);
    if (i < 0)
        return Status::failure(QStringLiteral("layer \"%1\" does not exist").arg(layerId));
    // setProperties stops at the first failure with earlier properties already applied, so it
    // works on a copy that replaces the layer only when all of them succeeded.
    StyleLayer copy = m_layers[i];
    const Status s = copy.setProperties(properties);
    if (!s.ok())
        return s;
    m_layers[i] = std::move(copy);
    changed();
    return Status::success();
}

Status Style::setLayerFilter(const QString& layerId, const QJsonValue& filter)
{
    const int i = indexOf(layerId);
    if (i < 0)
        return Status::failure(QStringLiteral("layer \"%1\" does not exist").arg(layerId));
    // No copy is needed here: setFilter replaces the old filter only after the new one has parsed.
    const Status s = m_layers[i].setFilter(filter);
    if (s.ok())
        changed();
    return s;
}

std::optional<QJsonValue> Style::layerProperty(const QString& layerId, const QString& name) const
{
    const StyleLayer* l = layer(layerId);
    return l ? l->property(name) : std::nullopt;
}

Status Style::addSource(const QString& id, const GeoJsonSourceOptions& options, FeatureList data)
{
    if (id.isEmpty())
        return Status::failure(QStringLiteral("a source needs an id"));
    if (sourceExists(id))
        return Status::failure(QStringLiteral("source \"%1\" already exists").arg(id));
    m_sources.emplace(id, std::make_unique<GeoJsonSource>(id, options, std::move(data)));
    changed();
    return Status::success();
}

Status Style::setSourceData(const QString& id, FeatureList data)
{
    auto it = m_sources.find(id);
    if (it == m_sources.end())
        return Status::failure(QStringLiteral("source \"%1\" does not exist").arg(id));
    it->second->setData(std::move(data));
    changed();
    return Status::success();
}

bool Style::sourceExists(const QString& id) const
{
    return m_sources.count(id) > 0;
}

Status Style::removeSource(const QString& id)
{
    auto it = m_sources.find(id);
    if (it == m_sources.end())
        return Status::failure(QStringLiteral("source \"%1\" does not exist").arg(id));
    // Layers hold only the source's id, so erasing a source in use would leave them naming
    // nothing.
    for (const StyleLayer& l : m_layers)
        if (l.usesSource() && l.source() == id)
            return Status::failure(QStringLiteral("source \"%1\" is in use by layer \"%2\"").arg(id, l.id()));
    m_sources.erase(it);
    changed();
    return Status::success();
}

// The source sits behind a unique_ptr and setSourceData refills it in place, so this pointer stays
// valid until the source is removed or the style is destroyed.
const GeoJsonSource* Style::source(const QString& id) const
{
    auto it = m_sources.find(id);
    return it == m_sources.end() ? nullptr : it->second.get();
}

// Ids come sorted, in map order, not in the order they were added.
QStringList Style::sourceIds() const
{
    QStringList ids;
    for (const auto& [id, source] : m_sources)
        ids.append(id);
    return ids;
}

Status Style::addImage(const QString& name, const QImage& image, bool sdf)
{
    if (name.isEmpty())
        return Status::failure(QStringLiteral("an image needs a name"));
    // Stored pictures share one premultiplied format whatever the caller passed; a null picture
    // has nothing to convert.
    QImage converted = image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Unlike with layers and sources, a name already in use is no error: the new picture replaces
    // the old.
    m_images.insert(name, StyleImage{std::move(converted), sdf});
    changed();
    return Status::success();
}

bool Style::hasImage(const QString& name) const
{
    return m_images.contains(name);
}

const StyleImage* Style::image(const QString& name) const
{
    auto it = m_images.constFind(name);
    // Points into the hash, so use it before images are next added or removed.
    return it == m_images.constEnd() ? nullptr : &*it;
}

// Unlike removeSource, this does not check whether a layer still uses the name.
Status Style::removeImage(const QString& name)
{
    if (!m_images.remove(name))
        return Status::failure(QStringLiteral("image \"%1\" does not exist").arg(name));
    changed();
    return Status::success();
}

} // namespace mapkit
