#pragma once

#include "model/disruption.h"
#include "model/journey.h"
#include "model/journey_detail_item.h"
#include "model/journey_trip_chain_leg_item.h"
#include "model/route.h"
#include "model/route_condition.h"
#include "rx/observable_object.h"
#include "rx/store_property.h"

#include <QHashFunctions>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace journeys {

// One planned journey as its result row shows it: the journey with the routes and disruptions of its
// answer, its times and duration as texts, its leg chain and its labels. Shared between the lists of
// a plan, so a label given by the cycling merge shows wherever the item is listed.
class JourneyListItem : public QObject, public rx::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Journey rows are made by the journey search")
    RX_PROPERTY_READONLY(QString, departingTime, setDepartingTime)
    RX_PROPERTY_READONLY(QString, arrivingTime, setArrivingTime)
    RX_PROPERTY_READONLY(QString, duration, setDuration)
    Q_PROPERTY(QString id READ id CONSTANT)

public:
    using Ptr = std::shared_ptr<JourneyListItem>;
    using LegItems = QList<model::JourneyTripChainLegItem>;
    using RouteConditions = QList<model::RouteCondition>;

    // The times are written in the device's locale.
    JourneyListItem(model::Journey journey, QList<model::Route> routes, QList<model::Disruption> disruptions,
                    const QLocale& deviceLocale, QObject* parent = nullptr);
    static Ptr make(const model::Journey& journey, const QList<model::Route>& routes,
                    const QList<model::Disruption>& disruptions, const QLocale& deviceLocale);

    const model::Journey& journey() const { return m_journey; }
    const QList<model::Route>& routes() const { return m_routes; }
    const QList<model::Disruption>& disruptions() const { return m_disruptions; }

    // The backend's position of the journey in its answer, then what idWithNoOrderIndex holds.
    QString id() const;
    // The journey's mode, seconds, number of legs, departure and arrival (UTC, to the second), joined
    // by "_": the same journey returned by two requests agrees here.
    QString idWithNoOrderIndex() const;

    // What idWithNoOrderIndex holds, as values: de-duplication compares these without writing texts.
    struct SameJourneyKey {
        model::JourneyTransportType transportType;
        qint64 durationSec;
        qsizetype legCount;
        qint64 departingSec;
        qint64 arrivingSec;
        friend bool operator==(const SameJourneyKey&, const SameJourneyKey&) = default;
        friend size_t qHash(const SameJourneyKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, int(key.transportType), key.durationSec, key.legCount, key.departingSec,
                              key.arrivingSec);
        }
    };
    SameJourneyKey sameJourneyKey() const;

    // A copy of the row at this moment, with the search's ends, for the details card.
    std::shared_ptr<model::JourneyDetailItem>
    makeDetailItem(const model::JourneyDetailItem::LocationSearchResultPtr& fromDestination,
                   const model::JourneyDetailItem::LocationSearchResultPtr& toDestination) const;

    friend bool operator==(const JourneyListItem& a, const JourneyListItem& b) { return a.id() == b.id(); }

Q_SIGNALS:
    void journeyTripChainChanged();
    void routeConditionsChanged();

    RX_PUBLISHED_NOTIFY(LegItems, journeyTripChain, setJourneyTripChain, journeyTripChainChanged)
    RX_PUBLISHED_NOTIFY(RouteConditions, routeConditions, setRouteConditions, routeConditionsChanged)

private:
    void setupJourneyTripChain();

    const model::Journey m_journey;
    const QList<model::Route> m_routes;
    const QList<model::Disruption> m_disruptions;
};

} // namespace journeys
