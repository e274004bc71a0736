#pragma once

#include "rx/store_property.h"

#include <QDateTime>
#include <QObject>

namespace shell {

// The planned parking stay: from now to 30 minutes later.
class ParkingTimeStore : public QObject, public rx::ObservableObject {
    Q_OBJECT
    RX_PUBLISHED(QDateTime, startDate, setStartDate)
    RX_PUBLISHED(QDateTime, endDate, setEndDate)

public:
    static constexpr int defaultStaySeconds = 1800;

    explicit ParkingTimeStore(QObject* parent = nullptr);
};

} // namespace shell
