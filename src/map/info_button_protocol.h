#pragma once

#include <QString>

namespace map {

// What the legend button of the map controls calls: presents the legend of one map filter.
class InfoButtonProtocol {
public:
    virtual ~InfoButtonProtocol();
    virtual void presentModal() = 0;

protected:
    // Sends the legend (a component of Lumra.Map, made without properties) as a modal over the current
    // screen with a cross-dissolve; the legend closes itself.
    static void presentLegend(const QString& componentName);
};

} // namespace map
