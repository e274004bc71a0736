/*
 * Answers questions about a live Qt Quick window: which items it holds, what still moves in it,
 * and what the eye sees of each item. The searches share one walk over the object tree that stops
 * as soon as a visitor is satisfied. DrawnScene uses a recursion of its own that follows the
 * drawing order, fills its list and its index together in the constructor, and is not updated
 * afterwards. It keeps plain item pointers, so a scene has to be taken anew once the window has
 * changed.
 */
#include "drawn_scene.h"

#include <QColor>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include <algorithm>

namespace testsupport {

namespace {

// True travels straight up through the recursion, so one satisfied visitor ends the whole walk.
// The seen set is shared by all levels.
bool walk(QObject* object, bool visibleOnly, const std::function<bool(QQuickItem*)>& visit,
          QSet<QObject*>& seen)
{
    if (seen.contains(object))
        return false;
    // Marked before going down, so an object reached again by its other parent link is turned away
    // at once.
    seen.insert(object);
    auto* item = qobject_cast<QQuickItem*>(object);
    // Leaving here also skips the object children of a hidden item, not just the visual ones.
    if (item && visibleOnly && !item->isVisible())
        return false;
    if (item && visit(item))
        return true;
    if (item) {
        for (QQuickItem* child : item->childItems()) {
            if (walk(child, visibleOnly, visit, seen))
                return true;
        }
    }
    // Objects that are not items are passed through without a visit, so an item owned by a plain
    // object is still found.
    for (QObject* child : object->children()) {
        if (walk(child, visibleOnly, visit, seen))
            return true;
    }
    return false;
}

// True when one item is the other or lies anywhere inside it. Two siblings are not related, even
// under the same parent.
bool related(const QQuickItem* a, const QQuickItem* b)
{
    for (const QQuickItem* up = a; up; up = up->parentItem())
        if (up == b)
            return true;
    for (const QQuickItem* up = b; up; up = up->parentItem())
        if (up == a)
            return true;
    return false;
}

bool isOpaque(const DrawnScene::Drawn& drawn)
{
    // The opacity already includes that of the parents: a solid rectangle in a half transparent
    // parent has 0.5 and hides nothing.
    if (drawn.opacity < 0.99 || drawn.rect.isEmpty())
        return false;
    // The types are asked for by class name, which needs no header of theirs. Other items, such as
    // images and text, never count as a cover.
    if (!drawn.item->inherits("QQuickRectangle") && !drawn.item->inherits("kit::RoundedCorner"))
        return false;
    const QColor color = drawn.item->property("color").value<QColor>();
    return color.isValid() && color.alphaF() >= 0.99;
}

// An animation, behaviour's animation or transition that runs now and ends. Those inside a group or a
// transition report through it.
QString moving(QObject* object)
{
    if (object->inherits("QQuickAbstractAnimation")) {
        // Animation.Infinite is below zero.
        if (object->property("running").toBool() && !object->property("paused").toBool() &&
            object->property("loops").toInt() >= 0)
            return QStringLiteral("an animation");
        return {};
    }
    if (object->inherits("QQuickTransition"))
        return object->property("running").toBool() ? QStringLiteral("a transition") : QString();
    for (QObject* child : object->children()) {
        // Child items are left out because the walk in stillMoving comes to them itself, so a
        // movement is reported under the item that owns it.
        if (qobject_cast<QQuickItem*>(child))
            continue;
        if (QString what = moving(child); !what.isEmpty())
            return what;
    }
    return {};
}

} // namespace

bool walkItems(QObject* root, bool visibleOnly, const std::function<bool(QQuickItem*)>& visit)
{
    QSet<QObject*> seen;
    // The set starts empty on each call, and a null root counts as nothing found.
    return root && walk(root, visibleOnly, visit, seen);
}

QQuickItem* findItem(QObject* root, const QString& objectName, bool visibleOnly)
{
    QQuickItem* found = nullptr;
    walkItems(root, visibleOnly, [&](QQuickItem* item) {
        if (item->objectName() != objectName)
            return false;
        found = item;
        return true;
    });
    return found;
}

QString stillBeingMade(const QQuickWindow& window)
{
    // The window itself may have no QML engine, for instance when C++ made it; then the first item
    // that has one supplies it.
    const QQmlEngine* engine = qmlEngine(&window);
    if (!engine) {
        walkItems(window.contentItem(), false, [&](QQuickItem* item) {
            engine = qmlEngine(item);
            return engine != nullptr;
        });
    }
    // The count belongs to the engine's controller, so objects begun for another window of the
    // same engine count too. Without an engine or a controller it is zero.
    const QQmlIncubationController* controller = engine ? engine->incubationController() : nullptr;
    const int count = controller ? controller->incubatingObjectCount() : 0;
    if (count == 0)
        return {};
    return count == 1 ? QStringLiteral("the making of an object between frames")
                      : QStringLiteral("the making of %1 objects between frames").arg(count);
}

QString stillMoving(const QQuickWindow& window, bool shownOnly)
{
    // A list makes the rows beyond its edge a few at a time between frames; a row begun but not
    // finished already lies in the list, at its start, its bindings (its name among them) not yet run.
    if (QString made = stillBeingMade(window); !made.isEmpty())
        return made;
    QString what;
    // Stops at the first item that moves, so the text names one cause, such as: a moving list in
    // "rows". An item without the property asked for yields an invalid variant, which reads as
    // false.
    walkItems(window.contentItem(), shownOnly, [&](QQuickItem* item) {
        // Flickables and wheels say whether a finger or a flick still moves them; a stack of pages
        // whether it is still changing pages.
        if (item->property("moving").toBool())
            what = QStringLiteral("a moving list");
        else if (item->inherits("QQuickStackView") && item->property("busy").toBool())
            what = QStringLiteral("pages changing");
        else
            for (QObject* child : item->children()) {
                if (qobject_cast<QQuickItem*>(child))
                    continue;
                what = moving(child);
                if (!what.isEmpty())
                    break;
            }
        if (!what.isEmpty())
            what += QStringLiteral(" in ") + DrawnScene::describe(item);
        return !what.isEmpty();
    });
    return what;
}

DrawnScene::DrawnScene(const QQuickWindow& window)
{
    // The window's own area is the first clip, so whatever lies outside it ends up with an empty
    // rectangle.
    visit(window.contentItem(), QRectF(QPointF(0, 0), QSizeF(window.size())), 1.0);
}

const DrawnScene::Drawn* DrawnScene::find(const QQuickItem* item) const
{
    // The index holds positions in the list; the pointer returned points into this scene and must
    // not outlive it.
    const auto at = m_index.constFind(item);
    return at == m_index.constEnd() ? nullptr : &m_items.at(*at);
}

// Expects an entry of this same scene, because its index decides where the search begins. Only the
// middle is tested: for a rectangle from (0, 0) to (100, 40) that is (50, 20), so a later opaque
// one starting at x = 60 is no cover, while one from x = 40 over the full height is.
const DrawnScene::Drawn* DrawnScene::coverOf(const Drawn& under) const
{
    const QPointF middle = under.rect.center();
    for (qsizetype i = m_index.value(under.item) + 1; i < m_items.size(); ++i) {
        const Drawn& over = m_items.at(i);
        if (!isOpaque(over) || !over.rect.contains(middle))
            continue;
        // A child drawn over its parent is part of what the parent shows, so it does not hide it.
        if (related(over.item, under.item))
            continue;
        return &over;
    }
    return nullptr;
}

// The item's own name comes first, then the nearest named parent, then the bare class: an unnamed
// text inside "card" reads: a QQuickText in "card".
QString DrawnScene::describe(const QQuickItem* item)
{
    if (!item)
        return QStringLiteral("nothing");
    if (!item->objectName().isEmpty())
        return QLatin1Char('"') + item->objectName() + QLatin1Char('"');
    for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem())
        if (!up->objectName().isEmpty())
            return QStringLiteral("a ") + QString::fromLatin1(item->metaObject()->className()) +
                   QStringLiteral(" in \"") + up->objectName() + QLatin1Char('"');
    return QStringLiteral("a ") + QString::fromLatin1(item->metaObject()->className());
}

void DrawnScene::visit(QQuickItem* item, QRectF clip, qreal opacity)
{
    // An item left out here takes its whole subtree with it, which is why find gives null for
    // everything below it.
    if (!item->isVisible())
        return;
    // Opacities multiply on the way down: 0.5 inside 0.5 is drawn at 0.25.
    opacity *= item->opacity();
    if (opacity <= 0.001)
        return;
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    QList<QQuickItem*> children = item->childItems();
    // The sort must be stable: siblings of equal z are drawn in the order of childItems, and a
    // plain sort could swap them.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    // An item's clip binds its children, not itself. Without it, children may show beyond the
    // parent's rectangle.
    const QRectF childClip = item->clip() ? clip.intersected(rect) : clip;
    // Children below zero are drawn before their parent.
    qsizetype next = 0;
    for (; next < children.size() && children.at(next)->z() < 0; ++next)
        visit(children.at(next), childClip, opacity);
    // Has to come before the append: the size is then the very position the new entry takes, and
    // its order has the same value.
    m_index.insert(item, m_items.size());
    m_items.append(Drawn{item, rect.intersected(clip), opacity, int(m_items.size())});
    for (; next < children.size(); ++next)
        visit(children.at(next), childClip, opacity);
}

} // namespace testsupport
