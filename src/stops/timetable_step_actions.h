#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace backend {
class AnalyticsUseCase;
}

namespace stops {

// What a timetable row's expand button reports, for the rows in QML (handed down by
// their card).
class TimetableStepActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")

public:
    // analytics must outlive it.
    explicit TimetableStepActions(backend::AnalyticsUseCase& analytics, QObject* parent = nullptr);

    // Every tap, in both directions, with the button's title as its label.
    Q_INVOKABLE void expandTapped(const QString& title) const;

private:
    backend::AnalyticsUseCase& m_analytics;
};

} // namespace stops
