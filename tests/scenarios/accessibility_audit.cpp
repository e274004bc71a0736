#include "accessibility_audit.h"
#include "screen_reader.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <qqml.h>

#include <functional>

namespace scenarios {

namespace {

// Qt Quick's own types are reached by class name: their headers are private.
constexpr const char* controlClasses[] = {
    "QQuickAbstractButton", "QQuickSlider",  "QQuickRangeSlider", "QQuickTumbler",
    "QQuickComboBox",       "QQuickSpinBox", "QQuickDial"};

// The C++ class behind an object, past the types its QML files derive from it.
QString cppClass(const QObject& object)
{
    const QMetaObject* meta = object.metaObject();
    while (meta->superClass() && QByteArray(meta->className()).contains("_QML"))
        meta = meta->superClass();
    return QString::fromLatin1(meta->className());
}

QString typeName(const QObject& object)
{
    static const QRegularExpression qmlSuffix(QStringLiteral("_QML(TYPE)?_\\d+$"));
    QString name = QString::fromLatin1(object.metaObject()->className()).remove(qmlSuffix);
    if (name.startsWith(QLatin1String("QQuick")))
        name.remove(0, 6);
    return name;
}

// The attached Accessible object exists only where a file set one of its properties.
QString accessibleName(const QObject& object)
{
    for (const QObject* child : object.children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child->property("name").toString();
    }
    return {};
}

// A tap area that is no control (it keeps taps off what lies under a sheet, or drags a card) says so by
// being ignored by assistive technology.
bool isIgnored(const QQuickItem* item)
{
    if (!item)
        return false;
    for (const QObject* child : item->children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child->property("ignored").toBool();
    }
    return false;
}

// A name a person would say: an identifier is none, though tests find controls by it.
bool hasLabel(const QQuickItem* item)
{
    if (!item)
        return false;
    if (const QString name = accessibleName(*item); !name.trimmed().isEmpty())
        return !ScreenReader::looksLikeIdentifier(name);
    // A button's text is its accessible name unless it is given another.
    return item->inherits("QQuickAbstractButton") && !item->property("text").toString().isEmpty();
}

// The item's own text, else the first text drawn inside it.
QString textOf(const QQuickItem* item)
{
    if (!item)
        return {};
    if (const QVariant own = item->property("text");
        own.typeId() == QMetaType::QString && !own.toString().isEmpty())
        return own.toString();
    QList<const QQuickItem*> queue{item};
    for (qsizetype i = 0; i < queue.size() && i < 200; ++i) {
        for (const QQuickItem* child : queue.at(i)->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->inherits("QQuickText") && !child->property("text").toString().isEmpty())
                return child->property("text").toString();
            queue.append(child);
        }
    }
    return {};
}

bool isEnabledHandler(const QObject& object, const char* handlerClass)
{
    return object.inherits(handlerClass) && object.property("enabled").toBool();
}

// What kind of control the item is, when a person can tap it; empty when none.
QString controlKind(const QQuickItem& item)
{
    if (item.inherits("QQuickMouseArea"))
        return item.acceptedMouseButtons() != Qt::NoButton ? typeName(item) : QString();
    for (const char* control : controlClasses) {
        if (item.inherits(control))
            return typeName(item);
    }
    if (item.inherits("QQuickTextInput") || item.inherits("QQuickTextEdit"))
        return item.property("readOnly").toBool() ? QString() : typeName(item);
    // An item of the app's own that takes presses itself (the map).
    const QString cpp = cppClass(item);
    // A web page's view is Qt's too: the page is read through its own document on the bus.
    const bool qtOwn = cpp.startsWith(QLatin1String("QQuick")) || cpp.startsWith(QLatin1String("QQml")) ||
                       cpp.startsWith(QLatin1String("QtWebEngine"));
    const bool pressable = item.acceptedMouseButtons().testFlag(Qt::LeftButton) || item.acceptTouchEvents();
    return !qtOwn && pressable ? typeName(item) : QString();
}

class Walk {
public:
    explicit Walk(QList<AccessibilityAudit::Control>& found)
        : m_found(found)
    {
    }

