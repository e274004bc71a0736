#include "app_under_test.h"
#include "first_steps.h"
#include "scenario.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace scenarios {
namespace {

const QString returningMobile = QStringLiteral("0412 345 677");

// The kinds in the backend's list, sorted: "home", "work", ... and "public-transport" for a stop.
QStringList kindsKept(const SampleBackendProcess& backend)
{
    QStringList kinds;
    for (const QJsonValue& favourite : backend.storedFavourites().value(0))
        kinds.append(favourite.toObject().value(QStringLiteral("type")).toString());
    kinds.sort();
    return kinds;
}

bool notShowing(const Scenario& s, const QString& objectName)
{
    const QQuickItem* item = s.item(objectName);
    return !item || !item->isVisible();
}

// A signed-in user keeps a place and a stop, logs out from the settings and signs in again there with the
// same number: the settings follow both while they are open, nothing on the way raises a QML error, and
// the favourites come back from the backend onto the dashboard.
TEST(Scenario, LoggedOutAndBackInTheFavouritesReturnFromTheBackend)
{
    AppUnderTest app(QStringLiteral("qorin"));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(QStringLiteral("qorin-sign-out"), [&app] { return app.window(); });
    ASSERT_TRUE(signInAsNewUserFromOnboarding(s, app.backend(), returningMobile));
    // This edition opens on cycling; the stops are public transport's.
    ASSERT_TRUE(s.tap("public transport", "filter-chip-public_transport"));

    // A stop while the map shows the town; then a place found by name, which the map moves to.
    ASSERT_TRUE(openAStop(s));
    ASSERT_TRUE(openTheFavouriteEditor(s, "the stop"));
    ASSERT_TRUE(chooseRoutesAndSave(s, "the stop", 1));
    ASSERT_TRUE(s.tap("close the stop's card", "card-close-button"));
    ASSERT_TRUE(s.tap("open the search", "dashboard-search-bar"));
    ASSERT_TRUE(s.type("type a name", "search-bar-text-field-input", "Town Hall"));
    ASSERT_TRUE(s.tap("choose it", "search-result-row-0"));
    ASSERT_TRUE(s.tap("keep it", "search-result-card-star"));
    ASSERT_TRUE(s.tap("as home", "favourite-kind-0"));
    ASSERT_TRUE(s.waitUntil("savable", "the save button enabled",
                            [&] { return s.property("edit-favourite-save", "enabled").toBool(); }));
    ASSERT_TRUE(s.tap("save home", "edit-favourite-save"));
    ASSERT_TRUE(s.tap("close the place's card", "search-result-card-close"));
    ASSERT_TRUE(s.waitUntil("both kept", "the backend holding home and a stop", [&] {
        return kindsKept(app.backend()) ==
               QStringList{QStringLiteral("home"), QStringLiteral("public-transport")};
    })) << kindsKept(app.backend()).join(", ").toStdString();
    ASSERT_TRUE(s.see("home on the dashboard", "dashboard-favourite-place-0"));

    // Log out from the settings, through the action sheet.
    ASSERT_TRUE(s.tap("the settings", "map-settings-button"));
    ASSERT_TRUE(s.tap("log out", "settings-log-out-button"));
    ASSERT_TRUE(s.see("the action sheet", "action-sheet"));
    ASSERT_TRUE(s.hear("a screen reader on the action sheet"));
    ASSERT_TRUE(s.tap("confirm", "alert-button-0"));
    ASSERT_TRUE(s.waitUntil("the sheet gone", "no alert",
                            [&] { return notShowing(s, QStringLiteral("alert-layer")); }));
    // The open page offers the sign-in at once.
    ASSERT_TRUE(s.see("the sign-in offered", "settings-sign-in-button"));
    EXPECT_TRUE(notShowing(s, QStringLiteral("settings-log-out-button")));
    ASSERT_TRUE(s.hear("a screen reader on the settings signed out"));
    // Logging out forgets the favourites here only: the backend keeps them for the next sign-in.
    EXPECT_EQ(kindsKept(app.backend()),
              (QStringList{QStringLiteral("home"), QStringLiteral("public-transport")}));

    // The same number again, from the open settings: an account that has a name and an email.
    ASSERT_TRUE(s.tap("sign in again", "settings-sign-in-button"));
    ASSERT_TRUE(s.type("the mobile number", "phone-number-field-input", returningMobile));
    ASSERT_TRUE(s.tap("continue", "continue-button"));
    QString code;
    ASSERT_TRUE(s.waitUntil("the second code sent", "the backend's log of a second code", [&] {
        const QStringList codes = sentCodes(app.backend());
        code = codes.value(1);
        return codes.size() == 2;
    }));
    ASSERT_TRUE(s.type("the code", "verification-code-field-input", code));
    ASSERT_TRUE(s.tap("verify", "verify-code-button"));
    ASSERT_TRUE(s.see("the account on the open settings", "settings-log-out-button"));
    EXPECT_TRUE(notShowing(s, QStringLiteral("settings-sign-in-button")));
    EXPECT_TRUE(notShowing(s, QStringLiteral("full-name-field-input")))
        << "a known account is not asked to sign up";

    ASSERT_TRUE(s.tap("close the settings", "settings-back-button"));
    ASSERT_TRUE(s.see("home back on the dashboard", "dashboard-favourite-place-0"));
    ASSERT_TRUE(s.drag("raise the card", "dashboard-card-header", QPointF(0, -400)));
    ASSERT_TRUE(s.see("the stop back on the dashboard", "dashboard-favourite-stop-0"));
    ASSERT_TRUE(s.hear("a screen reader on the dashboard signed in again"));
    EXPECT_EQ(kindsKept(app.backend()),
              (QStringList{QStringLiteral("home"), QStringLiteral("public-transport")}));
}

} // namespace
} // namespace scenarios
