/*
 * Drives the app through the opening steps that several scenarios share, from the walkthrough to
 * the map, a stop's card and the favourite editor. Steps are chained with &&, so the first one
 * that fails ends the chain and the caller gets false or no value. The sign-in helpers nest: each
 * does its own first screen and hands over to the next, so a scenario can enter at whichever
 * screen its edition opens on. Nothing is kept between calls; the sent code is read afresh from
 * the backend's console.
 */
#include "first_steps.h"
#include "drawn_map.h"

#include "sample_backend_process.h"
#include "scenario.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace scenarios {

namespace {

// Sees each page before swiping on, so a swipe that did not turn the page fails here and not at a
// later step. The closing button is tapped from the third page.
bool walkthrough(Scenario& s)
{
    return s.see("walkthrough", "page-0") && s.hear("a screen reader on the walkthrough") &&
           s.swipe("swipe to the second page", "page-view-pager", -200) && s.see("second page", "page-1") &&
           s.swipe("swipe to the third page", "page-view-pager", -200) && s.see("third page", "page-2") &&
           s.tap("done", "page-view-button");
}

} // namespace

bool continueAsNewGuest(Scenario& s)
{
    return walkthrough(s) && s.see("the choice of signing in", "continue-as-guest-button") &&
           s.hear("a screen reader on the choice of signing in") &&
           s.tap("continue as guest", "continue-as-guest-button");
}

QStringList sentCodes(SampleBackendProcess& backend)
{
    // The number is matched as anything up to the colon, so one written with spaces still matches;
    // only the digits after it are captured.
    static const QRegularExpression sent(QStringLiteral("\\[identity\\] code for [^:]+: (\\d+)"));
    QStringList codes;
    for (auto match = sent.globalMatch(backend.console()); match.hasNext();)
        codes.append(match.next().captured(1));
    return codes;
}

bool waitForSentCode(Scenario& s, SampleBackendProcess& backend, QString& code)
{
    // Reads the whole console again at each check and takes the last code, so with two logged the
    // second is used. Any logged code ends the wait.
    return s.waitUntil("the code sent", "the backend's log of the code it sent", [&] {
        const QStringList codes = sentCodes(backend);
        code = codes.isEmpty() ? QString() : codes.last();
        return !codes.isEmpty();
    });
}

bool signInAsNewUser(Scenario& s, SampleBackendProcess& backend, const QString& mobile)
{
    return walkthrough(s) && signInAsNewUserFromOnboarding(s, backend, mobile);
}

bool signInAsNewUserFromOnboarding(Scenario& s, SampleBackendProcess& backend, const QString& mobile)
{
    return s.tap("sign in with a mobile number", "sign-in-with-mobile-button") &&
           signUpWithMobile(s, backend, mobile);
}

bool signUpWithMobile(Scenario& s, SampleBackendProcess& backend, const QString& mobile)
{
    if (!s.type("the mobile number", "phone-number-field-input", mobile) ||
        !s.tap("continue", "continue-button"))
        return false;
    // The wait stands between asking for the code and typing it: the code entry below needs the
    // value that the backend logged.
    QString code;
    if (!waitForSentCode(s, backend, code))
        return false;
    return s.see("the code entry", "verification-code-field-input") &&
           s.hear("a screen reader on the code entry") &&
           s.type("the code", "verification-code-field-input", code) &&
           s.tap("verify", "verify-code-button") && s.see("the sign-up", "full-name-field-input") &&
           s.hear("a screen reader on the sign-up") &&
           s.type("the new account's name", "full-name-field-input", QStringLiteral("Ada Tester")) &&
           s.type("its email", "email-field-input", QStringLiteral("ada@example.com")) &&
           s.tap("agree to the news by email", "marketing-consent-checkbox") &&
           s.tap("create the account", "create-account-button");
}

std::optional<QPointF> openAStop(Scenario& s, const std::optional<QPointF>& awayFrom)
{
    // The part of the window in which markers are looked for: x from 40 to 350, y from 150 to 550,
    // with its middle at y 350.
    const QRectF openMap(40, 150, 310, 400);
    std::optional<QPointF> tapped;
    const bool opened = s.tapAt("tap a stop", "a stop marker clear of the others in the open map",
                                [&]() -> std::optional<QPointF> {
                                    // The map is read anew whenever a point is asked for, so the
                                    // marker comes from what is drawn then. With an earlier tap at
                                    // y 200 the area shrinks to y 370 to 550; with one at y 400,
                                    // to 150 to 330. The 40 left out around the middle keeps the
                                    // two halves apart.
                                    const DrawnMap map(s.window());
                                    QRectF area = openMap;
                                    if (awayFrom && awayFrom->y() < openMap.center().y())
                                        area.setTop(openMap.center().y() + 20);
                                    else if (awayFrom)
                                        area.setBottom(openMap.center().y() - 20);
                                    tapped = map.stopMarkerWithin(area, 40);
                                    return tapped;
                                }) &&
                        s.see("the stop's card", "stop-card");
    // A point may have been found although the tap or the card failed, so it is returned only when
    // both succeeded.
    return opened ? tapped : std::nullopt;
}

