#pragma once

#include "map/poi_parking_annotation.h"
#include "parking/opening_hours_line.h"
#include "parking/parking_eta_info.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace parking {

// What one row of the off-street list shows for a car park and the planned stay.
struct OffstreetParkingCellContent {
    Q_GADGET
    QML_VALUE_TYPE(offstreetParkingCellContent)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString priceText MEMBER priceText CONSTANT)
    Q_PROPERTY(QString address MEMBER address CONSTANT)
    Q_PROPERTY(bool showsAddress MEMBER showsAddress CONSTANT)
    Q_PROPERTY(parking::OpeningHoursLine hours MEMBER hours CONSTANT)
    Q_PROPERTY(bool showsEstimate MEMBER showsEstimate CONSTANT)
    Q_PROPERTY(bool walks MEMBER walks CONSTANT)
    Q_PROPERTY(bool nearbyDestination MEMBER nearbyDestination CONSTANT)
    Q_PROPERTY(QString estimateText MEMBER estimateText CONSTANT)

public:
    QString name;
    // "$4.5" while open for the stay; the no-price text without a cost; else the no-information text.
    QString priceText;
    QString address;
    // Left out when it repeats the name.
    bool showsAddress = false;
    OpeningHoursLine hours;
    // An estimate with a text, from the chosen place or from a known device position.
    bool showsEstimate = false;
    bool walks = false;
    bool nearbyDestination = false;
    QString estimateText;

    static OffstreetParkingCellContent make(const QString& name, const QString& address, float cost,
                                            const QList<model::OpeningHour>& openingHours,
                                            const ParkingETAInfo& etaInfo, const QDateTime& start,
                                            const QDateTime& end, bool hasUserLocation, const QDateTime& now);

    bool operator==(const OffstreetParkingCellContent&) const = default;
};

// QML's way to the row's content: the singleton OffstreetParkingCellPresenter.
class OffstreetParkingCellPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit OffstreetParkingCellPresenter(QObject* parent = nullptr);

    // poi holds the row's map::POIParkingAnnotationPtr, etaInfo its parking::ParkingETAInfo, list the
    // row's parking::OffStreetParkingList (whose clock judges the stay); an empty content for anything
    // else (a row whose fields are not bound yet).
    Q_INVOKABLE parking::OffstreetParkingCellContent content(const QVariant& poi, const QVariant& etaInfo,
                                                             const QVariant& start, const QVariant& end,
                                                             bool hasUserLocation, QObject* list) const;
};

} // namespace parking
