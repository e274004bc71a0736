#pragma once

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QObject;
class QQuickItem;
class QQuickWindow;

namespace testsupport {

// Every object under the root once, depth first, each item before its children. Delegates of views and
// repeaters are visual children only, so both trees are walked; an object in both is visited once (else
// a deep card is walked once per path, which doubles at every level). Hidden items are skipped with
// their children when visibleOnly; visit returns true to stop. True when a visit stopped it.
bool walkItems(QObject* root, bool visibleOnly, const std::function<bool(QQuickItem*)>& visit);
// The first item under the root with that objectName; null when none.
QQuickItem* findItem(QObject* root, const QString& objectName, bool visibleOnly);

// The objects the window's QML engine has begun making between frames and not yet finished (the rows a
// list makes beyond its edge), in words that "never stopped" may follow; empty when none. One begun is already in the scene, its
// bindings not yet run.
QString stillBeingMade(const QQuickWindow& window);

// What still moves on the shown part of the window (all of it unless shownOnly): a running animation,
// behaviour or transition that ends (one that loops for ever, a spinner, never does), a list or wheel
// still moving, or objects still being made. Empty once the screen has settled; else what moves, in words.
QString stillMoving(const QQuickWindow& window, bool shownOnly = true);

// Every shown item of the window with what the eye sees of it: where (clipped to what clips it and to
// the window), how opaque, and in which order it is drawn.
class DrawnScene {
public:
    struct Drawn {
        QQuickItem* item = nullptr;
        QRectF rect;
        qreal opacity = 1;
        int order = 0;
    };

    explicit DrawnScene(const QQuickWindow& window);

    // Null for an item not drawn (hidden, transparent, or under a hidden parent).
    const Drawn* find(const QQuickItem* item) const;
    const QList<Drawn>& items() const { return m_items; }

    // What is drawn after the item, and not part of it, and hides the middle of what shows of it: an
    // opaque filled rectangle. Null when nothing does.
    const Drawn* coverOf(const Drawn& under) const;
    bool covers(const Drawn& under) const { return coverOf(under) != nullptr; }
    // An item in words, for a failure message: its objectName, or the named item it lies in.
    static QString describe(const QQuickItem* item);

private:
    void visit(QQuickItem* item, QRectF clip, qreal opacity);

    QList<Drawn> m_items;
    QHash<const QQuickItem*, qsizetype> m_index;
};

} // namespace testsupport
