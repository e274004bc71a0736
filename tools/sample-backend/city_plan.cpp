/*
 * Reads a city's plan from JSON into a CityPlan, checking it on the way, and keeps the built-in
 * plans once read. One PlanReader goes through the whole of fromJson and remembers the first
 * fault, while reading carries on with substitute values; a single check at the end decides
 * whether the plan is handed out. The order of the sections matters: nodes come before streets and
 * streets before kerbs, because the earlier counts bound the later indexes.
 */
#include "city_plan.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <map>

namespace sample {

namespace {

// Reads the parts of a plan; the first fault stops it with its place.
class PlanReader {
public:
    explicit PlanReader(QString* error)
        : m_error(error)
    {
    }

    bool failed() const { return m_failed; }

    // Later faults leave the first message in place, since they may only follow from it. The flag
    // is set even when the caller passed no error string, so the plan is still turned down.
    void fail(const QString& what)
    {
        if (!m_failed && m_error)
            *m_error = what;
        m_failed = true;
    }

    std::optional<GeoPoint> point(const QJsonValue& value, const QString& where)
    {
        const QJsonArray pair = value.toArray();
        // A value that isn't an array reads as an empty one, so the size test catches it too. The
        // limits themselves are allowed: [90, 180] passes, [90.5, 0] does not.
        if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble() ||
            std::abs(pair[0].toDouble()) > 90 || std::abs(pair[1].toDouble()) > 180) {
            fail(where + QStringLiteral(": expected [latitude, longitude]"));
            return std::nullopt;
        }
        return GeoPoint{pair[0].toDouble(), pair[1].toDouble()};
    }

    // The minimum is checked against the listed items, not the ones that read. Bad items are left
    // out, so the result can be shorter than `least`, but then the fault is already recorded. With
    // a minimum of 0, a missing list is simply empty.
    QList<GeoPoint> points(const QJsonValue& value, const QString& where, int least)
    {
        QList<GeoPoint> out;
        const QJsonArray list = value.toArray();
        if (list.size() < least)
            fail(where + QStringLiteral(": expected at least %1 points").arg(least));
        for (const QJsonValue& item : list)
            if (const auto p = point(item, where))
                out.append(*p);
        return out;
    }

    // Both bounds are included. On a fault it returns `low` so that the caller can go on; that
    // value need not be a usable index, as with the range 0 to -1 that an empty list gives, where
    // no number passes.
    int integer(const QJsonValue& value, const QString& where, int low, int high)
    {
        const double number = value.toDouble(-1);
        // The round trip through int finds fractions: 2.5 becomes 2 and no longer matches, while
        // 2.0 does.
        if (!value.isDouble() || number != double(int(number)) || number < low || number > high) {
            fail(where + QStringLiteral(": expected a whole number from %1 to %2").arg(low).arg(high));
            return low;
        }
        return int(number);
    }

private:
    QString* m_error;
    bool m_failed = false;
};

std::optional<StopKind> kindOf(const QString& text)
{
    // The match is exact, including case and the underscore in night_bus.
    static const QHash<QString, StopKind> kinds = {
        {QStringLiteral("train"), StopKind::Train},        {QStringLiteral("regional"), StopKind::Regional},
        {QStringLiteral("tram"), StopKind::Tram},          {QStringLiteral("bus"), StopKind::Bus},
        {QStringLiteral("night_bus"), StopKind::NightBus}, {QStringLiteral("ferry"), StopKind::Ferry},
    };
    const auto found = kinds.find(text);
    return found == kinds.end() ? std::nullopt : std::optional(*found);
}

} // namespace

QString CityPlan::cityOfEdition(const QString& edition)
{
    return edition == u"qorin" ? QStringLiteral("qorin") : QStringLiteral("lumra");
}

