#pragma once

#include "model/poi_parking.h"
#include "parking/parking_eta_info.h"
#include "parking/poi_parking_details_store.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace platform {
class UrlOpener;
}

namespace parking {

// The your-rate panel's actions: the booking link and the travel line's icon (the panel's texts are the
// card state's). QML reaches it as the singleton MyRatePresenter.
class MyRatePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit MyRatePresenter(QObject* parent = nullptr);

    // Opens the booking address through the opener when it can; an absent, invalid or unopenable one
    // does nothing.
    static void handleBookParkingNow(const model::POIParking& parking, platform::UrlOpener& opener);

    Q_INVOKABLE void bookParkingNow(parking::POIParkingDetailsStore* store) const;
    // Whether the estimate reads as a walk (else a drive).
    Q_INVOKABLE bool isWalking(const parking::ParkingETAInfo& etaInfo) const
    {
        return etaInfo.transportType == model::JourneyLegType::walk;
    }
};

} // namespace parking
