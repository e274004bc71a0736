#pragma once

#include "rx/cancellable.h"

#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace shell {

// Delays for the views, on the main scheduler. Views get it from their host.
class Timers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")

public:
    explicit Timers(QObject* parent);
    ~Timers() override;

    // Runs fn after ms, unless owner is gone by then.
    Q_INVOKABLE void after(QObject* owner, int ms, const QJSValue& fn);

private:
    // Each timer is kept until it has run.
    std::vector<std::shared_ptr<rx::Cancellable>> m_pending;
};

} // namespace shell
