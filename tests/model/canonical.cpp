/*
 * Turns decoded model values into plain QJsonObject forms and compares such forms with expected
 * files. The overloads of of() cover the top-level types and build on the small helpers above
 * them, which settle how optionals, numbers, dates and lists are written. An absent optional
 * becomes null instead of losing its member, so absence shows in the file. expectGolden takes a
 * finished form and either compares its indented text with the file or, when an environment
 * variable is set, writes the file anew. A change to a helper therefore alters the expected text
 * of many types at once.
 */
#include "canonical.h"

#include "model/number_text.h"
#include "model/wire_date.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace canonical {

namespace {

// For types QJsonValue can be built from directly. Optional doubles go through num or optNum
// instead, since this would write them as JSON numbers and not as text.
template <class T>
QJsonValue opt(const std::optional<T>& value)
{
    if (!value)
        return QJsonValue::Null;
    return QJsonValue(*value);
}

// Being no template, this overload is preferred for optional strings. Naming QJsonValue in one
// branch gives the conditional a common type with the Null constant.
QJsonValue opt(const std::optional<QString>& value)
{
    return value ? QJsonValue(*value) : QJsonValue::Null;
}

// Numbers are written as their shortest text so that the files show exactly what was decoded.
QJsonValue num(double d)
{
    // The result is a JSON string, so how QJsonDocument formats numbers has no influence on the
    // comparison.
    return model::NumberText::shortest(d);
}

// The moment is written in UTC and the value's own zone id follows after " @ ", as in "... @
// Europe/Berlin". Two values for the same moment in different zones therefore differ, and a lost
// or wrong zone shows up.
QJsonValue date(const model::DateTimeZone& d)
{
    return model::WireDate::format(d.date, QTimeZone::utc()) + QStringLiteral(" @ ") +
           QString::fromUtf8(d.timeZone.id());
}

QJsonArray strings(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

// The raw coordinates stand beside the latitude and longitude read from them, so a swapped pair
// can be seen in the expected file. A missing altitude is null and so distinct from an altitude of
// 0.
QJsonObject geometry(const model::Geometry& g)
{
    QJsonArray coordinates;
    for (double c : g.coordinates)
        coordinates.append(num(c));
    return QJsonObject{{"coordinates", coordinates},
                       {"latitude", num(g.latitude)},
                       {"longitude", num(g.longitude)},
                       {"altitude", g.altitude ? num(*g.altitude) : QJsonValue::Null}};
}

QJsonObject route(const model::Route& r)
{
    return QJsonObject{
        {"id", r.id}, {"name", r.name}, {"hexColor", r.hexColor}, {"nightService", r.nightService}};
}

QJsonObject disruption(const model::Disruption& d)
{
    return QJsonObject{{"id", d.id},
                       {"title", opt(d.title)},
                       {"description", opt(d.description)},
                       {"url", d.url ? QJsonValue(d.url->toString()) : QJsonValue::Null}};
}

// Keeps the order of the items and gives an empty array for an empty list. f may be a lambda or a
// helper passed by name, such as route or leg; of is overloaded and can't be passed by its bare
// name, so callers wrap it in a lambda.
template <class T, class F>
QJsonArray list(const QList<T>& items, F f)
{
    QJsonArray array;
    for (const T& item : items)
        array.append(f(item));
    return array;
}

// Nested lists stay nested: two points of two values each become an array of two arrays holding
// two texts each.
QJsonArray points(const QList<QList<double>>& elevation)
{
    return list(elevation, [](const QList<double>& point) { return list(point, num); });
}

// The three members under remaining are null independently of each other, so a partly filled value
// can be told from an empty one. transportType is written as it is here, while journey passes its
// own through model::rawValue.
QJsonObject direction(const model::Direction& d)
{
    return QJsonObject{
        {"instruction", d.instruction},
        {"direction", opt(d.direction)},
        {"action", model::rawValue(d.action)},
        {"lat", num(d.lat)},
        {"lon", num(d.lon)},
        {"transportType", d.transportType},
        {"nextDistance", d.nextDistance},
        {"distanceForward", num(d.distanceForward)},
        {"distanceForwardString", d.distanceForwardString},
        {"remaining",
         QJsonObject{
             {"distanceMeters",
              d.remaining.distanceMeters ? num(*d.remaining.distanceMeters) : QJsonValue::Null},
             {"time", opt(d.remaining.time)},
             {"timeInSec", d.remaining.timeInSec ? QJsonValue(*d.remaining.timeInSec) : QJsonValue::Null}}},
        {"elevation", points(d.elevation)},
    };
}

QJsonObject leg(const model::JourneyLeg& l)
{
    // A leg without a departure gets null for the whole member, which differs from a departure
    // whose optional fields are null.
    QJsonValue departure = QJsonValue::Null;
    if (l.departure) {
        const auto& d = *l.departure;
        departure = QJsonObject{{"routeId", d.routeId},
                                {"disruptionIds", strings(d.disruptionIds)},
                                {"departureArea", opt(d.departureArea)},
                                {"routeDescription", opt(d.routeDescription)},
                                {"departureDescription", d.departureDescription}};
    }
    return QJsonObject{
        {"type", model::rawValue(l.type)},
        {"departingTime", date(l.departingTime)},
        {"arrivingTime", date(l.arrivingTime)},
        {"durationSec", l.durationSec},
        {"departure", departure},
        {"steps", list(l.steps,
                       [](const model::JourneyLegSteps& s) {
                           return QJsonObject{{"name", s.name}, {"geometry", geometry(s.geometry)}};
                       })},
        {"encodedPolyline", l.encodedPolyline},
    };
}

// isOnlyCycle and isViewNativeMapOnly are results of methods, not stored fields. Writing them here
// means that a change in how they are worked out also shows against the expected file.
QJsonObject journey(const model::Journey& j)
{
    return QJsonObject{
        {"orderIndex", j.orderIndex},
        {"routeId", opt(j.routeId)},
        {"transportType", model::rawValue(j.transportType)},
        {"departingTime", date(j.departingTime)},
        {"arrivingTime", date(j.arrivingTime)},
        {"durationSec", j.durationSec},
        {"distanceMeters", num(j.distanceMeters)},
        {"legs", list(j.legs, leg)},
        {"directions", list(j.directions, direction)},
        {"elevationFlatData", points(j.elevationFlatData)},
        {"ascent", num(j.ascent)},
        {"descent", num(j.descent)},
        {"isOnlyCycle", j.isOnlyCycle()},
        {"isViewNativeMapOnly", j.isViewNativeMapOnly()},
    };
}

// A newline at the end yields one more, empty line: "a\nb\n" gives three entries. Both sides of
// the comparison are split this way, so the extra line cancels out.
QJsonArray lineDiffSource(const QByteArray& text)
{
    QJsonArray lines;
    for (const QByteArray& line : text.split('\n'))
        lines.append(QString::fromUtf8(line));
    return lines;
}

} // namespace

// The favourite flag and the favourited routes are part of the form too, so the values they have
// right after decoding are pinned along with the rest.
QJsonObject of(const model::PointOfInterest& p)
{
    return QJsonObject{
        {"id", p.id},
        {"name", p.name},
        {"type", model::rawValue(p.type)},
        {"address", opt(p.address)},
        {"routes", list(p.routes, route)},
        {"disruptions", list(p.disruptions, disruption)},
        {"isFavourite", p.isFavourite},
        {"favouritedRoutes", list(p.favouritedRoutes, route)},
        {"geometry", geometry(p.geometry)},
    };
}

// A feature's geometry is written next to its properties, and the properties write a geometry of
// their own through the overload above. Both places are compared, so they can't drift apart
// unnoticed.
QJsonObject of(const model::GeoJSONFeatureCollection<model::PointOfInterest>& c)
{
    return QJsonObject{
        {"features", list(c.features, [](const model::GeoJSONFeature<model::PointOfInterest>& f) {
             return QJsonObject{{"geometry", geometry(f.geometry)}, {"properties", of(f.properties)}};
         })}};
}

// The scheduled and the estimated time are separate members, each with its zone, so a mix-up of
// the two is visible. Routes and disruptions use the same helpers as the other answers and look
// alike across the expected files.
QJsonObject of(const model::ScheduledDepartures& s)
{
    return QJsonObject{
        {"departures", list(s.departures,
                            [](const model::ScheduledDeparture& d) {
                                return QJsonObject{
                                    {"routeId", d.routeId},
                                    {"runId", opt(d.runId)},
                                    {"runUri", opt(d.runUri)},
                                    {"disruptionIds", strings(d.disruptionIds)},
                                    {"departureId", d.departureId},
                                    {"departureArea", opt(d.departureArea)},
                                    {"routeDescription", opt(d.routeDescription)},
                                    {"scheduledDepartureTime", date(d.scheduledDepartureTime)},
                                    {"estimatedDepartureTime", date(d.estimatedDepartureTime)},
                                    {"departingInSec", d.departingInSec},
                                };
                            })},
        {"routes", list(s.routes, route)},
        {"disruptions", list(s.disruptions, disruption)},
    };
}

QJsonObject of(const model::DepartureTimetable& t)
{
    return QJsonObject{{"stops", list(t.stops, [](const model::DepartureStop& s) {
                            return QJsonObject{{"stopId", s.stopId},
                                               {"stopName", s.stopName},
                                               {"geometry", geometry(s.geometry)},
                                               {"departureTime", date(s.departureTime)}};
                        })}};
}

// The optional routeId of a journey and the ids in this routes list are written independently;
// nothing here looks one up in the other, so an id without a matching route is still written.
QJsonObject of(const model::JourneyRoutes& r)
{
    return QJsonObject{{"journeys", list(r.journeys, journey)},
                       {"routes", list(r.routes, route)},
                       {"disruptions", list(r.disruptions, disruption)}};
}

QJsonObject of(const model::POIParking& p)
{
    // The routes member is a constant empty array and does not depend on p, yet an expected file
    // must contain it to match. cost and the prices are converted to double first because num
    // takes a double.
    return QJsonObject{
        {"name", p.name},
        {"id", p.id},
        {"type", model::rawValue(p.type)},
        {"address", opt(p.address)},
        {"suburb", opt(p.suburb)},
        {"phoneNumber", opt(p.phoneNumber)},
        {"lat", num(p.lat)},
        {"lng", num(p.lng)},
        {"numOfBays", opt(p.numOfBays)},
        {"freeBays", opt(p.freeBays)},
        {"cost", p.cost ? num(double(*p.cost)) : QJsonValue::Null},
        {"clearance", p.clearance ? QJsonValue(QJsonObject{{"type", p.clearance->type},
                                                           {"height", num(p.clearance->height)}})
                                  : QJsonValue::Null},
        {"parkingAvailabilityType", model::rawValue(p.parkingAvailabilityType)},
        {"parkingOptions",
         list(
             p.parkingOptions,
             [](const model::ParkingOption& o) {
                 // Besides the stored start and end times this records displayTimes(), a method's
                 // result, so the wording it produces is compared as well.
                 return QJsonObject{
                     {"name", o.name},
                     {"days", strings(o.days)},
                     {"notes", opt(o.notes)},
                     {"startTime", opt(o.startTime)},
                     {"endTime", opt(o.endTime)},
                     {"displayTimes", o.displayTimes()},
                     {"prices",
                      list(
                          o.prices,
                          [](const model::Price& price) {
                              return QJsonObject{{"label", price.label}, {"price", num(double(price.price))}};
                          })},
                 };
             })},
        {"openingHours", list(p.openingHours,
                              [](const model::OpeningHour& h) {
                                  return QJsonObject{{"day", model::rawValue(h.openingHourType)},
                                                     {"openTime", h.hour.openTime},
                                                     {"closeTime", h.hour.closeTime}};
                              })},
        {"goodToKnow", strings(p.goodToKnow)},
        {"bookingUrl", opt(p.bookingUrl)},
        {"websiteUrl", opt(p.websiteUrl)},
        {"routes", QJsonArray()},
    };
}

QJsonObject of(const model::LaunchConfiguration& c)
{
    // Keeps optional doubles in the same text form as num and writes null when there is no value,
    // so an absent setting isn't mistaken for 0.
    auto optNum = [](const std::optional<double>& d) { return d ? num(*d) : QJsonValue::Null; };
    // Three optional levels are nested here: features, turnByTurn and feedback. Each starts as
    // null and is replaced if present, so the file shows at which level the configuration stops.
    QJsonValue features = QJsonValue::Null;
    if (c.features) {
        QJsonValue turnByTurn = QJsonValue::Null;
        // Binds a reference to the optional and tests it in one step; the block, and with it each
        // access through t, is entered only when there is a value.
        if (const auto& t = c.features->turnByTurn) {
            QJsonValue feedback = QJsonValue::Null;
            if (t->feedback)
                feedback = QJsonObject{{"reasonCodes", list(t->feedback->reasonCodes,
                                                            [](const auto& r) { return r.toJson(); })}};
            turnByTurn = QJsonObject{
                {"zoom", optNum(t->zoom)},
                {"tilt", optNum(t->tilt)},
                {"zoomInitial", optNum(t->zoomInitial)},
                {"tiltInitial", optNum(t->tiltInitial)},
                {"destinationCompleteMeters", optNum(t->destinationCompleteMeters)},
                {"reroutingDeviationMeters", optNum(t->reroutingDeviationMeters)},
                {"announcementDistanceMeters", optNum(t->announcementDistanceMeters)},
                {"stepCompleteRangeMeters", optNum(t->stepCompleteRangeMeters)},
                {"feedback", feedback},
                {"positionRecordingIntervalSec", optNum(t->positionRecordingIntervalSec)},
                {"positionRecordingBatchIntervalSec", optNum(t->positionRecordingBatchIntervalSec)},
            };
        }
        // These three are reduced to true or false by the cast. Anything more their types may hold
        // does not reach the expected file.
        features = QJsonObject{{"turnByTurn", turnByTurn},
                               {"parking", bool(c.features->parking)},
                               {"favourites", bool(c.features->favourites)},
                               {"offersAndDiscounts", bool(c.features->offersAndDiscounts)}};
    }
    // minimumPollingIntervalSec goes through opt and is written as a plain JSON value, unlike the
    // neighbouring settings, which optNum writes as text. Changing one for the other would make
    // the existing expected files differ.
    return QJsonObject{
        {"ios", QJsonObject{{"currentVersion", opt(c.ios.currentVersion)},
                            {"minVersion", c.ios.minVersion},
                            {"denylist", strings(c.ios.denylist)}}},
        {"defaultZoomLevel", optNum(c.defaultZoomLevel)},
        {"minimumPollingIntervalSec", opt(c.minimumPollingIntervalSec)},
        {"searchPaddingPercent", optNum(c.searchPaddingPercent)},
        {"requeryPaddingTolerancePercent", optNum(c.requeryPaddingTolerancePercent)},
        {"gpsUpdateIntervalSec", optNum(c.gpsUpdateIntervalSec)},
        {"gpsUpdateDistanceMeters", optNum(c.gpsUpdateDistanceMeters)},
        {"id", opt(c.id)},
        {"features", features},
    };
}

// The kind member is added here and names the alternative an entry holds: place, unread or stop.
// Without it, entries of different types with similar members would be hard to tell apart in the
// file.
QJsonObject of(const QList<model::Favouritable>& entries)
{
    auto entry = [](const model::Favouritable& f) -> QJsonObject {
        // get_if gives a null pointer when the variant holds another type, so the checks fall
        // through from one alternative to the next.
        if (const auto* place = std::get_if<model::FavouriteAddress>(&f)) {
            const model::Coordinate& c = place->coordinate;
            return QJsonObject{
                {"kind", "place"},
                {"label", place->label},
                {"type", model::rawValue(place->type)},
                {"order", place->order},
                {"id", place->id},
                {"address", place->address},
                {"coordinate", QJsonObject{{"latitude", num(c.latitude)},
                                           {"longitude", num(c.longitude)},
                                           {"speed", num(c.speed)},
                                           {"horizontalAccuracy", num(c.horizontalAccuracy)}}}};
        }
        // The kept entry is written out unchanged, which shows whether anything in it was lost.
        if (const auto* unread = std::get_if<model::UnreadFavourite>(&f))
            return QJsonObject{{"kind", "unread"}, {"entry", unread->entry}};
        // Whatever reaches this point must be a FavouriteTransport, as std::get throws for any
        // other alternative. A new type in the variant needs its own branch above this line.
        const auto& stop = std::get<model::FavouriteTransport>(f);
        return QJsonObject{{"kind", "stop"},
                           {"label", stop.label},
                           {"type", model::rawValue(stop.type)},
                           {"order", stop.order},
                           {"id", stop.id},
                           {"routes", list(stop.favouriteRoutes, [](const model::Stop& r) { return r.id; })}};
    };
    // The list is wrapped in an object because expectGolden takes a QJsonObject.
    return QJsonObject{{"favourites", list(entries, entry)}};
}

// The path is relative to the fixture directory and has no leading slash, since one is added here.
QByteArray readFixture(const QString& relativePath)
{
    QFile file(QStringLiteral(LUMRA_FIXTURES_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        // GoogleTest's ASSERT macros need a function that returns void, so the failure is recorded
        // and empty bytes are returned. The caller goes on with them and may report a second,
        // decoding failure.
        ADD_FAILURE() << "missing fixture " << relativePath.toStdString();
        return {};
    }
    return file.readAll();
}

// A failing ASSERT in here ends this function but not the test that called it, so the caller
// carries on with its next statement.
void expectGolden(const QJsonObject& actual, const QString& relativePath)
{
    // QJsonObject keeps its keys sorted, so equal values give the same text whatever order the
    // members were listed in.
    const QByteArray actualText = QJsonDocument(actual).toJson(QJsonDocument::Indented);
    const QString path = QStringLiteral(LUMRA_FIXTURES_DIR "/") + relativePath;
    // Being set is enough, whatever the value, even an empty one. The file is then overwritten and
    // nothing is compared, so a run in this mode says nothing about whether the decoded values are
    // right; that shows in the changed files.
    if (qEnvironmentVariableIsSet("LUMRA_UPDATE_GOLDEN")) {
        QFile out(path);
        // Truncating removes the rest of an older, longer text that would otherwise remain after
        // the new one.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actualText);
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing expected file " << relativePath.toStdString();
    // Re-indent the expected file so that only content differences show.
    const QByteArray expectedText = QJsonDocument::fromJson(file.readAll()).toJson(QJsonDocument::Indented);
    if (expectedText == actualText)
        return;
    // Reached only when the texts differ; the rest builds the message.
    const auto expectedLines = lineDiffSource(expectedText);
    const auto actualLines = lineDiffSource(actualText);
    std::string diff;
    const qsizetype n = std::max(expectedLines.size(), actualLines.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString e = i < expectedLines.size() ? expectedLines[i].toString() : QStringLiteral("<end>");
        const QString a = i < actualLines.size() ? actualLines[i].toString() : QStringLiteral("<end>");
        if (e != a)
            diff += "line " + std::to_string(i + 1) + "\n  - " + e.toStdString() + "\n  + " +
                    a.toStdString() + "\n";
    }
    ADD_FAILURE() << "decoded value differs from " << relativePath.toStdString() << ":\n" << diff;
}

} // namespace canonical
