#pragma once

#include "mapkit/feature.h"
#include "mapkit/geojson_source.h"
#include "mapkit/status.h"
#include "mapkit/style_layer.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace mapkit {

// Where a new layer goes: on top, directly above or below a named layer, or at an index.
struct LayerPosition {
    enum class Kind { Top, Above, Below, At };
    Kind kind = Kind::Top;
    QString layerId;
    int index = 0;

    static LayerPosition top() { return {}; }
    static LayerPosition above(QString id) { return {Kind::Above, std::move(id), 0}; }
    static LayerPosition below(QString id) { return {Kind::Below, std::move(id), 0}; }
    static LayerPosition at(int index) { return {Kind::At, {}, index}; }
};

struct StyleImage {
    QImage image;
    bool sdf = false;
};

// A loaded style: its layers in drawing order (bottom first), its sources and its images.
class Style {
public:
    Style() = default;
    // Reads a style document. Sources whose "data" is a "lumra://data/<name>" address read the bundled
    // GeoJSON of that name.
    static std::unique_ptr<Style> fromJson(const QByteArray& json, QString* error = nullptr);

    const QString& name() const { return m_name; }

    // Layers
    QStringList layerIds() const;
    bool layerExists(const QString& id) const;
    const StyleLayer* layer(const QString& id) const;
    const std::vector<StyleLayer>& layers() const { return m_layers; }
    Status addLayer(StyleLayer layer, const LayerPosition& position = LayerPosition::top());
    Status addLayerJson(const QJsonObject& json, const LayerPosition& position = LayerPosition::top());
    Status removeLayer(const QString& id);
    Status moveLayerToTop(const QString& id);
    Status setLayerProperty(const QString& layerId, const QString& name, const QJsonValue& value);
    // All or nothing: a failing property leaves the layer as it was.
    Status setLayerProperties(const QString& layerId, const QJsonObject& properties);
    Status setLayerFilter(const QString& layerId, const QJsonValue& filter);
    std::optional<QJsonValue> layerProperty(const QString& layerId, const QString& name) const;

    // Sources
    Status addSource(const QString& id, const GeoJsonSourceOptions& options, FeatureList data = {});
    Status setSourceData(const QString& id, FeatureList data);
    bool sourceExists(const QString& id) const;
    // A source still used by a layer is not removed.
    Status removeSource(const QString& id);
    const GeoJsonSource* source(const QString& id) const;
    QStringList sourceIds() const;

    // Images (an empty picture is a valid image that draws nothing)
    Status addImage(const QString& name, const QImage& image, bool sdf = false);
    bool hasImage(const QString& name) const;
    const StyleImage* image(const QString& name) const;
    Status removeImage(const QString& name);

    // Called after every change, so that the map can redraw.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    int indexOf(const QString& layerId) const;
    void changed()
    {
        if (m_changed)
            m_changed();
    }

    QString m_name;
    std::vector<StyleLayer> m_layers;
    std::map<QString, std::unique_ptr<GeoJsonSource>> m_sources;
    QHash<QString, StyleImage> m_images;
    std::function<void()> m_changed;
};

} // namespace mapkit
