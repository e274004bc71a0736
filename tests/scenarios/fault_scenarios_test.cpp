/*
 * Runs the app against a sample backend that fails or answers differently, then checks what the
 * screen shows or what the backend has stored. A fault or configuration that must meet the app's
 * first requests is set up between startBackend and startApp; one meant for a later request is
 * injected just before the step that sends it. Steps run through a Scenario, whose waits poll a
 * condition, and map checks build a new DrawnMap on each poll so that they see the current map.
 */
#include "app_under_test.h"
#include "drawn_map.h"
#include "first_steps.h"
#include "scenario.h"

#include "kit/localized_string.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace scenarios {
namespace {

// The stops of the map's region come from here; the stop cards' details too.
const QString stopsPath = QStringLiteral("/api/points-of-interest");

// The stops answer 503 until the backend recovers; the banner's retry then brings them onto the map.
TEST(Scenario, StopsThatFailUntilTheBackendRecoversComeBackWithTheBannersRetry)
{
    AppUnderTest app(QStringLiteral("lumra"));
    ASSERT_TRUE(app.startBackend()) << app.error().toStdString();
    // Injected before the app starts, so that its first request for stops already meets the 503.
    // The fault carries no count of times; clearFaults ends it below.
    ASSERT_TRUE(
        app.backend().injectFault({{QStringLiteral("path"), stopsPath}, {QStringLiteral("status"), 503}}))
        << app.backend().error().toStdString();
    ASSERT_TRUE(app.startApp(app.backend().apiBase(), app.backend().identityBase()))
        << app.error().toStdString();
    Scenario s(QStringLiteral("main-stops-fail"), [&app] { return app.window(); });

    ASSERT_TRUE(continueAsNewGuest(s));
    // The banner has to come first: a map has no markers before its stops are answered either, so
    // an empty map alone would not show that the request failed.
    ASSERT_TRUE(s.see("the failure's banner", "banner-button"));
    ASSERT_TRUE(s.waitUntil("no stops", "a map without stop markers", [&] {
        const DrawnMap map(app.window());
        // stopMarkers also gives 0 when there is no map, so isShown keeps a missing map from
        // passing as an empty one.
        return map.isShown() && map.stopMarkers() == 0;
    }));

    // Cleared before the retry, which would otherwise meet the same 503.
    ASSERT_TRUE(app.backend().clearFaults()) << app.backend().error().toStdString();
    ASSERT_TRUE(s.tap("retry", "banner-button"));
    ASSERT_TRUE(s.waitUntil("the stops again", "stop markers on the map",
                            [&] { return DrawnMap(app.window()).stopMarkers() > 0; }));
    ASSERT_TRUE(s.waitUntil("the banner gone", "no banner", [&] {
        const QQuickItem* banner = s.item(QStringLiteral("banner-button"));
        return !banner || !banner->isVisible();
    }));
}

// A launch configuration that no longer allows this version: the update alert, with no way to close it.
TEST(Scenario, ALaunchConfigurationDemandingANewerVersionForcesTheUpdate)
{
    QFile shipped(QStringLiteral(LUMRA_SOURCE_DIR "/tools/sample-backend/data/lumra.json"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // Starts from the shipped configuration and changes one value, so that the minimum version is
    // the only reason for the alert.
    QJsonObject configuration = QJsonDocument::fromJson(shipped.readAll()).object();
    QJsonObject versions = configuration.value(QStringLiteral("ios")).toObject();
    versions.insert(QStringLiteral("minVersion"), QStringLiteral("99.0.0"));
    // The object taken out above is a copy, so the changed version has to be put back into the
    // configuration.
    configuration.insert(QStringLiteral("ios"), versions);
    // Declared before the app, so it is destroyed after it and the file exists for as long as the
    // backend runs.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile demanding(folder.filePath(QStringLiteral("config.json")));
    ASSERT_TRUE(demanding.open(QIODevice::WriteOnly));
    demanding.write(QJsonDocument(configuration).toJson());
    // Closing flushes the file, so the backend started next reads it whole.
    demanding.close();

    AppUnderTest app(QStringLiteral("lumra"));
    ASSERT_TRUE(app.startBackend({QStringLiteral("--config"), demanding.fileName()}))
        << app.error().toStdString();
    ASSERT_TRUE(app.startApp(app.backend().apiBase(), app.backend().identityBase()))
        << app.error().toStdString();
    Scenario s(QStringLiteral("main-forced-update"), [&app] { return app.window(); });

    ASSERT_TRUE(s.see("the update alert", "alert-box"));
    EXPECT_EQ(s.property("alert-title", "text").toString(), kit::LocalizedString::UpdateAlert::title());
    ASSERT_TRUE(s.see("its one button", "alert-button-0"));
    // Absence is checked only after the alert and its first button are seen; before that, these
    // items would be missing anyway.
    EXPECT_EQ(s.item(QStringLiteral("alert-button-1")), nullptr) << "a forced update cannot be closed";
    EXPECT_EQ(s.item(QStringLiteral("page-0")), nullptr) << "nothing of the app past the alert";
}

// Every favourites list the backend holds, one per user, as the app last sent it.
QList<QJsonArray> storedFavourites(SampleBackendProcess& backend)
{
    QList<QJsonArray> lists;
    const QDir folder(backend.dataDir() + QStringLiteral("/favourites"));
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        // Content that does not parse, such as a file caught half written, becomes an empty list,
        // so a caller that polls simply looks again.
        if (file.open(QIODevice::ReadOnly))
            lists.append(QJsonDocument::fromJson(file.readAll()).array());
    }
    return lists;
}

// Keeps the open stop as a favourite with its first two routes, through the editor.
bool keepTheStopWithTwoRoutes(Scenario& s, const QString& which)
{
    // Returns false at the first step that fails. True means that the editor closed, not that the
    // backend took the save: the dropped save below has to pass here too.
    if (!s.tap("favourite " + which, "stop-card-favourite") || !s.see("the editor", "edit-favourite-view"))
        return false;
    QList<QQuickItem*> routes;
    if (!s.waitUntil("its routes", "the stop's routes in the editor", [&] {
            // The rows, not their parts (named after their row).
            routes = s.itemsFromLeft(QRegularExpression(QStringLiteral("edit-favourite-route-.+")));
            // Rows are compared with a copy, because removeIf changes the list while the names are
            // being checked.
            const QList<QQuickItem*> all = routes;
            routes.removeIf([&](const QQuickItem* part) {
                return std::any_of(all.begin(), all.end(), [&](const QQuickItem* row) {
                    // The added hyphen tells parts from longer names: for a row ending in
                    // "route-1", an item ending in "route-1-name" is a part and goes, while
                    // "route-12" is a row of its own and stays.
                    return row != part && part->objectName().startsWith(row->objectName() + u'-');
                });
            });
            return !routes.isEmpty();
        }))
        return false;
    // A stop with a single route gets just that one chosen; the wait above has ruled out an empty
    // list.
    for (qsizetype i = 0; i < std::min<qsizetype>(2, routes.size()); ++i) {
        if (!s.tap("choose route " + QString::number(i + 1), routes.at(i)->objectName()))
            return false;
    }
    return s.waitUntil("savable", "the save button enabled",
                       [&] { return s.property("edit-favourite-save", "enabled").toBool(); }) &&
           s.tap("save " + which, "edit-favourite-save") &&
           s.waitUntil("the editor closed", "no editor", [&] {
               // An editor that is gone and one that is merely hidden both count as closed.
               const QQuickItem* editor = s.item(QStringLiteral("edit-favourite-view"));
               return !editor || !editor->isVisible();
           });
}

// The connection drops while a favourite stop is saved: the next save sends the whole list, so the
// backend ends up with both stops.
TEST(Scenario, AConnectionDroppedDuringAFavouritesSaveLosesNothing)
{
    AppUnderTest app(QStringLiteral("lumra"));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(QStringLiteral("main-favourites-save-dropped"), [&app] { return app.window(); });
    ASSERT_TRUE(signInAsNewUser(s, app.backend(), QStringLiteral("0412 345 678")));
    ASSERT_TRUE(s.waitUntil("the stops", "stop markers on the map",
                            [&] { return DrawnMap(app.window()).stopMarkers() > 0; }));

    const auto first = openAStop(s);
    ASSERT_TRUE(first);
    // Limited to one PUT, so reading the favourites is untouched, the first save loses its
    // connection and the second gets through.
    ASSERT_TRUE(app.backend().injectFault({{QStringLiteral("path"), QStringLiteral("/api/user/favourites")},
                                           {QStringLiteral("method"), QStringLiteral("PUT")},
                                           {QStringLiteral("drop"), true},
                                           {QStringLiteral("times"), 1}}))
        << app.backend().error().toStdString();
    ASSERT_TRUE(keepTheStopWithTwoRoutes(s, "the first stop"));
    ASSERT_TRUE(s.tap("close its card", "card-close-button"));

    ASSERT_TRUE(openAStop(s, first));
    ASSERT_TRUE(keepTheStopWithTwoRoutes(s, "a second stop"));
    // Polled, since the editor can close before the backend has written the list. If the dropped
    // stop were lost, the list would hold one entry and this would time out.
    ASSERT_TRUE(s.waitUntil("both on the backend", "one stored list with two stops", [&] {
        const QList<QJsonArray> lists = storedFavourites(app.backend());
        return lists.size() == 1 && lists.first().size() == 2;
    }));
}

} // namespace
} // namespace scenarios
