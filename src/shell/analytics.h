#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace backend {
class AnalyticsUseCase;
}

namespace shell {

// What the views report: screen states, app-measurement events and social-network events, each by its
// name, to the analytics it was given. Views get it from their host.
class Analytics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")

public:
    // analytics must outlive it.
    explicit Analytics(backend::AnalyticsUseCase& analytics, QObject* parent = nullptr);

    // The screen state, with empty data.
    Q_INVOKABLE void trackScreen(const QString& stateName);
    // An app-measurement event by its name, with a button label when one is given (not undefined).
    Q_INVOKABLE void captureEvent(const QString& eventName, const QVariant& buttonLabel = {});
    // A social-network app event by its name.
    Q_INVOKABLE void logSocialEvent(const QString& eventName);

private:
    backend::AnalyticsUseCase& m_analytics;
};

} // namespace shell
