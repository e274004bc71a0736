#pragma once

#include <QString>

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

} // namespace scenarios
