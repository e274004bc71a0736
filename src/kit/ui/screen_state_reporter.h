#pragma once

#include <QMap>
#include <QString>

namespace kit {

// Where the kit's screens report that they were shown ("lumra:webview:home"). The app installs one
// that hands the state to its marketing-analytics service; until then reports go nowhere.
class ScreenStateReporter {
public:
    using StateData = QMap<QString, QString>;

    virtual ~ScreenStateReporter() = default;

    virtual void trackState(const QString& stateName, const StateData& data) = 0;

    // The installed reporter, else one that drops every report.
    static ScreenStateReporter& shared();
    // Installs a reporter (not owned; nullptr goes back to the default).
    static void setShared(ScreenStateReporter* reporter);
};

} // namespace kit
