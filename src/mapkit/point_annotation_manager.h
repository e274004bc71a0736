#pragma once

#include "mapkit/point_annotation.h"

#include <QList>
#include <QString>
#include <functional>

namespace mapkit {

class MapEngine;

// A list of point annotations drawn by one symbol layer over one source, both named by the manager's
// id. Managers belong to the map, not to the style: they are drawn again on every style loaded.
class PointAnnotationManager {
public:
    using TapHandler =
        std::function<void(PointAnnotationManager& manager, const QList<PointAnnotation>& tapped)>;

    PointAnnotationManager(const PointAnnotationManager&) = delete;
    PointAnnotationManager& operator=(const PointAnnotationManager&) = delete;

    const QString& id() const { return m_id; }
    const QString& layerId() const { return m_id; }
    const QList<PointAnnotation>& annotations() const { return m_annotations; }
    void setAnnotations(QList<PointAnnotation> annotations);
    // Called with the annotations under a tap, topmost first, before the tap's gesture-ended event.
    void setTapHandler(TapHandler handler) { m_tapHandler = std::move(handler); }
    const TapHandler& tapHandler() const { return m_tapHandler; }

private:
    friend class MapEngine;
    PointAnnotationManager(MapEngine* engine, QString id)
        : m_engine(engine)
        , m_id(std::move(id))
    {
    }

    MapEngine* m_engine;
    QString m_id;
    QList<PointAnnotation> m_annotations;
    TapHandler m_tapHandler;
};

} // namespace mapkit
