#include "mapkit/geojson_source.h"

#include <QJsonValue>

namespace mapkit {

GeoJsonSource::GeoJsonSource(QString id, GeoJsonSourceOptions options, FeatureList data)
    : m_id(std::move(id))
    , m_options(options)
    , m_features(std::move(data))
{
}

void GeoJsonSource::setData(FeatureList data)
{
    m_features = std::move(data);
    m_index.reset();
    m_identifierHashes.reset();
    ++m_dataChanges;
}

const std::vector<std::size_t>& GeoJsonSource::identifierHashes() const
{
    if (!m_identifierHashes) {
        m_identifierHashes.emplace();
        m_identifierHashes->reserve(m_features.size());
        for (const Feature& f : m_features)
            m_identifierHashes->push_back(Feature::identifierHash(f.identifier));
    }
    return *m_identifierHashes;
}

const ClusterIndex& GeoJsonSource::clusterIndex() const
{
    if (!m_index) {
        std::vector<QPointF> points;
        m_pointFeatures.clear();
        for (std::size_t i = 0; i < m_features.size(); ++i) {
            const Feature& f = m_features[i];
            if (f.geometry.isPoint() && !f.geometry.parts.empty() && !f.geometry.parts[0].empty()) {
                points.push_back(f.geometry.parts[0][0]);
                m_pointFeatures.push_back(i);
            }
        }
        ClusterIndex::Options o;
        o.radius = m_options.clusterRadius;
        o.maxZoom = m_options.clusterMaxZoom;
        m_index = std::make_unique<ClusterIndex>(points, o);
        ++m_indexBuilds;
    }
    return *m_index;
}

void GeoJsonSource::featuresFor(const QRectF& box, double zoom, std::vector<const Feature*>& out,
                                std::deque<Feature>& made) const
{
    if (!m_options.cluster) {
        for (const Feature& f : m_features)
            out.push_back(&f);
        return;
    }
    const ClusterIndex& index = clusterIndex();
    for (const Feature& f : m_features)
        if (!f.geometry.isPoint())
            out.push_back(&f);
    for (const ClusterIndex::Item& item : index.items(box, zoom)) {
        if (!item.isCluster()) {
            out.push_back(&m_features[m_pointFeatures[item.pointIndex]]);
            continue;
        }
        Feature cluster;
        cluster.identifier = double(item.clusterId);
        cluster.properties.insert(QStringLiteral("cluster"), true);
        cluster.properties.insert(QStringLiteral("cluster_id"), double(item.clusterId));
        cluster.properties.insert(QStringLiteral("point_count"), item.pointCount);
        cluster.geometry = {GeometryType::Point, {{item.unit}}};
        made.push_back(std::move(cluster));
        out.push_back(&made.back());
    }
}

} // namespace mapkit
