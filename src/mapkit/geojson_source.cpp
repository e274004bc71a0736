/*
 * Holds a set of GeoJSON features and picks out those that reach a box of unit space, grouping
 * points into clusters when the options ask for it. Hashes, bounds, filter answers and the cluster
 * index are worked out from the features on first request, inside const methods, and kept in
 * mutable members. setData drops them all, so what is derived matches the features now held.
 * featuresFor tests the bounds and, when clustering, takes its points from the index.
 */
#include "mapkit/geojson_source.h"

#include <QJsonValue>
#include <QtNumeric>

#include <algorithm>

namespace mapkit {

GeoJsonSource::GeoJsonSource(QString id, GeoJsonSourceOptions options, FeatureList data)
    : m_id(std::move(id))
    , m_options(options)
    , m_features(std::move(data))
{
}

// Hashes, bounds and filter answers are matched to features by position, so they must go with the
// old data. References and feature pointers handed out before this call no longer hold.
void GeoJsonSource::setData(FeatureList data)
{
    m_features = std::move(data);
    m_index.reset();
    m_identifierHashes.reset();
    m_unitBounds.reset();
    m_filterResults.clear();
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

const std::vector<QRectF>& GeoJsonSource::unitBounds() const
{
    if (!m_unitBounds) {
        m_unitBounds.emplace();
        m_unitBounds->reserve(m_features.size());
        for (const Feature& f : m_features) {
            // Starting inside out lets the first point set all four sides: (0.2, 0.5) and (0.4,
            // 0.3) give a box from (0.2, 0.3) to (0.4, 0.5).
            double minX = qInf(), minY = qInf(), maxX = -qInf(), maxY = -qInf();
            for (const auto& part : f.geometry.parts) {
                for (const QPointF& u : part) {
                    minX = std::min(minX, u.x());
                    maxX = std::max(maxX, u.x());
                    minY = std::min(minY, u.y());
                    maxY = std::max(maxY, u.y());
                }
            }
            // No point at all: a box that reaches nothing.
            m_unitBounds->push_back(minX <= maxX ? QRectF(QPointF(minX, minY), QPointF(maxX, maxY))
                                                 : QRectF(qInf(), qInf(), 0, 0));
        }
    }
    return *m_unitBounds;
}

// The reference leads into m_filterResults: it holds until setData, or until a call with a new
// filter, which may move the entries.
std::vector<std::int8_t>& GeoJsonSource::filterResults(const Expression& filter) const
{
    for (auto& [known, results] : m_filterResults)
        if (known.isSameAs(filter))
            return results;
    // Filters of layers gone since hold their place until the data changes; a style has a handful.
    return m_filterResults.emplace_back(filter, std::vector<std::int8_t>(m_features.size(), -1)).second;
}

const ClusterIndex& GeoJsonSource::clusterIndex() const
{
    if (!m_index) {
        std::vector<QPointF> points;
        m_pointFeatures.clear();
        for (std::size_t i = 0; i < m_features.size(); ++i) {
            const Feature& f = m_features[i];
            // Only the first position of a point feature is indexed. m_pointFeatures grows in step
            // with points, so that featuresFor can turn an item's pointIndex back into its
            // feature.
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
    // Edges count: a point or a straight street has a box without width or height.
    const auto reaches = [&box](const QRectF& r) {
        return r.left() <= box.right() && r.right() >= box.left() && r.top() <= box.bottom() &&
               r.bottom() >= box.top();
    };
    const std::vector<QRectF>& bounds = unitBounds();
    if (!m_options.cluster) {
        for (std::size_t i = 0; i < m_features.size(); ++i)
            if (reaches(bounds[i]))
                out.push_back(&m_features[i]);
        return;
    }
    const ClusterIndex& index = clusterIndex();
    // Features other than points come first in out, whatever their place in the data.
    for (std::size_t i = 0; i < m_features.size(); ++i)
        if (!m_features[i].geometry.isPoint() && reaches(bounds[i]))
            out.push_back(&m_features[i]);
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
        // A deque growing at its end leaves its elements in place, so the pointers to earlier
        // clusters in out stay good.
        made.push_back(std::move(cluster));
        out.push_back(&made.back());
    }
}

} // namespace mapkit
