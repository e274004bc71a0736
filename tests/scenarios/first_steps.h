#pragma once

#include <QPointF>
#include <QString>

#include <optional>

namespace scenarios {

class SampleBackendProcess;
class Scenario;

// A new user of the main edition up to the map: the walkthrough page by page, as a finger turns them,
// then the choice of continuing as a guest. False once a step fails.
bool continueAsNewGuest(Scenario& scenario);

// A new user of the main edition signing in with a mobile number: the walkthrough, the number, the
// code the backend sent (read from its console), and the new account's name, email and consent, up to
// the map.
bool signInAsNewUser(Scenario& scenario, SampleBackendProcess& backend, const QString& mobile);

// Taps a stop marker of the open map that lies clear of the others, in the half of the map away from
// `awayFrom` when given (where a stop was tapped before), and waits for its card. The point tapped; none
// once a step fails.
std::optional<QPointF> openAStop(Scenario& scenario, const std::optional<QPointF>& awayFrom = {});

} // namespace scenarios
