#pragma once

#include "model/journey.h"
#include "model/journey_routes.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace journeys_test {

// The device's locale, which writes the journeys' times.
inline QLocale deviceLocale()
{
    return QLocale(QLocale::English, QLocale::Australia);
}

// 2026-12-14 09:05 UTC, a Monday.
QDateTime baseTime();

// A walking, cycling or driving leg passing the named stops.
model::JourneyLeg moveLeg(model::JourneyLegType type, qint64 durationSec, const QStringList& stops = {});

// A public-transport leg boarding the route.
model::JourneyLeg rideLeg(model::JourneyLegType type, const QString& routeId,
                          const QStringList& disruptionIds = {},
                          const std::optional<QString>& area = std::nullopt,
                          const std::optional<QString>& direction = std::nullopt,
                          const QString& description = QStringLiteral("9:10am from Flinders St"));

// A journey leaving `departureMinutes` after baseTime() and taking durationSec.
model::Journey journey(model::JourneyTransportType type, qint64 durationSec,
                       QList<model::JourneyLeg> legs = {}, int departureMinutes = 0, qint64 orderIndex = 0);

// A cycling journey of cycling legs only.
model::Journey cycleJourney(qint64 durationSec, int departureMinutes = 0, qint64 orderIndex = 0);

model::Route route(const QString& id, const QString& name);
model::Disruption disruption(const QString& id);

} // namespace journeys_test
