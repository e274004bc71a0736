/*
 * Answers the HTTP API of a sample city: stops, departures, runs, places, journeys, parking,
 * sign-in and favourites. Both entry points go through route(), which finds the endpoint by path,
 * then checks the method, the client credentials and, for favourites, the bearer token before a
 * handler runs. Handlers check their parameters in turn and reply with the first error, so the
 * schedule, planner and parking data are asked only with parsed values. The two POST logs and the
 * favourites are written to the data directory. The bearer token that authenticate() signs is the
 * one bearerUid() later verifies.
 */
#include "backend_api.h"

#include "city_json.h"
#include "model/broken_texts.h"
#include "model/favouritable.h"
#include "private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>

namespace sample {

namespace {

HttpReply badRequest(const QString& detail)
{
    return HttpReply::error(400, QStringLiteral("Bad request"), detail);
}

HttpReply notFound(const QString& detail)
{
    return HttpReply::error(404, QStringLiteral("Not found"), detail);
}

// Splits at every run of characters that are neither letters nor digits in any script, so
// "Flinders St. (Stop 12)" gives "flinders", "st", "stop" and "12". Text made of punctuation alone
// gives an empty list, which placeSearch() has to handle.
QStringList wordsOf(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    return text.toLower().split(separators, Qt::SkipEmptyParts);
}

} // namespace

// Members are initialised in the order the class declares them, not in the order written here. The
// schedule must therefore stay declared before the planner that is built on it, and the settings
// before the favourites store, which takes its folder from m_settings because the parameter has
// been moved from by then.
BackendApi::BackendApi(const SampleCity& city, const BackendClock& clock, IdentityService& identity,
                       const TokenSigner& signer, Settings settings)
    : m_city(city)
    , m_clock(clock)
    , m_identity(identity)
    , m_signer(signer)
    , m_settings(std::move(settings))
    , m_schedule(city)
    , m_planner(city, m_schedule)
    , m_parking(city)
    , m_favourites(m_settings.dataDirectory)
{
}

// route() gives nullopt only when it is told not to answer, so with true there is a reply to
// dereference, be it a refusal or the handler's own.
HttpReply BackendApi::handle(const ApiRequest& request)
{
    return *route(request, true);
}

// Runs the same checks as handle() but stops short of the handler. None of them reads the body, so
// the request line and headers are enough. Nullopt means the request may go on; its parameters and
// body are still unchecked.
std::optional<HttpReply> BackendApi::refusalBeforeBody(const ApiRequest& head)
{
    return route(head, false);
}

std::optional<HttpReply> BackendApi::route(const ApiRequest& request, bool answer)
{
    // Drops the first four characters without comparing them, so callers must pass a path that
    // begins with "/api". Empty segments are skipped: "/api/runs/7/" and "/api//runs/7" both
    // become "runs" and "7".
    const QStringList parts = request.path.mid(QStringLiteral("/api").size()).split(u'/', Qt::SkipEmptyParts);
    const QByteArray method = request.method;
    // Matches the whole path: the number of segments must agree, a star takes any one segment, and
    // the other pieces compare with regard to case. The patterns below differ in length or in a
    // fixed word, so no path fits two of them and their order does not matter. A new pattern
    // should keep it so.
    const auto is = [&parts](std::initializer_list<const char*> pattern) {
        if (qsizetype(pattern.size()) != parts.size())
            return false;
        qsizetype i = 0;
        for (const char* piece : pattern) {
            if (*piece != '*' && parts[i] != QLatin1String(piece))
                return false;
            ++i;
        }
        return true;
    };
    // Each endpoint: its method, its credential pair and its handler.
    struct Endpoint {
        QByteArrayList methods;
        Pair pair;
        // Held back until the checks have passed, so choosing an endpoint does no work. The
        // closures refer to parts and request by reference and must not outlive this call.
        std::function<HttpReply()> run;
    };
    std::optional<Endpoint> endpoint;
    if (is({"app-config"}))
        endpoint = Endpoint{{"GET"}, Pair::Mobility, [&] { return appConfig(request); }};
    else if (is({"points-of-interest"}))
        endpoint = Endpoint{{"GET"}, Pair::Mobility, [&] { return stops(request); }};
    else if (is({"points-of-interest", "*"}))
        endpoint = Endpoint{{"GET"}, Pair::Mobility, [&] { return stopDetails(parts[1]); }};
    else if (is({"points-of-interest", "*", "departures"}))
        endpoint = Endpoint{{"GET"}, Pair::Mobility, [&] { return departures(parts[1], request); }};
    else if (is({"runs", "*"}))
        endpoint = Endpoint{{"GET"}, Pair::Mobility, [&] { return run(parts[1]); }};
    else if (is({"places", "search"}))
        endpoint = Endpoint{{"GET"}, Pair::Mobility, [&] { return placeSearch(request); }};
    else if (is({"places", "at"}))
        endpoint = Endpoint{{"GET"}, Pair::Mobility, [&] { return placeAt(request); }};
    else if (is({"journeys"}))
        endpoint = Endpoint{{"GET"}, Pair::Mobility, [&] { return journeys(request); }};
    else if (is({"parking", "locations"}))
        endpoint = Endpoint{{"GET"}, Pair::Mobility, [&] { return parkingArea(request); }};
    else if (is({"parking", "locations", "*", "*"}))
        endpoint =
            Endpoint{{"GET"}, Pair::Mobility, [&] { return parkingDetails(parts[2], parts[3], request); }};
    else if (is({"routes", "*", "locations"}))
        endpoint = Endpoint{{"POST"}, Pair::Mobility, [&] { return recordLocations(parts[1], request); }};
    else if (is({"routes", "*", "feedback"}))
        endpoint = Endpoint{{"POST"}, Pair::Mobility, [&] { return recordFeedback(parts[1], request); }};
    // The app sends "/routes//locations" and "/routes//feedback" when no route is known yet.
    else if (is({"routes", "locations"}))
        endpoint = Endpoint{{"POST"}, Pair::Mobility, [&] { return recordLocations(QString(), request); }};
    else if (is({"routes", "feedback"}))
        endpoint = Endpoint{{"POST"}, Pair::Mobility, [&] { return recordFeedback(QString(), request); }};
    else if (is({"authenticate"}))
        endpoint = Endpoint{{"POST"}, Pair::Security, [&] { return authenticate(request); }};
    else if (is({"user", "favourites"}))
        endpoint = Endpoint{{"GET", "PUT"}, Pair::Security, [&] { return favourites(request); }};

    // The refusals come in a fixed order: unknown path 404, wrong method 405, credentials 401. A
    // POST to "/api/journeys" without credentials is therefore answered with 405.
    if (!endpoint)
        return notFound(QStringLiteral("No endpoint at ") + request.path);
    if (!endpoint->methods.contains(method))
        return HttpReply::error(405, QStringLiteral("Method not allowed"),
                                QString::fromLatin1(method) + QStringLiteral(" is not allowed on ") +
                                    request.path);
    if (auto refused = checkCredentials(request, endpoint->pair))
        return *refused;
    // Checked here and not in the handler, so that refusalBeforeBody() can turn down a favourites
    // list without a valid token before its body is read.
    if (is({"user", "favourites"}) && !bearerUid(request))
        return HttpReply::error(401, QStringLiteral("Unauthorized"),
                                QStringLiteral("A valid bearer token from /authenticate is needed."));
    if (!answer)
        return std::nullopt;
    return endpoint->run();
}

// Each endpoint belongs to one of two credential pairs, and both the id and the secret must come
// from that pair. The Mobility id with the Security secret is refused. Nullopt means accepted.
std::optional<HttpReply> BackendApi::checkCredentials(const ApiRequest& request, Pair pair) const
{
    const QString expectedId = pair == Pair::Mobility ? m_settings.clientId : m_settings.securityClientId;
    const QString expectedSecret =
        pair == Pair::Mobility ? m_settings.clientSecret : m_settings.securityClientSecret;
    const auto id = request.header("client_id");
    const auto secret = request.header("client_secret");
    if (!id || id->isEmpty())
        return HttpReply::error(401, QStringLiteral("Unauthorized"),
                                QStringLiteral("The client_id header is missing."));
    // A missing secret is treated like a wrong one, and the message does not say which of the two
    // headers failed. Just a missing or empty id has a message of its own, above.
    if (QString::fromUtf8(*id) != expectedId || !secret || QString::fromUtf8(*secret) != expectedSecret)
        return HttpReply::error(401, QStringLiteral("Unauthorized"),
                                QStringLiteral("The client credentials are not valid for this endpoint."));
    return std::nullopt;
}

HttpReply BackendApi::appConfig(const ApiRequest& request) const
{
    const auto flavour = request.item(QStringLiteral("flavour"));
    if (!flavour || flavour->isEmpty())
        return badRequest(QStringLiteral("The flavour parameter is missing."));
    // The flavour becomes part of a file name below, so nothing but these three spellings gets
    // through. The comparison heeds case: "Lumra" is answered with 404.
    if (*flavour != u"lumra" && *flavour != u"qorin" && *flavour != u"vesk")
        return notFound(QStringLiteral("No launch configuration for the flavour ") + *flavour);
    // A configured file is the sole candidate and is served for all three flavours. Without one,
    // the configured directory comes before the bundled resource: with the directory "/srv/conf",
    // "qorin" tries "/srv/conf/qorin.json" and then ":/sample-backend/qorin.json".
    QStringList candidates;
    if (!m_settings.configFile.isEmpty())
        candidates.append(m_settings.configFile);
    else {
        if (!m_settings.configDirectory.isEmpty())
            candidates.append(QDir(m_settings.configDirectory).filePath(*flavour + QStringLiteral(".json")));
        candidates.append(QStringLiteral(":/sample-backend/") + *flavour + QStringLiteral(".json"));
    }
    for (const QString& path : candidates) {
        QFile file(path);
        // A file that cannot be opened passes the turn to the next candidate, so a directory may
        // hold files for some flavours and leave the others to the bundled ones.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // A file that opens but does not parse to an object ends the search with an error. Going
        // on to the bundled file would hide the mistake in the configured one.
        if (!QJsonDocument::fromJson(bytes).isObject())
            return HttpReply::error(500, QStringLiteral("Server error"),
                                    QStringLiteral("The launch configuration file is not a JSON object: ") +
                                        path);
        // The bytes go out as they were read, not written anew from the parsed document, so number
        // formats and key order stay as in the file.
        return {200, bytes, "application/json"};
    }
    return HttpReply::error(500, QStringLiteral("Server error"),
                            QStringLiteral("No launch configuration file found."));
}

// Finds the stops within a radius, nearest first. The whole city is measured and sorted before the
// limit applies; cutting earlier would keep the first stops in the city's list instead of the
// nearest.
HttpReply BackendApi::stops(const ApiRequest& request) const
{
    const auto location = wire::parseLocation(request.item(QStringLiteral("location")).value_or(QString()));
    if (!location)
        return badRequest(QStringLiteral("location must be \"latitude,longitude\"."));
    const auto radius = wire::parseNumber(request.item(QStringLiteral("radius")).value_or(QString()));
    if (!radius || *radius < 0)
        return badRequest(QStringLiteral("radius must be a number of metres."));
    // Checked for its form alone: the zoom has no influence on which stops are found.
    if (!wire::parseNumber(request.item(QStringLiteral("zoom")).value_or(QString())))
        return badRequest(QStringLiteral("zoom must be a number."));
    std::optional<StopKind> kind;
    // A missing type counts as "all". Both "all" and "public_transport" leave kind unset, and that
    // switches off the filter in the loop below. Any other text must be the wire name of one of
    // the six kinds.
    const QString type = request.item(QStringLiteral("type")).value_or(QStringLiteral("all"));
    if (type != u"all" && type != u"public_transport") {
        for (StopKind k : {StopKind::Train, StopKind::Tram, StopKind::Bus, StopKind::Ferry,
                           StopKind::NightBus, StopKind::Regional})
            if (SampleCity::kindWireText(k) == type)
                kind = k;
        if (!kind)
            return badRequest(QStringLiteral("Unknown stop type ") + type);
    }
    int limit = 500;
    if (const auto text = request.item(QStringLiteral("limit"))) {
        const auto number = wire::parseNumber(*text);
        if (!number || *number < 1)
            return badRequest(QStringLiteral("limit must be a positive number."));
        // The cap is applied before the conversion, so a huge number cannot overflow the int. A
        // fraction is cut off: 2.7 gives 2, while 9000 gives 500.
        limit = int(std::min(*number, 500.0));
    }
    // A larger radius is shortened without an error: a request for 50000 metres searches 20000.
    const double reach = std::min(*radius, 20000.0);
    QList<std::pair<double, int>> found;
    for (int i = 0; i < m_city.stops().size(); ++i) {
        const TransitStop& stop = m_city.stops()[i];
        if (kind && stop.kind != *kind)
            continue;
        const double distance = wire::distanceMeters(*location, stop.position);
        if (distance <= reach)
            found.append({distance, i});
    }
    // Pairs compare by distance first and by stop index second, so stops at the same distance come
    // out in the same order on every request.
    std::sort(found.begin(), found.end());
    QJsonArray features;
    for (qsizetype i = 0; i < std::min<qsizetype>(found.size(), limit); ++i)
        features.append(json::stopFeature(m_city, found[i].second));
    return HttpReply::json(QJsonDocument(json::featureCollection(features)));
}

// A single stop is wrapped in a collection of one, so a client can read it with the same code as
// the answer of stops().
HttpReply BackendApi::stopDetails(const QString& id) const
{
    const int index = m_city.stopIndex(id);
    if (index < 0)
        return notFound(QStringLiteral("No stop with the id ") + id);
    return HttpReply::json(QJsonDocument(json::featureCollection({json::stopFeature(m_city, index)})));
}

HttpReply BackendApi::departures(const QString& id, const ApiRequest& request) const
{
    const int index = m_city.stopIndex(id);
    if (index < 0)
        return notFound(QStringLiteral("No stop with the id ") + id);
    // Unlike in stops(), a limit out of range is refused here and not shortened: 201 is answered
    // with 400, as is 2.5 because the message asks for a whole number.
    int limit = 20;
    if (const auto text = request.item(QStringLiteral("limit"))) {
        const auto number = wire::parseInteger(*text);
        if (!number || *number < 1 || *number > 200)
            return badRequest(QStringLiteral("limit must be a whole number from 1 to 200."));
        limit = int(*number);
    }
    // Empty pieces are skipped and repeats collapse in the set, so "a,,b,a" names two routes.
    // Without the parameter the set stays empty.
    QSet<QString> routeIds;
    for (const QString& route :
         request.item(QStringLiteral("routes")).value_or(QString()).split(u',', Qt::SkipEmptyParts))
        routeIds.insert(route);
    // Read once and used both for the lookup and for the countdown of each departure, so that all
    // the times in one answer are measured from the same moment.
    const QDateTime now = m_clock.now();
    const QList<TransitCall> calls = m_schedule.departuresAt(index, now, routeIds, limit);
    // No calls is a 404 and not an empty list, so the code below may rely on at least one
    // departure.
    if (calls.isEmpty())
        return notFound(QStringLiteral("No departures from this stop in the next hours."));

    const QString zoneName = QString::fromUtf8(m_city.zone().id());
    QJsonArray departures;
    // These gather indexes into the city's lists in the order they first turn up, each once. The
    // departures carry just the ids, and the details follow beside them: ten departures of one
    // route add a single route to the answer.
    QList<int> routes;
    QList<int> disruptions;
    for (const TransitCall& call : calls) {
        const TransitRoute& route = m_city.routes()[call.route];
        // The order depends on the direction of travel, and its last entry is the terminus that
        // gives the "To ..." text below. The same route run the other way therefore needs its own
        // order.
        const QList<int> order = m_schedule.orderedStops(call.route, call.direction);
        QJsonArray disruptionIds;
        for (int d : route.disruptions) {
            disruptionIds.append(m_city.disruptions()[d].id);
            if (!disruptions.contains(d))
                disruptions.append(d);
        }
        if (!routes.contains(call.route))
            routes.append(call.route);
        // Trains and regional services show a platform derived from the direction, counted from
        // one: direction 0 gives "Platform 1". For the other kinds the key is still sent, with
        // null as its value.
        const bool platforms = route.kind == StopKind::Train || route.kind == StopKind::Regional;
        // The departure id joins run and stop, as one run calls at many stops: run "r5" at stop
        // "88" gives "r5-88". The countdown goes to the estimated time, not the scheduled one, and
        // is negative if that estimate has already passed.
        departures.append(QJsonObject{
            {QStringLiteral("routeId"), route.id},
            {QStringLiteral("runId"), call.runId},
            {QStringLiteral("runUri"), TransitSchedule::runPath(call.runId)},
            {QStringLiteral("disruptionIds"), disruptionIds},
            {QStringLiteral("departureId"), call.runId + u'-' + id},
            {QStringLiteral("departureArea"),
             platforms ? QJsonValue(QStringLiteral("Platform ") + QString::number(call.direction + 1))
                       : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("direction"), QStringLiteral("To ") + m_city.stops()[order.last()].name},
            {QStringLiteral("scheduledDepartureTime"), wire::dateText(call.scheduled, m_city.zone())},
            {QStringLiteral("scheduledDepartureTimeZone"), zoneName},
            {QStringLiteral("estimatedDepartureTime"), wire::dateText(call.estimated, m_city.zone())},
            {QStringLiteral("estimatedDepartureTimeZone"), zoneName},
            {QStringLiteral("departingInSec"), now.secsTo(call.estimated)},
        });
    }
    QJsonArray routeArray;
    for (int r : routes)
        routeArray.append(json::route(m_city.routes()[r]));
    QJsonArray disruptionArray;
    for (int d : disruptions)
        disruptionArray.append(json::disruption(m_city.disruptions()[d]));
    return HttpReply::json(QJsonDocument(QJsonObject{{QStringLiteral("departures"), departures},
                                                     {QStringLiteral("routes"), routeArray},
                                                     {QStringLiteral("disruptions"), disruptionArray}}));
}

HttpReply BackendApi::run(const QString& runId) const
{
    const QList<TransitCall> calls = m_schedule.run(runId);
    if (calls.isEmpty())
        return notFound(QStringLiteral("No run with the id ") + runId);
    // The calls of a run share one route and direction, so the first call settles the stop order
    // for the rest. It may be read because an empty list has already been answered with 404.
    const QList<int> order = m_schedule.orderedStops(calls.first().route, calls.first().direction);
    const QString zoneName = QString::fromUtf8(m_city.zone().id());
    QJsonArray steps;
    for (const TransitCall& call : calls) {
        // Two lookups are needed: the call's position is a place in the run's order, and the order
        // holds indexes into the city's stops. With the order 4, 9, 1, position 2 leads to the
        // city's stop 1.
        const TransitStop& stop = m_city.stops()[order[call.position]];
        // The time of a step is the estimated one, so a delay moves the times here without the
        // scheduled time to compare against.
        steps.append(
            QJsonObject{{QStringLiteral("stopId"), stop.id},
                        {QStringLiteral("stopName"), stop.name},
                        {QStringLiteral("lat"), stop.position.lat},
                        {QStringLiteral("long"), stop.position.lon},
                        {QStringLiteral("departureTime"), wire::dateText(call.estimated, m_city.zone())},
                        {QStringLiteral("departureTimeZone"), zoneName}});
    }
    return HttpReply::json(QJsonDocument(QJsonObject{{QStringLiteral("steps"), steps}}));
}

HttpReply BackendApi::placeSearch(const ApiRequest& request) const
{
    // A missing query is refused, while one that is present but empty is accepted and gives an
    // empty collection.
    const auto query = request.item(QStringLiteral("query"));
    const auto locationText = request.item(QStringLiteral("location"));
    if (!query || !locationText)
        return badRequest(QStringLiteral("location and query are both needed (location may be empty)."));
    std::optional<GeoPoint> near;
    if (!locationText->isEmpty()) {
        near = wire::parseLocation(*locationText);
        if (!near)
            return badRequest(QStringLiteral("location must be \"latitude,longitude\" or empty."));
    }
    // Two forms of the query serve two tests: the terms ignore punctuation and order, while the
    // whole text keeps its inner spaces and signs and must stand at the start of the name.
    const QStringList terms = wordsOf(*query);
    const QString whole = query->trimmed().toLower();
    QList<const Place*> matches;
    // A test of every term is true when there are none, so without this guard a query of blanks or
    // punctuation would match every place in the city.
    if (!terms.isEmpty()) {
        for (const Place& place : m_city.places()) {
            // The query "mar que" finds "Queen Victoria Market": "mar" begins "market" and "que"
            // begins "queen". A query of "arket" does not, since a term must match from the start
            // of a word.
            const QStringList words = wordsOf(place.name);
            // Every term starts some word of the name, or the name starts with the whole text.
            const bool everyTerm = std::all_of(terms.begin(), terms.end(), [&words](const QString& term) {
                return std::any_of(words.begin(), words.end(),
                                   [&term](const QString& w) { return w.startsWith(term); });
            });
            if (everyTerm || place.name.toLower().startsWith(whole))
                matches.append(&place);
        }
    }
    // Names that begin with the text come first, then the nearest (or by name without a position).
    std::sort(matches.begin(), matches.end(), [&near, &whole](const Place* a, const Place* b) {
        const bool aLeads = a->name.toLower().startsWith(whole);
        const bool bLeads = b->name.toLower().startsWith(whole);
        // Differing flags settle the order at once, so a distant place whose name begins with the
        // text still goes before a near one that merely contains its words. Distance or name
        // counts only within the same group.
        if (aLeads != bLeads)
            return aLeads;
        if (near)
            return wire::distanceMeters(*near, a->position) < wire::distanceMeters(*near, b->position);
        return a->name < b->name;
    });
    QJsonArray features;
    // The cut comes after the sort, so the ten best matches are the ones kept.
    for (qsizetype i = 0; i < std::min<qsizetype>(matches.size(), 10); ++i)
        features.append(json::placeFeature(*matches[i]));
    return HttpReply::json(QJsonDocument(json::featureCollection(features)));
}

// Names a point on the map in three steps. The nearest known place is taken if it lies within 150
// metres; otherwise a point up to 40 kilometres from the centre gets a street address; beyond that
// the collection is empty, still with status 200. A place 120 metres away wins, while one 151
// metres away gives way to the address.
HttpReply BackendApi::placeAt(const ApiRequest& request) const
{
    const auto location = wire::parseLocation(request.item(QStringLiteral("location")).value_or(QString()));
    if (!location)
        return badRequest(QStringLiteral("location must be \"latitude,longitude\"."));
    QJsonArray features;
    const Place* nearest = nullptr;
    for (const Place& place : m_city.places())
        if (!nearest || wire::distanceMeters(*location, place.position) <
                            wire::distanceMeters(*location, nearest->position))
            nearest = &place;
    if (nearest && wire::distanceMeters(*location, nearest->position) <= 150) {
        features.append(json::placeFeature(*nearest));
    } else if (wire::distanceMeters(*location, m_city.centre()) <= 40000) {
        // Anywhere else in town has a street address.
        const QString full = m_city.streetAddressAt(*location);
        Place address;
        // Made from the coordinates alone, so asking for the same point again gives the same id,
        // although the address is not stored anywhere in the city's list.
        address.id = QStringLiteral("address-") + wire::decimalText(location->lat, 5) + u',' +
                     wire::decimalText(location->lon, 5);
        // The text is split at its first comma and space: "12 High St, Northcote, Victoria" gives
        // the name "12 High St" and the address "Northcote, Victoria". Text without that separator
        // is all name and leaves the address empty.
        address.name = full.section(QStringLiteral(", "), 0, 0);
        address.address = full.section(QStringLiteral(", "), 1);
        address.type = QStringLiteral("address");
        address.position = *location;
        features.append(json::placeFeature(address));
    }
    return HttpReply::json(QJsonDocument(json::featureCollection(features)));
}

HttpReply BackendApi::journeys(const ApiRequest& request) const
{
    JourneyRequest plan;
    const auto from = wire::parseLocation(request.item(QStringLiteral("from")).value_or(QString()));
    const auto to = wire::parseLocation(request.item(QStringLiteral("to")).value_or(QString()));
    if (!from || !to)
        return badRequest(QStringLiteral("from and to must be \"latitude,longitude\"."));
    plan.from = *from;
    plan.to = *to;
    const auto departAt = request.item(QStringLiteral("departAt"));
    const auto arriveBy = request.item(QStringLiteral("arriveBy"));
    if (!departAt && !arriveBy)
        return badRequest(QStringLiteral("Give departAt or arriveBy."));
    // When both times are given, departAt wins and arriveBy is not even parsed, so the plan holds
    // exactly one of the two.
    if (departAt) {
        plan.departAt = wire::parseDate(*departAt);
        if (!plan.departAt)
            return badRequest(QStringLiteral("departAt is not a time such as 2026-03-02T08:30:00+11:00."));
    } else {
        plan.arriveBy = wire::parseDate(*arriveBy);
        if (!plan.arriveBy)
            return badRequest(QStringLiteral("arriveBy is not a time such as 2026-03-02T08:30:00+11:00."));
    }
    // The profile may be left out and then means the fastest, whereas the transport types below
    // have no default and must be named.
    plan.profile = request.item(QStringLiteral("profile")).value_or(QStringLiteral("maas_fastest"));
    if (plan.profile != u"maas_fastest" && plan.profile != u"maas_quietest" &&
        plan.profile != u"maas_flattest")
        return badRequest(QStringLiteral("profile must be maas_fastest, maas_quietest or maas_flattest."));
    const auto types = request.item(QStringLiteral("transportTypes"));
    if (!types || types->isEmpty())
        return badRequest(QStringLiteral("transportTypes is missing."));
    static const QStringList known = {QStringLiteral("public_transport"), QStringLiteral("walk"),
                                      QStringLiteral("bicycle"), QStringLiteral("road")};
    // Empty pieces are kept on purpose of the check: "walk,,bicycle" holds an empty type, which is
    // not a known one, so the whole request is refused. One unknown type is enough for that.
    for (const QString& type : types->split(u',')) {
        if (!known.contains(type))
            return badRequest(QStringLiteral("Unknown transport type ") + type);
        plan.modes.append(type);
    }
    return HttpReply::json(QJsonDocument(m_planner.plan(plan)));
}

// Reads the optional arrival and departure times for both parking endpoints. Nullopt means that a
// time was malformed, and *error then holds the text for the reply; a stay with unset times is a
// normal result. The pointer must not be null, and nothing is written to it on success.
std::optional<ParkingStay> BackendApi::stayOf(const ApiRequest& request, QString* error) const
{
    ParkingStay stay;
    // Pairs each parameter name with the field it fills, so one loop body parses both and the
    // error can name the parameter at fault.
    for (const auto& [name, field] :
         {std::pair{"arriveBy", &stay.arrive}, std::pair{"departAt", &stay.depart}}) {
        const auto text = request.item(QLatin1String(name));
        // An empty value counts as not given, so "arriveBy=" leaves the arrival unset instead of
        // failing as a malformed time.
        if (!text || text->isEmpty())
            continue;
        *field = wire::parseDate(*text);
        if (!*field) {
            *error = QStringLiteral("%1 is not a time such as 2026-03-02T08:30:00+11:00.")
                         .arg(QLatin1String(name));
            return std::nullopt;
        }
    }
    return stay;
}

HttpReply BackendApi::parkingArea(const ApiRequest& request) const
{
    // A missing type compares unequal to the text, so this one test refuses both an absent and a
    // different type.
    if (request.item(QStringLiteral("type")) != QStringLiteral("parking"))
        return badRequest(QStringLiteral("type must be parking."));
    ParkingAreaQuery query;
    const auto location = wire::parseLocation(request.item(QStringLiteral("location")).value_or(QString()));
    if (!location)
        return badRequest(QStringLiteral("location must be \"latitude,longitude\"."));
    query.location = *location;
    // The bounds are checked in this order and the first bad one is named in the reply. The fields
    // are written through pointers into query, one by one, but a partly filled query is dropped
    // with the refusal.
    for (const auto& [name, field] :
         {std::pair{"bound.north", &query.north}, std::pair{"bound.east", &query.east},
          std::pair{"bound.south", &query.south}, std::pair{"bound.west", &query.west}}) {
        const auto value = wire::parseNumber(request.item(QLatin1String(name)).value_or(QString()));
        if (!value)
            return badRequest(QStringLiteral("%1 must be a number.").arg(QLatin1String(name)));
        *field = *value;
    }
    // Equal bounds are allowed and give a box without height or width. A box across the 180th
    // meridian, such as west 179 and east -179, is refused because its east is the smaller number.
    if (query.north < query.south || query.east < query.west)
        return badRequest(QStringLiteral("The bounds are upside down."));
    if (!wire::parseNumber(request.item(QStringLiteral("zoom")).value_or(QString())))
        return badRequest(QStringLiteral("zoom must be a number."));
    // The radius, limit and vehicle height may be left out, and the query then keeps its own
    // defaults. A value that is given but malformed is refused, so a typing error does not widen
    // the search unnoticed.
    if (const auto text = request.item(QStringLiteral("radius"))) {
        query.radius = wire::parseNumber(*text);
        if (!query.radius)
            return badRequest(QStringLiteral("radius must be a number."));
    }
    if (const auto text = request.item(QStringLiteral("limit"))) {
        const auto limit = wire::parseNumber(*text);
        if (!limit || *limit < 1)
            return badRequest(QStringLiteral("limit must be a positive number."));
        // Cut down before the conversion, as in stops(), since a number beyond the range of int
        // could not be converted. The ceiling is 10000 here.
        query.limit = int(std::min(*limit, 10000.0));
    }
    if (const auto text = request.item(QStringLiteral("vehicleHeight"))) {
        query.vehicleHeight = wire::parseNumber(*text);
        if (!query.vehicleHeight)
            return badRequest(QStringLiteral("vehicleHeight must be a number."));
    }
    QString error;
    const auto stay = stayOf(request, &error);
    if (!stay)
        return badRequest(error);
    query.stay = *stay;
    return HttpReply::json(QJsonDocument(m_parking.area(query, m_clock.now())));
}

HttpReply BackendApi::parkingDetails(const QString& kind, const QString& id, const ApiRequest& request) const
{
    QString error;
    const auto stay = stayOf(request, &error);
    if (!stay)
        return badRequest(error);
    std::optional<GeoPoint> from;
    // The location is optional here, unlike in parkingArea(): without it, from stays empty and the
    // details are asked for without a starting point.
    if (const auto text = request.item(QStringLiteral("location"))) {
        from = wire::parseLocation(*text);
        if (!from)
            return badRequest(QStringLiteral("location must be \"latitude,longitude\"."));
    }
    const auto details = m_parking.details(kind, id, *stay, from, m_clock.now());
    if (!details)
        return notFound(QStringLiteral("No %1 parking with the id %2").arg(kind, id));
    return HttpReply::json(QJsonDocument(*details));
}

// Adds one entry as a single line. The compact form has no line breaks of its own, and those
// inside texts are escaped, so a reader can take the log line by line.
void BackendApi::appendLog(const QString& name, const QJsonObject& entry) const
{
    PrivateFiles::makeFolder(m_settings.dataDirectory);
    const QString path = QDir(m_settings.dataDirectory).filePath(name);
    const QByteArray line = QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';
    // Bounded: a full log moves aside, replacing the one moved aside before.
    const qint64 size = QFileInfo(path).size();
    // With a limit of 1000 bytes, a log of 950 and a line of 60, the log moves aside and the line
    // starts a new one. A missing or empty file counts as size 0 and is not moved, so a single
    // entry above the limit is still written.
    if (size > 0 && size + line.size() > m_settings.logLimitBytes) {
        // QFile::rename() does not replace an existing file, so the older log has to go first or
        // the full one would stay in place and keep growing.
        QFile::remove(path + QStringLiteral(".1"));
        QFile::rename(path, path + QStringLiteral(".1"));
    }
    QFile file(path);
    // The restriction is applied before the first byte is written, and an entry is not written if
    // it fails.
    if (file.open(QIODevice::Append) && PrivateFiles::restrict(file))
        file.write(line);
}

// Malformed JSON gives a null document, which is not an object, so the one check below covers bad
// syntax, a wrong shape and missing fields alike. An empty breadcrumbs array is accepted and
// logged, and the reply then reports 0 received.
HttpReply BackendApi::recordLocations(const QString& routeId, const ApiRequest& request) const
{
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    const QJsonObject body = document.object();
    if (!document.isObject() || !body.value(u"routeId").isString() ||
        !body.value(u"rerouteIndex").isDouble() || !body.value(u"breadcrumbs").isArray())
        return badRequest(
            QStringLiteral("The body must be {\"routeId\", \"rerouteIndex\", \"breadcrumbs\": [...]}."));
    // The server's fields are inserted after the client's, and inserting replaces a key of the
    // same name, so a body cannot set its own mainRouteId or receivedAt. The routeId from the body
    // stays beside the one from the path, which may be empty.
    QJsonObject entry = body;
    entry.insert(QStringLiteral("mainRouteId"), routeId);
    entry.insert(QStringLiteral("receivedAt"), wire::dateText(m_clock.now(), QTimeZone::utc()));
    appendLog(QStringLiteral("locations.log"), entry);
    return HttpReply::json(QJsonDocument(
        QJsonObject{{QStringLiteral("received"), body.value(u"breadcrumbs").toArray().size()}}));
}

HttpReply BackendApi::recordFeedback(const QString& routeId, const ApiRequest& request) const
{
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    const QJsonObject body = document.object();
    // Zero is a valid score, so it cannot also stand for a missing one. An absent or non-numeric
    // score becomes -1 and fails the test below, as does a score of 7.
    const double score = body.value(u"score").toDouble(-1);
    if (!document.isObject() || (score != 0 && score != 5 && score != 10) ||
        !body.value(u"code").isString() || !body.value(u"comments").isString())
        return badRequest(
            QStringLiteral("The body must be {\"score\": 0, 5 or 10, \"code\": text, \"comments\": text}."));
    QJsonObject entry = body;
    entry.insert(QStringLiteral("mainRouteId"), routeId);
    entry.insert(QStringLiteral("receivedAt"), wire::dateText(m_clock.now(), QTimeZone::utc()));
    appendLog(QStringLiteral("feedback.log"), entry);
    return HttpReply::json(QJsonDocument(QJsonObject{{QStringLiteral("received"), true}}));
}

// Trades an identity token for a bearer token of this server. The body is checked for its shape
// first, with 400, and the identity token after that, with 401.
HttpReply BackendApi::authenticate(const ApiRequest& request) const
{
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    const QJsonObject body = document.object();
    if (!document.isObject() || body.value(u"method").toString() != u"maas-firebase" ||
        !body.value(u"jwtToken").isString())
        return badRequest(QStringLiteral(
            "The body must be {\"method\": \"maas-firebase\", \"jwtToken\": <identity token>}."));
    const auto uid = m_identity.uidForIdentityToken(body.value(u"jwtToken").toString().toLatin1());
    if (!uid)
        return HttpReply::error(401, QStringLiteral("Unauthorized"),
                                QStringLiteral("The identity token is not valid or has expired."));
    const qint64 now = m_clock.now().toSecsSinceEpoch();
    // The uid says whose favourites the token opens, while the issue time and era let bearerUid()
    // notice that the clock has been moved since. Issued at second 1000 with a lifetime of 3600,
    // the token expires at 4600. The first argument must be the same one that bearerUid() verifies
    // with.
    const QByteArray bearer =
        m_signer.sign("lbt1", {{QStringLiteral("uid"), *uid},
                               {QStringLiteral("iat"), now},
                               {QStringLiteral("era"), m_clock.era()},
                               {QStringLiteral("exp"), now + m_settings.tokenLifetimeSeconds}});
    return HttpReply::json(
        QJsonDocument(QJsonObject{{QStringLiteral("jwtToken"), QString::fromLatin1(bearer)}}));
}

std::optional<QString> BackendApi::bearerUid(const ApiRequest& request) const
{
    const QByteArray header = request.header("Authorization").value_or(QByteArray());
    // A missing header is read as empty text and fails the prefix test like any other scheme,
    // giving no claims. The seven characters skipped are "Bearer " with its blank, which must be
    // spelt exactly so. A token whose expiry equals the current second is already refused below.
    const auto claims = header.startsWith("Bearer ") ? m_signer.verify("lbt1", header.mid(7).trimmed())
                                                     : std::optional<QJsonObject>();
    // Also refused: a token from before the clock was moved back, or from its future.
    if (!claims || !m_clock.holds(qint64(claims->value(u"iat").toDouble()), claims->value(u"era").toInt()) ||
        qint64(claims->value(u"exp").toDouble()) <= m_clock.now().toSecsSinceEpoch())
        return std::nullopt;
    return claims->value(u"uid").toString();
}

// Serves reading and saving. A PUT passes its checks and the save, then falls through to the same
// ending as a GET, so its reply is the list as stored, with its new tag. A refused PUT returns
// before anything is written.
HttpReply BackendApi::favourites(const ApiRequest& request)
{
    const QString uid = bearerUid(request).value_or(QString());
    if (request.method == "PUT") {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
        if (error.error != QJsonParseError::NoError || !document.isArray())
            return badRequest(QStringLiteral("The body must be the whole favourites list as a JSON array."));
        // Kept byte for byte, as the app owns the format of its entries; but only what the app's
        // own reader takes in the answer it will get, or every later load would fail for good.
        const QByteArray list = request.body.trimmed();
        // The app reads a broken text with U+FFFD in its place, which is not what was sent: refused.
        const bool broken = model::withoutByteOrderMark(list).size() != list.size() ||
                            model::BrokenTexts::mend(list).has_value();
        // Decodes the very bytes a later GET would send, wrapper included, so the test covers what
        // the app will really be given and not just the list by itself.
        const auto readable = model::decodeFavouritableResults(favouritesAnswer(list));
        // Reported before a failed decoding, because a list with broken text may decode well or
        // fail too, and this message names the actual cause.
        if (broken)
            return badRequest(QStringLiteral("The app would not read this favourites list back as it was sent "
                                             "(a text that is not UTF-8, or a lone surrogate); send UTF-8 "
                                             "JSON without a byte-order mark or lone surrogates, with entries "
                                             "the app writes."));
        if (!readable)
            return badRequest(QStringLiteral("The app could not read this favourites list back (") +
                              readable.error().detail +
                              QStringLiteral("); send UTF-8 JSON without a byte-order mark or lone "
                                             "surrogates, with entries the app writes."));
        // A save made on a list read before another device's save would drop that device's change, and
        // one meant to create the list would drop a list made meanwhile.
        const std::optional<QByteArray> stored =
            m_favourites.exists(uid) ? std::optional<QByteArray>(m_favourites.load(uid)) : std::nullopt;
        // A user without a list is passed as nullopt, apart from one whose stored list is empty,
        // so that a save meant to create the list can be told from one that replaces it. This must
        // come before the save, as the comparison needs the old list.
        if (!FavouritesStore::mayReplace(stored, request.header("If-Match"), request.header("If-None-Match")))
            return HttpReply::error(412, QStringLiteral("Precondition failed"),
                                    QStringLiteral("The favourites changed since they were read; read them "
                                                   "again and send the merged list."));
        if (!m_favourites.save(uid, list))
            return HttpReply::error(500, QStringLiteral("Server error"),
                                    QStringLiteral("The favourites could not be stored."));
    }
    // Read back from the store for both methods. The tag is taken from the stored list without its
    // wrapper, and a client sends it back in If-Match with its next save.
    const QByteArray stored = m_favourites.load(uid);
    return {200, favouritesAnswer(stored), "application/json", FavouritesStore::entityTag(stored)};
}

// Joins text instead of building a document, which keeps the list byte for byte. The list must
// therefore be valid JSON already: "[]" gives {"favourites":[]}. The PUT check and the final
// answer both use it, so they cannot drift apart.
QByteArray BackendApi::favouritesAnswer(const QByteArray& list)
{
    return QByteArrayLiteral("{\"favourites\":") + list + '}';
}

} // namespace sample
