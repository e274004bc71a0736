#pragma once

#include <QList>
#include <QStringList>
#include <QPointF>
#include <QString>

#include <optional>

class QQuickItem;
class QQuickWindow;

namespace scenarios {

class SampleBackendProcess;
class Scenario;

// A new user of the main edition up to the map: the walkthrough page by page, as a finger turns them,
// then the choice of continuing as a guest. False once a step fails.
bool continueAsNewGuest(Scenario& scenario);

// The codes the backend "sent", in order, read from its console ("[identity] code for <number>: <code>").
QStringList sentCodes(SampleBackendProcess& backend);
// Waits for the backend's log of a sent code; the latest code in `code`. False once the step fails.
bool waitForSentCode(Scenario& scenario, SampleBackendProcess& backend, QString& code);

// A new user of the main edition signing in with a mobile number: the walkthrough, the number, the
// code the backend sent (read from its console), and the new account's name, email and consent, up to
// the map.
bool signInAsNewUser(Scenario& scenario, SampleBackendProcess& backend, const QString& mobile);
// The same in an edition that opens on its onboarding screen instead of the walkthrough.
bool signInAsNewUserFromOnboarding(Scenario& scenario, SampleBackendProcess& backend, const QString& mobile);
// The same from the sign-in screen, however it was asked for: the number, the code and the new account.
bool signUpWithMobile(Scenario& scenario, SampleBackendProcess& backend, const QString& mobile);

// Past the walkthrough (where the edition has one) and the choice of signing in, as a guest, up to the map:
// with the keyboard alone, or with the accessibility bus alone. Only on the real window.
bool continueAsGuestByKeys(Scenario& scenario, bool walkthrough = true);
bool continueAsGuestByBus(Scenario& scenario, bool walkthrough = true);

// Taps a stop marker of the open map that lies clear of the others, in the half of the map away from
// `awayFrom` when given (where a stop was tapped before), and waits for its card. The point tapped; none
// once a step fails.
std::optional<QPointF> openAStop(Scenario& scenario, const std::optional<QPointF>& awayFrom = {});

// Whether a journey row hands its journey to a maps app rather than showing it.
bool handsOffToMaps(const QQuickItem& row);

// The open stop's favourite editor: opened from the card's star, with the stop's routes listed.
bool openTheFavouriteEditor(Scenario& scenario, const QString& which);
// The route rows of the open favourite editor that a finger can take, from the left.
QList<QQuickItem*> editorRoutes(const Scenario& scenario);
// Chooses the editor's first `count` routes (as many as it has, when fewer) and saves; false once a step
// fails.
bool chooseRoutesAndSave(Scenario& scenario, const QString& which, int count);
// Whether the keyboard's focus is on a control that shows inside the item of that name.
bool focusWithin(const QQuickWindow* window, const QString& objectName);

} // namespace scenarios
