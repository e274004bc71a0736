#include "app_under_test.h"
#include "drawn_map.h"
#include "first_steps.h"
#include "restarted_app.h"
#include "scenario.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineF>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace scenarios {
namespace {

const QString mobile = QStringLiteral("0412 345 678");

// The kinds in the backend's list, in its order: "home", "work", ... and "public-transport" for a stop.
QStringList storedKinds(const SampleBackendProcess& backend)
{
    const QList<QJsonArray> lists = backend.storedFavourites();
    QStringList kinds;
    for (const QJsonValue& favourite : lists.value(0))
        kinds.append(favourite.toObject().value(QStringLiteral("type")).toString());
    return kinds;
}

// The stops in town where two routes are a choice, as the backend lists them (id and place): choosing every
// route of a stop keeps all its routes, present and future, so it takes three at least.
QHash<QString, QPointF> stopsWithTwoRoutesToChoose(SampleBackendProcess& backend, double latitude,
                                                   double longitude)
{
    const auto answer =
        backend.apiGet(QStringLiteral("/points-of-interest?type=public_transport&location=") +
                       QString::number(latitude, 'f', 6) + u',' + QString::number(longitude, 'f', 6) +
                       QStringLiteral("&radius=20000&zoom=15"));
    QHash<QString, QPointF> stops;
    if (!answer)
        return stops;
    for (const QJsonValue& feature : QJsonDocument::fromJson(*answer).object().value(u"features").toArray()) {
        const QJsonObject properties = feature.toObject().value(u"properties").toObject();
        const QJsonArray lonLat =
            feature.toObject().value(u"geometry").toObject().value(u"coordinates").toArray();
        if (properties.value(u"point-of-interest-details").toObject().value(u"routes").toArray().size() >= 3)
            stops.insert(properties.value(u"id").toString(),
                         QPointF(lonLat.at(1).toDouble(), lonLat.at(0).toDouble()));
    }
    return stops;
}

// Taps the marker of one of these stops in the open map, clear of the others. While none is there, the
// map is dragged to bring the one nearest its middle there, or zoomed in on it when it is there but
// crowded. False once a step fails.
bool tapAStopAmong(Scenario& s, const QHash<QString, QPointF>& stops)
{
    const QRectF openMap(40, 150, 310, 400);
    const QSet<QString> ids(stops.keyBegin(), stops.keyEnd());
    const auto marker = [&] { return DrawnMap(s.window()).stopMarkerWithin(openMap, 40, ids); };
    for (int move = 0; move < 6 && !marker(); ++move) {
        std::optional<QPointF> nearest;
        const DrawnMap map(s.window());
        for (const QPointF& at : stops) {
            const auto point = map.windowPointOf(at.x(), at.y());
            if (point && (!nearest || QLineF(*point, openMap.center()).length() <
                                          QLineF(*nearest, openMap.center()).length()))
                nearest = point;
        }
        if (!nearest)
            break;
        // A finger's reach at most; the next move goes on.
        QPointF by = openMap.center() - *nearest;
        if (const double length = QLineF(QPointF(), by).length(); length > 250)
            by *= 250 / length;
        const bool moved =
            QLineF(QPointF(), by).length() > 60
                ? s.drag("bring a stop with two routes to choose into view", "map-slot-map", by)
                : s.pinchAt("zoom in on it", "map-slot-map", *nearest, 2.5);
        if (!moved)
            return false;
        // The stops of the new view come in; not a step: without one the map moves on.
        (void)QTest::qWaitFor([&] { return marker().has_value(); }, 3000);
    }
    return s.tapAt("tap a stop", "the marker of a stop with two routes to choose, clear of the others",
                   marker) &&
           s.see("the stop's card", "stop-card");
}

bool hidden(const Scenario& s, const QString& objectName)
{
    const QQuickItem* item = s.item(objectName);
    return !item || !item->isVisible();
}

// The first run, in the edition with favourites: sign in, keep a place as home and a stop with two of its
// routes, then reopen the app.
TEST(Scenario, FavouritesOfASignedInUserOutliveARestart)
{
    AppUnderTest app(QStringLiteral("qorin"));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(QStringLiteral("qorin-favourites"), [&app] { return app.window(); });
    ASSERT_TRUE(signInAsNewUserFromOnboarding(s, app.backend(), mobile));
    // This edition opens on cycling; the stops are public transport's.
    ASSERT_TRUE(s.tap("public transport", "filter-chip-public_transport"));
    ASSERT_TRUE(s.waitUntil("the stops", "stop markers on the map",
                            [&] { return DrawnMap(app.window()).stopMarkers() > 0; }));

    // Home: a place found by name, kept under the home kind.
    ASSERT_TRUE(s.tap("open the search", "dashboard-search-bar"));
    ASSERT_TRUE(s.type("type a name", "search-bar-text-field-input", "Town Hall"));
    ASSERT_TRUE(s.tap("choose it", "search-result-row-0"));
    ASSERT_TRUE(s.tap("keep it", "search-result-card-star"));
    ASSERT_TRUE(s.see("the editor", "edit-favourite-view"));
    ASSERT_TRUE(s.hear("a screen reader on the editor"));
    ASSERT_TRUE(s.tap("as home", "favourite-kind-0"));
    ASSERT_TRUE(s.waitUntil("savable", "the save button enabled",
                            [&] { return s.property("edit-favourite-save", "enabled").toBool(); }));
    ASSERT_TRUE(s.tap("save home", "edit-favourite-save"));
    ASSERT_TRUE(s.waitUntil("home kept", "the backend holding home", [&] {
        return storedKinds(app.backend()) == QStringList{QStringLiteral("home")};
    })) << storedKinds(app.backend()).join(", ").toStdString();
    ASSERT_TRUE(s.tap("close the place's card", "search-result-card-close"));

    // A stop with two of its routes chosen: its marker on the open map.
    const QHash<QString, QPointF> choosable =
        stopsWithTwoRoutesToChoose(app.backend(), app.cityLatitude(), app.cityLongitude());
    ASSERT_FALSE(choosable.isEmpty()) << app.backend().error().toStdString();
    ASSERT_TRUE(tapAStopAmong(s, choosable));
    ASSERT_TRUE(openTheFavouriteEditor(s, "the stop"));
    ASSERT_GE(editorRoutes(s).size(), 2);
    ASSERT_TRUE(chooseRoutesAndSave(s, "the stop", 2));
    ASSERT_TRUE(s.tap("close the stop's card", "card-close-button"));
    ASSERT_TRUE(s.waitUntil("both kept", "the backend holding home and a stop", [&] {
        return storedKinds(app.backend()).size() == 2;
    })) << storedKinds(app.backend()).join(", ").toStdString();
    const QJsonObject stop = app.backend().storedFavourites().value(0).at(1).toObject();
    EXPECT_TRUE(choosable.contains(stop.value(u"stopId").toString()))
        << stop.value(u"stopId").toString().toStdString();
    EXPECT_EQ(stop.value(u"routes").toArray().size(), 2);

    app.quitApp();
    QString output;
    EXPECT_TRUE(
        RestartedApp::run(QStringLiteral("ScenarioRestarted.TheFavouritesAreOnTheDashboardAndOneGoes"),
                          app.backend().apiBase(), app.backend().identityBase(), &output))
        << output.toStdString();
    EXPECT_EQ(storedKinds(app.backend()), QStringList{QStringLiteral("home")});
}

// The second run, in a process of its own: the dashboard shows both; the stop goes, home stays.
TEST(ScenarioRestarted, TheFavouritesAreOnTheDashboardAndOneGoes)
{
    const auto endpoints = RestartedApp::endpoints();
    if (!endpoints)
        GTEST_SKIP() << "runs as the restart of another scenario";
    AppUnderTest app(QStringLiteral("qorin"));
    ASSERT_TRUE(app.startApp(endpoints->first, endpoints->second)) << app.error().toStdString();
    Scenario s(QStringLiteral("qorin-favourites-restarted"), [&app] { return app.window(); });

    ASSERT_TRUE(s.see("home on the dashboard", "dashboard-favourite-place-0"));
    // The edition opens on cycling, with the card low; the stops are public transport's, below home.
    ASSERT_TRUE(s.tap("public transport", "filter-chip-public_transport"));
    ASSERT_TRUE(s.drag("raise the card", "dashboard-card-header", QPointF(0, -400)));
    ASSERT_TRUE(s.see("the stop on the dashboard", "dashboard-favourite-stop-0"));
    ASSERT_TRUE(s.waitUntil("its next departure", "the stop row's next departure", [&] {
        const QQuickItem* row = s.item(QStringLiteral("favourite-stop-departure"));
        return row && row->isVisible() && row->property("departure").value<QObject*>();
    }));

    ASSERT_TRUE(s.tap("open the stop", "favourite-stop-departure"));
    ASSERT_TRUE(s.see("its card", "stop-card"));
    ASSERT_TRUE(s.tap("its favourite", "stop-card-favourite"));
    ASSERT_TRUE(s.tap("remove it", "edit-favourite-delete"));
    ASSERT_TRUE(s.waitUntil("the editor closed", "no editor",
                            [&] { return hidden(s, QStringLiteral("edit-favourite-view")); }));
    ASSERT_TRUE(s.tap("close the card", "card-close-button"));
    ASSERT_TRUE(s.see("home still there", "dashboard-favourite-place-0"));
    // The card comes back low: raised, it shows what lies below home.
    ASSERT_TRUE(s.drag("raise the card again", "dashboard-card-header", QPointF(0, -400)));
    ASSERT_TRUE(s.see("the list below home", "dashboard-offers-header"));
    ASSERT_TRUE(s.waitUntil("the stop gone", "no favourite stops on the dashboard",
                            [&] { return hidden(s, QStringLiteral("dashboard-favourite-stops")); }));
}

} // namespace
} // namespace scenarios
