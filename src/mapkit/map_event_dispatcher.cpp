/*
 * Keeps map event handlers under integer keys and delivers events to them. One counter numbers
 * handlers of every kind, so a key belongs to one handler whichever map holds it, and a map's
 * ascending order is registration order. Sending lists the keys first and looks each one up again
 * just before its call, which lets handlers change the maps meanwhile. Tokens and destroyed owners
 * both end in remove().
 */
#include "mapkit/map_event_dispatcher.h"

#include <QObject>

#include <vector>

namespace mapkit {

MapEventDispatcher::~MapEventDispatcher()
{
    // The watches capture this, and an owner may outlive the dispatcher.
    for (const auto& [key, watch] : m_ownerWatches)
        QObject::disconnect(watch);
}

MapEventToken MapEventDispatcher::registered(int key, QObject* owner)
{
    // Expires with m_alive, so a token cancelled after the dispatcher has gone does nothing
    // instead of calling remove() through a dangling this.
    std::weak_ptr<bool> alive = m_alive;
    if (owner)
        m_ownerWatches.emplace(key, QObject::connect(owner, &QObject::destroyed, [this, alive, key] {
                                   if (!alive.expired())
                                       remove(key);
                               }));
    return MapEventToken([this, alive, key] {
        if (!alive.expired())
            remove(key);
    });
}

void MapEventDispatcher::remove(int key)
{
    // The key is in one of these maps at most; erasing it from the others, or a second time,
    // changes nothing.
    m_handlers.erase(key);
    m_gestureBegan.erase(key);
    m_gestureEnded.erase(key);
    m_longPress.erase(key);
    if (auto watch = m_ownerWatches.find(key); watch != m_ownerWatches.end()) {
        QObject::disconnect(watch->second);
        m_ownerWatches.erase(watch);
    }
}

MapEventToken MapEventDispatcher::on(MapEvent type, QObject* owner, EventHandler handler)
{
    const int key = m_nextHandler++;
    m_handlers.emplace(key, Handler{type, false, std::move(handler)});
    return registered(key, owner);
}

MapEventToken MapEventDispatcher::once(MapEvent type, QObject* owner, EventHandler handler)
{
    const int key = m_nextHandler++;
    m_handlers.emplace(key, Handler{type, true, std::move(handler)});
    return registered(key, owner);
}

MapEventToken MapEventDispatcher::onGestureBegan(QObject* owner, GestureHandler handler)
{
    const int key = m_nextHandler++;
    m_gestureBegan.emplace(key, std::move(handler));
    return registered(key, owner);
}

MapEventToken MapEventDispatcher::onGestureEnded(QObject* owner, GestureHandler handler)
{
    const int key = m_nextHandler++;
    m_gestureEnded.emplace(key, std::move(handler));
    return registered(key, owner);
}

MapEventToken MapEventDispatcher::onLongPress(QObject* owner, LongPressHandler handler)
{
    const int key = m_nextHandler++;
    m_longPress.emplace(key, std::move(handler));
    return registered(key, owner);
}

void MapEventDispatcher::send(MapEvent type, const QString& message, CameraChangeReason reason)
{
    // If keys is {0, 1, 3} and handler 0 cancels 1 and registers 4, then 1 is no longer found, 4
    // is not listed, and 3 is called next.
    std::vector<int> keys;
    for (const auto& [key, h] : m_handlers)
        if (h.type == type)
            keys.push_back(key);
    const MapEventInfo info{type, message, reason};
    std::weak_ptr<bool> alive = m_alive;
    for (int key : keys) {
        // The handler just called may have destroyed the dispatcher, so this comes before any use
        // of a member.
        if (alive.expired())
            return;
        auto it = m_handlers.find(key);
        if (it == m_handlers.end())
            continue;
        // A copy, because removal destroys the stored function, even while it runs.
        EventHandler fn = it->second.fn;
        // Going first keeps a nested send() of the same type from calling it again.
        if (it->second.once)
            remove(key);
        fn(info);
    }
}

template <typename Map, typename... Args>
void MapEventDispatcher::callAll(Map& handlers, const Args&... args)
{
    std::vector<int> keys;
    for (const auto& [key, fn] : handlers)
        keys.push_back(key);
    std::weak_ptr<bool> alive = m_alive;
    for (int key : keys) {
        if (alive.expired())
            return;
        auto it = handlers.find(key);
        if (it == handlers.end())
            continue;
        auto fn = it->second;
        fn(args...);
    }
}

void MapEventDispatcher::sendGestureBegan(const GestureEvent& event)
{
    callAll(m_gestureBegan, event);
}

void MapEventDispatcher::sendGestureEnded(const GestureEvent& event)
{
    callAll(m_gestureEnded, event);
}

void MapEventDispatcher::sendLongPress(LongPressState state, QPointF point)
{
    callAll(m_longPress, state, point);
}

} // namespace mapkit