    void visit(QQuickItem* item, QRectF clip, qreal opacity)
    {
        if (!item->isVisible())
            return;
        opacity *= item->opacity();
        if (opacity <= 0.001)
            return;
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (item->clip()) {
            clip = clip.intersected(rect);
            if (clip.isEmpty())
                return;
        }
        if (item->isEnabled())
            check(item, rect.intersected(clip));
        for (QQuickItem* child : item->childItems())
            visit(child, clip, opacity);
    }

private:
    void check(QQuickItem* item, const QRectF& reachable)
    {
        if (reachable.isEmpty())
            return;
        // The MouseArea or the item it lies in; so too the holder of a field or a button. A MouseArea
        // stands for its item: an ignored item (a pager a finger swipes) makes it no control.
        const bool ignored =
            isIgnored(item) || (item->inherits("QQuickMouseArea") && isIgnored(item->parentItem()));
        if (const QString kind = controlKind(*item); !kind.isEmpty() && !ignored) {
            if (!hasLabel(item) && !hasLabel(item->parentItem())) {
                const bool inParent = item->inherits("QQuickMouseArea") && item->parentItem();
                report(item, inParent ? kind + QStringLiteral(" in ") + typeName(*item->parentItem()) : kind,
                       inParent ? item->parentItem() : item, reachable);
            }
        }
        // A handler declared in a Flickable lands on its content item: the Flickable is what holds it.
        QQuickItem* holder = item;
        if (QQuickItem* flickable = item->parentItem();
            flickable && flickable->inherits("QQuickFlickable") &&
            flickable->property("contentItem").value<QQuickItem*>() == item)
            holder = flickable;
        for (const QObject* child : item->children()) {
            if (isEnabledHandler(*child, "QQuickTapHandler") && !hasLabel(holder) && !isIgnored(holder)) {
                report(holder, typeName(*holder) + QStringLiteral(" with a TapHandler"), holder, reachable);
                break;
            }
        }
    }

    void report(const QQuickItem* control, const QString& type, const QQuickItem* shown, const QRectF& rect)
    {
        AccessibilityAudit::Control found;
        found.type = type;
        found.text = textOf(shown);
        found.rect = rect;
        if (const QQmlContext* context = qmlContext(control))
            found.source = context->baseUrl().fileName();
        for (const QQuickItem* around = shown->parentItem(); around; around = around->parentItem()) {
            if (!around->objectName().isEmpty()) {
                found.inside = around->objectName();
                break;
            }
        }
        m_found.append(found);
    }

    QList<AccessibilityAudit::Control>& m_found;
};

} // namespace

QString AccessibilityAudit::Control::describe() const
{
    QString line = type;
    if (!text.isEmpty())
        line += QStringLiteral(" \"") + text.left(40) + QLatin1Char('"');
    line += QStringLiteral(" at (%1, %2) %3x%4")
                .arg(QString::number(qRound(rect.x())), QString::number(qRound(rect.y())),
                     QString::number(qRound(rect.width())), QString::number(qRound(rect.height())));
    if (!source.isEmpty())
        line += QStringLiteral(" from ") + source;
    if (!inside.isEmpty())
        line += QStringLiteral(" inside \"") + inside + QLatin1Char('"');
    return line;
}

QList<AccessibilityAudit::Control> AccessibilityAudit::unlabelled(const QQuickWindow& window)
{
    return unlabelled(window.contentItem(), QRectF(QPointF(0, 0), QSizeF(window.size())));
}

QList<AccessibilityAudit::Control> AccessibilityAudit::unlabelled(QQuickItem* root, const QRectF& viewport)
{
    QList<Control> found;
    if (root)
        Walk(found).visit(root, viewport, 1.0);
    return found;
}

} // namespace scenarios
