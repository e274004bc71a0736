#pragma once

#include "mapkit/gesture_recognizer.h"
#include "mapkit/kept_frame.h"
#include "mapkit/map_engine.h"

#include <QQuickPaintedItem>
#include <memory>

namespace mapkit {

// The map in a Qt Quick scene: paints the engine's frame (software rendering) and feeds mouse, touch
// and wheel input to the gesture recogniser. The engine runs on the main scheduler. While the camera
// moves, the frames are a kept picture of the map shifted and scaled (see KeptFrame).
//
// QML makes it with its default constructor and sizes it as any item; the view's controller reaches
// the engine through the item. It carries no QML registration of its own: the QML module that shows
// the map names it (QML_FOREIGN(mapkit::MapItem) with QML_NAMED_ELEMENT(MapItem)).
class MapItem : public QQuickPaintedItem {
    Q_OBJECT

public:
    explicit MapItem(QQuickItem* parent = nullptr);
    ~MapItem() override;

    MapEngine& engine() { return *m_engine; }
    void paint(QPainter* painter) override;

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::unique_ptr<MapEngine> m_engine;
    std::unique_ptr<GestureRecognizer> m_gestures;
    std::unique_ptr<KeptFrame> m_kept;
};

} // namespace mapkit
