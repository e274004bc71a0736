#pragma once

namespace scenarios {

class Scenario;

// A new user of the main edition up to the map: the walkthrough page by page, as a finger turns them,
// then the choice of continuing as a guest. False once a step fails.
bool continueAsNewGuest(Scenario& scenario);

} // namespace scenarios
