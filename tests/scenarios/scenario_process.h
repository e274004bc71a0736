#pragma once

#include <QTemporaryDir>

#include <memory>

namespace scenarios {

// Sets this process up as a scenario's, before its application object: UTC and the C locale, offscreen
// with the software scene graph (or, under LUMRA_SCENARIO_REAL_WINDOW, on the xcb platform with Qt's
// default scene graph, open to screen readers), and a home of its own, so that the app starts as a new
// user of a new machine. The home is LUMRA_SCENARIO_HOME when set (a restarted app keeps its parent's);
// else one is made under the temporary folder and kept in ownHome, which must outlive the app. False
// when no home could be made.
bool prepareScenarioProcess(std::unique_ptr<QTemporaryDir>& ownHome);

} // namespace scenarios
