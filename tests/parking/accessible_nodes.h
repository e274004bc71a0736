#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QQuickItem>
#include <QStringList>

namespace parking_test {

// What a screen reader is given of an item, asked as the accessibility bus asks it.
inline QAccessibleInterface* accessible(QQuickItem* item)
{
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

inline QStringList actionsOf(QQuickItem* item)
{
    QAccessibleInterface* node = accessible(item);
    return node && node->actionInterface() ? node->actionInterface()->actionNames() : QStringList{};
}

// Runs the named action (QAccessibleActionInterface's names: "Press", "Increase", ...); false when the
// item does not offer it.
inline bool act(QQuickItem* item, const QString& action)
{
    QAccessibleInterface* node = accessible(item);
    if (!node || !node->actionInterface() || !node->actionInterface()->actionNames().contains(action))
        return false;
    node->actionInterface()->doAction(action);
    return true;
}

// The names and descriptions of what a screen reader reaches under the item (the items that declare
// what they read, are shown and not ignored), in the order of the items, depth first.
inline QStringList readings(QQuickItem* item)
{
    QStringList heard;
    if (!item)
        return heard;
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible())
            continue;
        for (QObject* attached : child->children()) {
            if (qstrcmp(attached->metaObject()->className(), "QQuickAccessibleAttached") != 0)
                continue;
            if (attached->property("ignored").toBool())
                break;
            const QString name = attached->property("name").toString();
            const QString description = attached->property("description").toString();
            if (!name.isEmpty() || !description.isEmpty())
                heard.append(description.isEmpty() ? name : name + QLatin1String(" | ") + description);
            break;
        }
        heard.append(readings(child));
    }
    return heard;
}

} // namespace parking_test
