#pragma once

#include "mapkit/map_event_token.h"

#include <QJsonValue>
#include <QMetaObject>
#include <QPointF>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QObject;

namespace mapkit {

enum class MapEvent { StyleDataLoaded, StyleLoaded, MapLoaded, MapLoadingError, CameraChanged, MapIdle };

// What moved the camera: a set or a fit, a step of an animation, or the user's pan, pinch or rotation.
enum class CameraChangeReason { Programmatic, Animation, Gesture };

struct MapEventInfo {
    MapEvent type;
    // Loading errors: the reason.
    QString message;
    // Camera changes: what moved the camera.
    CameraChangeReason cameraChangeReason = CameraChangeReason::Programmatic;
};

enum class GestureType { SingleTap, Pan, Pinch, Rotate };
enum class LongPressState { Began, Ended, Cancelled };

// One feature the frame draws: its source and its identifier there.
struct FeatureRef {
    QString sourceId;
    QJsonValue identifier;
    bool operator==(const FeatureRef&) const = default;
};

struct GestureEvent {
    GestureType type;
    QPointF point;
    // A tap meant for this feature alone, as a screen reader's press on one marker is: whatever else lies
    // at the point is not tapped.
    std::optional<FeatureRef> only = std::nullopt;
};

// The map's handlers and their delivery. A handler stays registered for as long as the dispatcher, or
// with an owner for as long as the owner too; the token cancels it earlier. Handlers are called in the
// order they were registered; one may register or cancel handlers, or end the dispatcher, while being
// called: a handler cancelled meanwhile is not called, one registered meanwhile waits for the next time.
class MapEventDispatcher {
public:
    using EventHandler = std::function<void(const MapEventInfo&)>;
    using GestureHandler = std::function<void(const GestureEvent&)>;
    using LongPressHandler = std::function<void(LongPressState, QPointF)>;

    MapEventDispatcher() = default;
    ~MapEventDispatcher();
    MapEventDispatcher(const MapEventDispatcher&) = delete;
    MapEventDispatcher& operator=(const MapEventDispatcher&) = delete;

    // owner may be null.
    MapEventToken on(MapEvent type, QObject* owner, EventHandler handler);
    // Removed before it is called.
    MapEventToken once(MapEvent type, QObject* owner, EventHandler handler);
    MapEventToken onGestureBegan(QObject* owner, GestureHandler handler);
    MapEventToken onGestureEnded(QObject* owner, GestureHandler handler);
    MapEventToken onLongPress(QObject* owner, LongPressHandler handler);

    void send(MapEvent type, const QString& message = {},
              CameraChangeReason reason = CameraChangeReason::Programmatic);
    void sendGestureBegan(const GestureEvent& event);
    void sendGestureEnded(const GestureEvent& event);
    void sendLongPress(LongPressState state, QPointF point);

private:
    struct Handler {
        MapEvent type;
        bool once;
        EventHandler fn;
    };

    MapEventToken registered(int key, QObject* owner);
    void remove(int key);
    template <typename Map, typename... Args>
    void callAll(Map& handlers, const Args&... args);

    std::map<int, Handler> m_handlers;
    std::map<int, GestureHandler> m_gestureBegan;
    std::map<int, GestureHandler> m_gestureEnded;
    std::map<int, LongPressHandler> m_longPress;
    std::map<int, QMetaObject::Connection> m_ownerWatches; // handlers that go with their owner
    int m_nextHandler = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace mapkit
