/*
 * Keeps a flag for whether an item's top edge is above the scene's top by listening to the item
 * and its ancestors. A move or scale works the flag out again, while a new parent first rebuilds
 * the connections.
 */
#include "kit/ui/window_top_watch.h"

#include <utility>

namespace kit {

WindowTopWatch::WindowTopWatch(QObject* parent)
    : QObject(parent)
{
}

WindowTopWatch::~WindowTopWatch()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
}

void WindowTopWatch::setItem(QQuickItem* item)
{
    if (m_item == item)
        return;
    m_item = item;
    rewatch();
    Q_EMIT itemChanged();
}

void WindowTopWatch::rewatch()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    // Old connections go before the chain is walked again; otherwise former ancestors would still
    // trigger updates and remaining ones would be connected twice.
    m_connections.clear();
    for (QQuickItem* each = m_item; each; each = each->parentItem()) {
        m_connections << connect(each, &QQuickItem::yChanged, this, &WindowTopWatch::update)
                      << connect(each, &QQuickItem::scaleChanged, this, &WindowTopWatch::update)
                      << connect(each, &QQuickItem::parentChanged, this, &WindowTopWatch::rewatch);
    }
    update();
}

void WindowTopWatch::update()
{
    // Half a point of slack: a card at rest sits flush with the edge, give or take rounding.
    const bool above = m_item && m_item->parentItem() && m_item->mapToScene(QPointF(0, 0)).y() < -0.5;
    if (above == m_aboveWindow)
        return;
    m_aboveWindow = above;
    Q_EMIT aboveWindowChanged();
}

} // namespace kit
