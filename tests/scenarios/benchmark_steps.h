#pragma once

#include "scenario_process.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace mapkit {
class MapItem;
}

namespace scenarios {

class AppUnderTest;
class Scenario;

// What the benchmarks that drive the assembled app through the scenarios' steps share.

// Runs `run` in a process set up as a scenario's, in a home of its own (the app starts as a new user's),
// under an application object of type Application named as the app's main names it. First comes
// `beforeTheApplication`: the program's own options, what the app's main does before any thread; its
// false ends the program with 2, as a process that cannot be set up does.
template <typename Application = QGuiApplication>
int runInScenarioProcess(int& argc, char** argv, const std::function<bool()>& beforeTheApplication,
                         const std::function<int()>& run)
{
    std::unique_ptr<QTemporaryDir> ownHome;
    if (!prepareScenarioProcess(ownHome))
        return 2;
    if (beforeTheApplication && !beforeTheApplication())
        return 2;
    Application application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Lumra"));
    QGuiApplication::setApplicationName(QStringLiteral("Lumra"));
    return run();
}

// Where the app's positions come from.
enum class Positions {
    // None ever: the map shows the city's centre.
    none,
    // The NMEA log of a phone standing in the city.
    standingPhone,
};

// Starts the sample backend with `backendOptions`, then the app against it. False, with
// "<program>: the app did not start: <why>" on stderr, when either cannot start.
bool startForBenchmark(AppUnderTest& app, const char* program, const QStringList& backendOptions,
                       Positions positions);

// Says on stderr what did not happen, after the program's name, and where the steps' screenshots are.
void reportFailedSteps(const char* program, const char* what, const Scenario& scenario);

// The filter chips swiped along to the last ones, parking chosen and its legend read: the map then asks
// for the parking of its view. False once a step fails.
bool showParking(Scenario& scenario);

// The car parks and kerbside stretches in the map's parking sources; none without a map.
qsizetype parkingFeatures(mapkit::MapItem* map);

} // namespace scenarios
