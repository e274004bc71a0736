/*
 * Builds the text of backend addresses from a base, a fixed path with ids put in by pathSegment,
 * and the items collected by Query. Query joins names and values as they are, so any escaping
 * happens before a value is added. The one changeable piece of shared state is the base override,
 * which baseUrl reads at each call: setting it affects addresses built afterwards, not those
 * already handed out.
 */
#include "backend/lumra_api.h"

#include "kit/lumra_static_content.h"
#include "model/number_text.h"
#include "platform/build_config.h"

#include <cmath>

namespace backend {

namespace {

// Created at first use, which avoids any dependence on static initialisation order, and returned
// by reference so that setBaseUrlOverride can assign it.
std::optional<QString>& baseOverride()
{
    static std::optional<QString> value;
    return value;
}

// Builds "?a=1&b=2" from the items given; empty when there are none.
class Query {
public:
    Query& add(const char* name, const QString& value)
    {
        m_text += (m_text.isEmpty() ? QLatin1Char('?') : QLatin1Char('&')) + QLatin1String(name) +
                  QLatin1Char('=') + value;
        return *this;
    }
    // The value is evaluated even when the condition is false, so callers guard an optional with
    // value_or or a conditional rather than dereferencing it outright.
    Query& addIf(bool condition, const char* name, const QString& value)
    {
        if (condition)
            add(name, value);
        return *this;
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

QString fixed5(double value)
{
    return model::NumberText::fixed(value, 5);
}

} // namespace

QString LumraApi::host()
{
    return QString(BuildConfig::apiHost);
}

QString LumraApi::baseUrl()
{
    // Tested at each call and ahead of the cached value, so an override works even after that
    // value was built, and setting nullopt brings the build's base back.
    if (baseOverride())
        return *baseOverride();
    // Computed once, at the first call without an override. A non-empty apiBase replaces the whole
    // base, host and root path included.
    static const QString built = QString(BuildConfig::apiBase).isEmpty()
                                     ? scheme() + host() + rootPath() + apiVersion()
                                     : QString(BuildConfig::apiBase);
    return built;
}

void LumraApi::setBaseUrlOverride(std::optional<QString> base)
{
    baseOverride() = std::move(base);
}

// Latitude comes first: 51.5 and -0.12 give 51.50000,-0.12000.
QString LumraApi::coordinatePair(double latitude, double longitude)
{
    return fixed5(latitude) + QLatin1Char(',') + fixed5(longitude);
}

// The argument lists extra characters to leave as they are. The characters &, =, + and # are not
// in it and so are encoded: "A&B + C" becomes A%26B%20%2B%20C.
QString LumraApi::escapeSearchText(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding("!$'()*,;:@/?"));
}

// Colons stay readable and the plus of an offset is encoded: 10:00+01:00 becomes 10:00%2B01:00.
QString LumraApi::escapeTime(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding("!$&'()*,;=:@/?"));
}

QString LumraApi::pathSegment(const QString& id)
{
    // toPercentEncoding leaves dots alone, so these two ids are replaced by hand: ".." becomes
    // %2E%2E. Other ids keep their dots, as in a.b, while a/b becomes a%2Fb.
    if (id == QLatin1String(".") || id == QLatin1String(".."))
        return QString(id).replace(QLatin1Char('.'), QLatin1String("%2E"));
    return QString::fromLatin1(id.toUtf8().toPercentEncoding());
}

bool LumraApi::isPathSegmentId(const QString& id)
{
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..");
}

QString LumraApi::appConfigUrl()
{
    return baseUrl() + QStringLiteral("/app-config?flavour=") + kit::LumraStaticContent::appFlavourString();
}

QString LumraApi::pointsOfInterestUrl(const std::optional<QString>& type, double latitude, double longitude,
                                      qint64 radius, double zoom, std::optional<double> limit)
{
    Query q;
    // A missing type is sent as "all", while a missing limit leaves its item out.
    q.add("type", type.value_or(QStringLiteral("all")))
        .add("location", coordinatePair(latitude, longitude))
        .add("radius", QString::number(radius))
        .add("zoom", model::NumberText::shortest(zoom))
        .addIf(limit.has_value(), "limit", limit ? model::NumberText::shortest(*limit) : QString());
    return baseUrl() + QStringLiteral("/points-of-interest") + q.text();
}

QString LumraApi::pOIParkingUrl(const std::optional<QString>& startTime,
                                const std::optional<QString>& endTime, double latitude, double longitude,
                                qint64 radius, const Bounds& bounds, double zoom, std::optional<double> limit,
                                double vehicleHeight)
{
    Query q;
    // The box goes out as four sides taken from two corners: north and east from ne, south and
    // west from sw. Zoom loses its fraction, so 14.9 is sent as 14. A radius of zero or less and a
    // vehicle height below 1.0 are left out.
    q.add("type", QStringLiteral("parking"))
        .add("location", coordinatePair(latitude, longitude))
        .add("bound.north", fixed5(bounds.ne.latitude))
        .add("bound.east", fixed5(bounds.ne.longitude))
        .add("bound.south", fixed5(bounds.sw.latitude))
        .add("bound.west", fixed5(bounds.sw.longitude))
        .add("zoom", QString::number(qint64(std::trunc(zoom))))
        .addIf(radius > 0, "radius", QString::number(radius))
        .addIf(startTime.has_value(), "arriveBy", startTime.value_or(QString()))
        .addIf(endTime.has_value(), "departAt", endTime.value_or(QString()))
        .addIf(limit.has_value(), "limit", limit ? model::NumberText::shortest(*limit) : QString())
        .addIf(vehicleHeight >= 1.0, "vehicleHeight", model::NumberText::fixed(vehicleHeight, 1));
    return baseUrl() + QStringLiteral("/parking/locations") + q.text();
}

QString LumraApi::pointOfInterestDetailsUrl(const QString& id)
{
    return baseUrl() + QStringLiteral("/points-of-interest/") + pathSegment(id);
}

QString LumraApi::pOIParkingDetailsUrl(const QString& parkingId, const QString& type,
                                       const std::optional<QString>& startTime,
                                       const std::optional<QString>& endTime, std::optional<double> latitude,
                                       std::optional<double> longitude)
{
    Query q;
    // The location needs both halves; with only one of them the item is left out. With no items at
    // all, the address ends with the id.
    q.addIf(startTime.has_value(), "arriveBy", startTime.value_or(QString()))
        .addIf(endTime.has_value(), "departAt", endTime.value_or(QString()))
        .addIf(latitude && longitude, "location",
               latitude && longitude ? coordinatePair(*latitude, *longitude) : QString());
    return baseUrl() + QStringLiteral("/parking/locations/") + pathSegment(type) + QLatin1Char('/') +
           pathSegment(parkingId) + q.text();
}

QString LumraApi::pointOfInterestDeparturesUrl(const QString& id, const QStringList& routes, qint64 limit)
{
    Query q;
    // Routes 1 and 2 with limit 5 give ?routes=1,2&limit=5. An empty list drops the routes item
    // instead of sending it empty.
    q.addIf(!routes.isEmpty(), "routes", routes.join(QLatin1Char(','))).add("limit", QString::number(limit));
    return baseUrl() + QStringLiteral("/points-of-interest/") + pathSegment(id) +
           QStringLiteral("/departures") + q.text();
}

QString LumraApi::locationSearch(const QString& location,
                                 const std::optional<model::Coordinate>& proximityCoordinate)
{
    Query q;
    // Unlike optional items elsewhere, location is sent even without a coordinate, with an empty
    // value. The query text is escaped so that it stays one item.
    q.add("location", proximityCoordinate
                          ? coordinatePair(proximityCoordinate->latitude, proximityCoordinate->longitude)
                          : QString())
        .add("query", escapeSearchText(location));
    return baseUrl() + QStringLiteral("/places/search") + q.text();
}

QString LumraApi::placeSearch(const model::Coordinate& from)
{
    return baseUrl() + QStringLiteral("/places/at?location=") + coordinatePair(from.latitude, from.longitude);
}

QString LumraApi::journeySearch(const model::Coordinate& from, const model::Coordinate& to,
                                const QString& transportTypes, const std::optional<QString>& departAt,
                                const std::optional<QString>& arriveBy, const QString& optimise)
{
    Query q;
    // A missing time drops its item. Times pass through escapeTime because they can carry a plus,
    // and favourPaths has the same value in each search.
    q.add("from", coordinatePair(from.latitude, from.longitude))
        .add("to", coordinatePair(to.latitude, to.longitude))
        .addIf(departAt.has_value(), "departAt", departAt ? escapeTime(*departAt) : QString())
        .addIf(arriveBy.has_value(), "arriveBy", arriveBy ? escapeTime(*arriveBy) : QString())
        .add("favourPaths", QStringLiteral("paths"))
        .add("profile", optimise)
        .add("transportTypes", transportTypes);
    return baseUrl() + QStringLiteral("/journeys") + q.text();
}

QString LumraApi::locationTracking(const QString& routeId)
{
    return baseUrl() + QStringLiteral("/routes/") + pathSegment(routeId) + QStringLiteral("/locations");
}

QString LumraApi::feedback(const QString& routeId)
{
    return baseUrl() + QStringLiteral("/routes/") + pathSegment(routeId) + QStringLiteral("/feedback");
}

QString LumraApi::authenticateUrl()
{
    return baseUrl() + QStringLiteral("/authenticate");
}

QString LumraApi::favouritesUrl()
{
    return baseUrl() + QStringLiteral("/user/favourites");
}

} // namespace backend
