#pragma once

#include "model/parking_kinds.h"
#include "model/poi_parking.h"
#include "parking/my_rate_content.h"
#include "parking/opening_hours_line.h"
#include "parking/parking_eta_info.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace parking {

// One price line of a rate option.
struct RatePriceLine {
    Q_GADGET
    QML_VALUE_TYPE(ratePriceLine)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString priceText MEMBER priceText CONSTANT)

public:
    QString label;
    QString priceText;

    bool operator==(const RatePriceLine&) const = default;
};

// One option of the rates table: its name and notes, then either its single price beside the name
// (singlePrice) or a line per price.
struct RateOptionRow {
    Q_GADGET
    QML_VALUE_TYPE(rateOptionRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString notes MEMBER notes CONSTANT)
    Q_PROPERTY(bool singlePrice MEMBER singlePrice CONSTANT)
    Q_PROPERTY(QString priceText MEMBER priceText CONSTANT)
    Q_PROPERTY(QVariantList prices READ pricesList CONSTANT)

public:
    QString name;
    // Empty when absent; an empty text is not shown.
    QString notes;
    bool singlePrice = false;
    QString priceText;
    QList<RatePriceLine> prices;

    QVariantList pricesList() const;
    bool operator==(const RateOptionRow&) const = default;
};

// One on-street restriction: its days and hours on the left, its name and notes on the right.
struct RestrictionRow {
    Q_GADGET
    QML_VALUE_TYPE(restrictionRow)
    Q_PROPERTY(QString days MEMBER days CONSTANT)
    Q_PROPERTY(QString hours MEMBER hours CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString notes MEMBER notes CONSTANT)
    Q_PROPERTY(bool hasSeparator MEMBER hasSeparator CONSTANT)

public:
    QString days;
    QString hours;
    QString name;
    QString notes;
    // Under every option but one equal to the last.
    bool hasSeparator = true;

    bool operator==(const RestrictionRow&) const = default;
};

// What the car-park card shows of a loaded car park for the planned stay: the header's texts, the
// your-rate panel and the content's sections.
struct POIParkingDetailsCardContent {
    Q_GADGET
    QML_VALUE_TYPE(poiParkingDetailsCardContent)
    Q_PROPERTY(bool isOnStreet MEMBER isOnStreet CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString address MEMBER address CONSTANT)
    Q_PROPERTY(bool showsAddress MEMBER showsAddress CONSTANT)
    Q_PROPERTY(QString entryHeightText MEMBER entryHeightText CONSTANT)
    Q_PROPERTY(parking::OpeningHoursLine hours MEMBER hours CONSTANT)
    Q_PROPERTY(QVariantList weekRows READ weekRowList CONSTANT)
    Q_PROPERTY(QString availabilityText MEMBER availabilityText CONSTANT)
    Q_PROPERTY(QString availabilityColor MEMBER availabilityColor CONSTANT)
    Q_PROPERTY(QString liveIcon MEMBER liveIcon CONSTANT)
    Q_PROPERTY(QString updatedText MEMBER updatedText CONSTANT)
    Q_PROPERTY(QVariantList rates READ rateList CONSTANT)
    Q_PROPERTY(QVariantList restrictions READ restrictionList CONSTANT)
    Q_PROPERTY(QStringList goodToKnow MEMBER goodToKnow CONSTANT)
    Q_PROPERTY(bool hasPhone MEMBER hasPhone CONSTANT)
    Q_PROPERTY(QString phoneText MEMBER phoneText CONSTANT)
    Q_PROPERTY(parking::MyRateContent myRate MEMBER myRate CONSTANT)

public:
    bool isOnStreet = false;
    QString name;
    QString address;
    bool showsAddress = false;
    // "Entry height 2.1m"; empty without a clearance.
    QString entryHeightText;
    OpeningHoursLine hours;
    QList<OpeningHoursRow> weekRows;
    QString availabilityText;
    // A named colour: "availability_likely", "busy" or "not_provided".
    QString availabilityColor;
    // "icn_live_green", "icn_live_red", or empty.
    QString liveIcon;
    // The update line, with the device's time now.
    QString updatedText;
    // Off-street rate options; empty on-street.
    QList<RateOptionRow> rates;
    // On-street restrictions; empty off-street.
    QList<RestrictionRow> restrictions;
    QStringList goodToKnow;
    bool hasPhone = false;
    // The number as shown; the call button dials the stored one.
    QString phoneText;
    MyRateContent myRate;

    QVariantList weekRowList() const;
    QVariantList rateList() const;
    QVariantList restrictionList() const;

    // `etaInfo.cost` is the price the panel falls back on when the car park's own is missing.
    static POIParkingDetailsCardContent make(const model::POIParking& parking, const QDateTime& start,
                                             const QDateTime& end, const platform::Clock& device,
                                             const ParkingETAInfo& etaInfo = {});
    // The your-rate panel for the stay from start to end: its length, and the price as the backend gave
    // it only while the car park is open for the stay.
    static MyRateContent myRateContent(const model::POIParking& parking, const QDateTime& start,
                                       const QDateTime& end, const ParkingETAInfo& etaInfo,
                                       const platform::Clock& device);

    // The availability text: free of total spaces, free spaces, the state with the total, or the state.
    static QString getTitle(qint64 freeBays, qint64 total, model::ParkingAvailabilityType parkingType);
    // 0 is free, -1 shows nothing, any other amount the price text.
    static QString priceText(float price);
    // "Mon-Fri" for ["MON", "TUE", "FRI"]; "Sun" for ["SUN", "SUN"]; "" without days.
    static QString daysText(const QStringList& days);

    bool operator==(const POIParkingDetailsCardContent&) const = default;
};

} // namespace parking
