#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace parking {

// The texts of the parking filter's controls. QML reaches it as the singleton ParkingFilterTexts.
class ParkingFilterTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ParkingFilterTexts(QObject* parent = nullptr);

    // Below 1 m any height ("Any"), else the height with one decimal and the metre unit ("2.1 m").
    Q_INVOKABLE static QString heightText(double heightValue);
};

} // namespace parking
