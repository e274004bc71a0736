#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace stops {

// What a timetable row's expand button reports, for the rows in QML (the singleton
// TimetableStepActions).
class TimetableStepActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TimetableStepActions(QObject* parent = nullptr);

    // Every tap, in both directions, with the button's title as its label.
    Q_INVOKABLE void expandTapped(const QString& title) const;
};

} // namespace stops
