#pragma once

#include "model/poi_parking.h"
#include "parking/my_rate_content.h"
#include "parking/parking_eta_info.h"
#include "parking/poi_parking_details_store.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace platform {
class UrlOpener;
}

namespace parking {

// The rules of the your-rate panel of a car-park card: the length and price of the planned stay as the
// backend priced it, whether the car park is open for it, and the booking link. QML reaches it as the
// singleton MyRatePresenter.
class MyRatePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit MyRatePresenter(QObject* parent = nullptr);

    // The panel for the stay from start to end (the card's copy of the stay).
    static MyRateContent content(const model::POIParking& parking, const QDateTime& start,
                                 const QDateTime& end, const ParkingETAInfo& etaInfo,
                                 const platform::Clock& device);
    // Opens the booking address through the opener when it can; an absent, invalid or unopenable one
    // does nothing.
    static void handleBookParkingNow(const model::POIParking& parking, platform::UrlOpener& opener);

    // The same for the loaded car park of a details store; empty before it has loaded.
    Q_INVOKABLE parking::MyRateContent contentFor(parking::POIParkingDetailsStore* store,
                                                  map::ParkingTimeStore* parkingStore,
                                                  const ParkingETAInfo& etaInfo) const;
    Q_INVOKABLE void bookParkingNow(parking::POIParkingDetailsStore* store) const;
    // Whether the estimate reads as a walk (else a drive).
    Q_INVOKABLE bool isWalking(const parking::ParkingETAInfo& etaInfo) const
    {
        return etaInfo.transportType == model::JourneyLegType::walk;
    }
};

} // namespace parking
