#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class QQuickItem;
class QQuickWindow;

namespace scenarios {

// The controls a person can tap on what a window shows that carry no accessibility label
// (Accessible.name) a person would say: screen readers cannot name them. An identifier (an objectName,
// or a name that reads as one) is no label. A tap area that is no control (a sheet's backdrop that keeps
// taps off the map, a card's drag surface) is marked Accessible.ignored and not counted. A control is a button of Qt Quick Controls, a slider or wheel, an editable text, an item
// of the app's own that takes presses (the map), or the item an enabled MouseArea or TapHandler makes
// tappable; the MouseArea's own label counts, and so does the label of the item it lies in. Only what
// can be reached counts: visible, enabled, not fully transparent, and within the window and every
// clipping ancestor.
class AccessibilityAudit {
public:
    struct Control {
        QString type;
        // Its own text, else the first text drawn inside it; empty when it shows none.
        QString text;
        // Where it lies in the window.
        QRectF rect;
        // The file that declares it, and the objectName of the nearest named item around it.
        QString source;
        QString inside;

        // One line that leads to it.
        QString describe() const;
    };

    // The unlabelled controls of what the window shows, in the order they are drawn.
    static QList<Control> unlabelled(const QQuickWindow& window);
    static QList<Control> unlabelled(QQuickItem* root, const QRectF& viewport);
};

} // namespace scenarios
