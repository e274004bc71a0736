#pragma once

#include <QMap>
#include <QString>

namespace kit {

// Where the kit's screens report that they were shown ("lumra:webview:home"). The app's (in src/app)
// hands the state to its marketing-analytics service.
class ScreenStateReporter {
public:
    using StateData = QMap<QString, QString>;

    virtual ~ScreenStateReporter() = default;

    virtual void trackState(const QString& stateName, const StateData& data) = 0;
};

} // namespace kit
