#pragma once

#include "kit/ui/installed_singleton.h"
#include "rx/cancellable.h"

#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace shell {

// Delays for the views, on the main scheduler. QML reaches it as the singleton Timers, which the
// composition root installs.
class Timers : public QObject, public kit::InstalledSingleton<Timers> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No default constructor: Qt 6.4 would make its own singleton instead of calling create().
    explicit Timers(QObject* parent);
    ~Timers() override;

    // Runs fn after ms, unless owner is gone by then.
    Q_INVOKABLE void after(QObject* owner, int ms, const QJSValue& fn);

private:
    // Each timer is kept until it has run.
    std::vector<std::shared_ptr<rx::Cancellable>> m_pending;
};

} // namespace shell
