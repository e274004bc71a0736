#pragma once

#include "rx/cancellable.h"

#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class QJSEngine;
class QQmlEngine;

namespace shell {

// Delays for the views, on the main scheduler. QML reaches it as the singleton Timers.
class Timers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No default constructor: Qt 6.4 would make its own singleton instead of calling create().
    explicit Timers(QObject* parent);
    ~Timers() override;

    static Timers& sharedInstance();
    static Timers* create(QQmlEngine*, QJSEngine*);

    // Runs fn after ms, unless owner is gone by then.
    Q_INVOKABLE void after(QObject* owner, int ms, const QJSValue& fn);

private:
    // Each timer is kept until it has run.
    std::vector<std::shared_ptr<rx::Cancellable>> m_pending;
};

} // namespace shell