// Parses a city's plan on the first request and returns the stored one afterwards. A missing or
// unreadable plan ends the program through qFatal, so callers have no failure to handle.
const CityPlan& CityPlan::builtIn(const QString& city)
{
    // A map, so that a plan handed out stays where it is when another is added.
    static std::map<QString, CityPlan> plans;
    const auto found = plans.find(city);
    if (found != plans.end())
        return found->second;
    QFile file(QStringLiteral(":/sample-backend/cities/") + city + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("sample backend: no plan of the city \"%s\" is built in", qUtf8Printable(city));
    QString error;
    const auto plan = fromJson(file.readAll(), &error);
    if (!plan)
        qFatal("sample backend: the built-in plan of \"%s\" does not read: %s", qUtf8Printable(city),
               qUtf8Printable(error));
    return plans.emplace(city, *plan).first->second;
}

std::optional<CityPlan> CityPlan::fromJson(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Text that doesn't parse leaves a null document, which isn't an object either, so this one
    // test covers both cases.
    if (!document.isObject()) {
        if (error)
            *error = QStringLiteral("not a JSON object: ") + parseError.errorString();
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    PlanReader read(error);
    CityPlan plan;
    plan.city = root.value(u"city").toString();
    if (plan.city.isEmpty())
        read.fail(QStringLiteral("city: expected a name"));
    if (const auto centre = read.point(root.value(u"centre"), QStringLiteral("centre")))
        plan.centre = *centre;
    plan.nodes = read.points(root.value(u"nodes"), QStringLiteral("nodes"), 2);
    const int nodeCount = int(plan.nodes.size());

    for (const QJsonValue& value : root.value(u"streets").toArray()) {
        const QJsonObject object = value.toObject();
        // The number is the street's position in the file, counted from 0. It stays right after a
        // fault because faulty streets are appended as well; lines and kerbs count the same way.
        const QString where = QStringLiteral("street %1").arg(plan.streets.size());
        PlanStreet street;
        street.name = object.value(u"name").toString();
        const QString klass = object.value(u"class").toString();
        street.major = klass == u"major";
        street.pier = object.value(u"pier").toBool();
        if (street.name.isEmpty() || (klass != u"major" && klass != u"minor"))
            read.fail(where + QStringLiteral(": expected a name and the class major or minor"));
        for (const QJsonValue& node : object.value(u"nodes").toArray())
            street.nodes.append(read.integer(node, where, 0, nodeCount - 1));
        if (street.nodes.size() < 2)
            read.fail(where + QStringLiteral(": expected two nodes or more"));
        plan.streets.append(street);
    }
    if (plan.streets.isEmpty())
        read.fail(QStringLiteral("streets: expected one or more"));

    for (const QJsonValue& ring : root.value(u"water").toArray())
        plan.water.append(read.points(ring, QStringLiteral("water"), 3));

    for (const QJsonValue& value : root.value(u"hills").toArray()) {
        const QJsonArray hill = value.toArray();
        // at() gives an undefined value past the end, so a hill with too few entries fails in
        // point() instead of reading out of range.
        const auto top = read.point(QJsonArray{hill.at(0), hill.at(1)}, QStringLiteral("hill"));
        // The size test comes first and guards the two entries after it. A radius that isn't a
        // number reads as 0 and is refused with the non-positive ones; the height may be zero or
        // negative.
        if (hill.size() != 4 || !top || !hill[2].isDouble() || !(hill[3].toDouble() > 0))
            read.fail(QStringLiteral("hill: expected [latitude, longitude, height, radius]"));
        else
            plan.hills.append({*top, hill[2].toDouble(), hill[3].toDouble()});
    }

    for (const QJsonValue& value : root.value(u"lines").toArray()) {
        const QJsonObject object = value.toObject();
        const QString where = QStringLiteral("line %1").arg(plan.lines.size());
        PlanLine line;
        const auto kind = kindOf(object.value(u"kind").toString());
        if (!kind)
            read.fail(where + QStringLiteral(": unknown kind"));
        // Bus only fills the field so that reading can go on; an unknown kind has already failed
        // the plan.
        line.kind = kind.value_or(StopKind::Bus);
        line.name = object.value(u"name").toString();
        line.color = object.value(u"colour").toString();
        line.headwayMinutes = read.integer(object.value(u"headway"), where, 1, 720);
        line.secondsBetweenStops = read.integer(object.value(u"between"), where, 1, 3600);
        line.path = read.points(object.value(u"path"), where, 2);
        for (const QJsonValue& stop : object.value(u"stops").toArray())
            line.stops.append(read.integer(stop, where, 0, int(line.path.size()) - 1));
        // The first test also keeps first() and last() off an empty list. With a path of 10
        // points, stops 0, 4, 9 pass, while 0, 4, 8 fail because the last point has no stop.
        if (line.stops.size() < 2 || !std::is_sorted(line.stops.begin(), line.stops.end()) ||
            line.stops.first() != 0 || line.stops.last() != line.path.size() - 1)
            read.fail(where + QStringLiteral(": stops must rise along the path from its start to its end"));
        plan.lines.append(line);
    }

    plan.carParks = read.points(root.value(u"carParks"), QStringLiteral("carParks"), 0);
    for (const QJsonValue& value : root.value(u"kerbs").toArray()) {
        const QJsonObject object = value.toObject();
        const QString where = QStringLiteral("kerb %1").arg(plan.kerbs.size());
        PlanKerb kerb;
        // This needs the finished street list, whose size sets the highest index allowed.
        kerb.street = read.integer(object.value(u"street"), where, 0, int(plan.streets.size()) - 1);
        kerb.line = read.points(object.value(u"line"), where, 2);
        // The area is optional, but once the key is there it needs at least four points. Without
        // this test a kerb that has no area would fail the minimum.
        if (object.contains(u"area"))
            kerb.area = read.points(object.value(u"area"), where, 4);
        plan.kerbs.append(kerb);
    }
    // Only here do recorded faults take effect. Until then the plan may hold substitute values and
    // shortened lists, so it must not be returned earlier.
    if (read.failed())
        return std::nullopt;
    return plan;
}

} // namespace sample