bool handsOffToMaps(const QQuickItem& row)
{
    const auto* mark = row.findChild<QQuickItem*>(QStringLiteral("journey-open-in-maps"));
    // Finding the mark is not enough: a row may hold it hidden.
    return mark && mark->isVisible();
}

bool openTheFavouriteEditor(Scenario& s, const QString& which)
{
    // Waits for the routes as well as the editor, because chooseRoutesAndSave reads the rows at
    // once, without waiting.
    return s.tap("favourite " + which, "stop-card-favourite") && s.see("the editor", "edit-favourite-view") &&
           s.waitUntil("its routes", "the stop's routes in the editor",
                       [&] { return !editorRoutes(s).isEmpty(); });
}

QList<QQuickItem*> editorRoutes(const Scenario& s)
{
    QList<QQuickItem*> routes = s.tappable(QRegularExpression(QStringLiteral("edit-favourite-route-.+")));
    // The rows, not their parts (named after their row).
    const QList<QQuickItem*> all = routes;
    // Compares against the copy, since the list itself changes while it is filtered. The added
    // hyphen matters: "edit-favourite-route-1-name" goes as a part of "edit-favourite-route-1",
    // while "edit-favourite-route-10" stays as a row of its own.
    routes.removeIf([&](const QQuickItem* part) {
        return std::any_of(all.begin(), all.end(), [&](const QQuickItem* row) {
            return row != part && part->objectName().startsWith(row->objectName() + u'-');
        });
    });
    return routes;
}

bool chooseRoutesAndSave(Scenario& s, const QString& which, int count)
{
    // By name: choosing a route remakes the rows.
    QStringList routes;
    for (const QQuickItem* row : editorRoutes(s))
        routes.append(Scenario::nameOf(*row));
    // With a count of 3 and two routes, both are tapped and the loop ends without failing.
    for (qsizetype i = 0; i < std::min<qsizetype>(count, routes.size()); ++i) {
        if (!s.tap("choose route " + QString::number(i + 1), routes.at(i)))
            return false;
    }
    return s.waitUntil("savable", "the save button enabled",
                       [&] { return s.property("edit-favourite-save", "enabled").toBool(); }) &&
           s.tap("save " + which, "edit-favourite-save") &&
           s.waitUntil("the editor closed", "no editor", [&] {
               // An editor that is gone and one that is only hidden both count as closed.
               const QQuickItem* editor = s.item(QStringLiteral("edit-favourite-view"));
               return !editor || !editor->isVisible();
           });
}

bool continueAsGuestByKeys(Scenario& s, bool walkthrough)
{
    // Here the name walkthrough is the parameter, which hides the function above. When it is false
    // the bracket is true at once and the steps begin at the choice.
    return (!walkthrough || (s.see("the walkthrough", "page-0") &&
                             s.keyTo("to skip", QStringLiteral("Tab"), QStringLiteral("Skip")) &&
                             s.key("skip", QStringLiteral("Return")))) &&
           s.see("the choice of signing in", "continue-as-guest-button") &&
           s.keyTo("to continue as guest", QStringLiteral("Tab"), QStringLiteral("Continue as guest")) &&
           s.key("continue as guest", QStringLiteral("Return")) && s.see("the map", "dashboard-search-bar");
}

bool continueAsGuestByBus(Scenario& s, bool walkthrough)
{
    const QString button = QStringLiteral("push button");
    // Waits by what is heard, not by items seen in the window, so the arrival at the map is also
    // told by its spoken text.
    return (!walkthrough ||
            (s.hear("the walkthrough heard", QStringLiteral("1 of 3")) &&
             s.busPress("skip the walkthrough", BusNode::named(button, QStringLiteral("Skip"))))) &&
           s.hear("the choice heard", QStringLiteral("Continue as guest")) &&
           s.busPress("continue as guest", BusNode::named(button, QStringLiteral("Continue as guest"))) &&
           s.hear("the map heard", QStringLiteral("Where to?"));
}

bool focusWithin(const QQuickWindow* window, const QString& objectName)
{
    QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
    // Focus resting on an item that Tab does not stop at, or on a hidden one, does not count; nor
    // does a missing window.
    if (!focused || !focused->activeFocusOnTab() || !focused->isVisible())
        return false;
    // The climb starts at the focused item itself, so a control bearing the name counts as within
    // it.
    for (const QQuickItem* item = focused; item; item = item->parentItem())
        if (item->objectName() == objectName)
            return true;
    return false;
}

} // namespace scenarios
