#pragma once

#include "mapkit/cluster_index.h"
#include "mapkit/expression.h"
#include "mapkit/feature.h"

#include <QRectF>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace mapkit {

struct GeoJsonSourceOptions {
    bool cluster = false;
    double clusterRadius = 50; // points
    int clusterMaxZoom = 14;
};

// A source of GeoJSON features. A clustered source groups its point features by zoom; the index is
// built on first use after the data changes, and only then.
class GeoJsonSource {
public:
    GeoJsonSource(QString id, GeoJsonSourceOptions options, FeatureList data = {});

    const QString& id() const { return m_id; }
    const GeoJsonSourceOptions& options() const { return m_options; }
    const FeatureList& features() const { return m_features; }
    void setData(FeatureList data);
    // How many times the data was set: a reader tells new data from old whatever the features it holds.
    quint64 dataChanges() const { return m_dataChanges; }

    // The features drawn at this zoom inside the unit-space box. For a clustered source, clusters
    // are made into features (kept in `made`): numeric id, "cluster" true, "cluster_id" and
    // "point_count". Features other than points are passed through whole when any of their box lies in
    // it; features without geometry are left out.
    void featuresFor(const QRectF& unitBox, double zoom, std::vector<const Feature*>& out,
                     std::deque<Feature>& made) const;

    // Feature::identifierHash of each feature, worked out once for each data: a frame reads them for
    // every feature it draws.
    const std::vector<std::size_t>& identifierHashes() const;

    // The unit-space box around each feature's points (a point's is the point), worked out once for
    // each data: a frame skips what lies away from the view without projecting it.
    const std::vector<QRectF>& unitBounds() const;

    // Whether each feature passes a filter that reads no zoom: 1 or 0, -1 while not yet asked. Kept for
    // each filter until the data changes, for the caller to fill in as it asks.
    std::vector<std::int8_t>& filterResults(const Expression& filter) const;

    const ClusterIndex& clusterIndex() const;
    // How many times the cluster index was built; the index is rebuilt only when the data changes.
    int clusterIndexBuilds() const { return m_indexBuilds; }

private:
    QString m_id;
    GeoJsonSourceOptions m_options;
    FeatureList m_features;
    mutable std::unique_ptr<ClusterIndex> m_index;
    mutable std::vector<std::size_t> m_pointFeatures; // index of each clustered point in m_features
    mutable std::optional<std::vector<std::size_t>> m_identifierHashes;
    mutable std::optional<std::vector<QRectF>> m_unitBounds;
    mutable std::vector<std::pair<Expression, std::vector<std::int8_t>>> m_filterResults;
    mutable int m_indexBuilds = 0;
    quint64 m_dataChanges = 0;
};

} // namespace mapkit
