#pragma once

#include "kit/ui/device_facilities.h"
#include "kit/ui/refresh_position.h"
#include "rx/store_property.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <functional>
#include <memory>

namespace kit {

class RefreshController;

// Ends one refresh. May be called from any thread and more than once: the first call counts, and the
// controller returns to waiting on a later turn of the main loop.
class RefreshCompletion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Handed out with each refresh")

public:
    Q_INVOKABLE void complete();
    // The same, as a plain callable for C++ callers.
    std::function<void()> callable();

private:
    friend class RefreshController;
    explicit RefreshCompletion(RefreshController* controller);

    struct Target {
        QPointer<RefreshController> controller;
        std::atomic_bool done{false};
    };
    std::shared_ptr<Target> m_target;
};

// The pull-to-refresh mechanism of RefreshableScrollView, decided by positions alone. Pulling the
// content down by more than THRESHOLD arms it (with a success haptic); coming back above the line
// starts a refresh; the refresh's completion returns it to waiting.
class RefreshController : public QObject, public rx::ObservableObject {
    Q_OBJECT
    QML_ELEMENT

public:
    // Idle, pulled past the line and not yet let go, refreshing.
    enum class RefreshState { waiting, primed, loading };
    Q_ENUM(RefreshState)

private:
    RX_PROPERTY_READONLY(kit::RefreshController::RefreshState, state, setState, RefreshState::waiting)
    Q_PROPERTY(double threshold READ threshold CONSTANT)
    // The haptic that arms the refresh.
    Q_PROPERTY(kit::DeviceFacilities* facilities READ facilities WRITE setFacilities NOTIFY facilitiesChanged
                   REQUIRED)

public:
    using OnRefresh = std::function<void(std::function<void()> completion)>;

    // The pull distance, in points.
    static constexpr double THRESHOLD = 68;
    double threshold() const { return THRESHOLD; }

    explicit RefreshController(QObject* parent = nullptr);

    DeviceFacilities* facilities() const { return m_facilities; }
    void setFacilities(DeviceFacilities* facilities);

    // A C++ owner's refresh; without one the refresh signal is the only call.
    void setOnRefresh(OnRefresh onRefresh) { m_onRefresh = std::move(onRefresh); }

    // The positions changed. Ignored while loading; otherwise handled on a later turn of the main loop.
    void positionsChanged(const QList<Position>& positions);
    // The same with one moving and one fixed position.
    Q_INVOKABLE void positionsChanged(double movingY, double fixedY);

Q_SIGNALS:
    // A refresh starts; call completion.complete() when it is done.
    void refresh(kit::RefreshCompletion* completion);
    void facilitiesChanged();

private:
    friend class RefreshCompletion;
    void handle(double offset);
    void finish();

    OnRefresh m_onRefresh;
    QPointer<DeviceFacilities> m_facilities;
    QPointer<RefreshCompletion> m_completion;
};

using RefreshState = RefreshController::RefreshState;

} // namespace kit
