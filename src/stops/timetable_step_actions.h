#pragma once

#include "kit/ui/installed_singleton.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace backend {
class AnalyticsUseCase;
}

namespace stops {

// What a timetable row's expand button reports, for the rows in QML (the singleton
// TimetableStepActions, which the composition root installs).
class TimetableStepActions : public QObject, public kit::InstalledSingleton<TimetableStepActions> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // analytics must outlive it.
    explicit TimetableStepActions(backend::AnalyticsUseCase& analytics, QObject* parent = nullptr);

    // Every tap, in both directions, with the button's title as its label.
    Q_INVOKABLE void expandTapped(const QString& title) const;

private:
    backend::AnalyticsUseCase& m_analytics;
};

} // namespace stops
