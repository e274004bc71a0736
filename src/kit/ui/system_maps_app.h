#pragma once

#include "kit/ui/map_item.h"

#include <QList>
#include <QUrl>

namespace kit {

// The system maps app: opens with places and the directions mode under which it routes between them.
class SystemMapsApp {
public:
    enum class DirectionsMode { driving, walking };

    virtual ~SystemMapsApp() = default;

    virtual void openMaps(const QList<MapItem>& items, DirectionsMode launchMode) = 0;

    // The installed app, else one that hands a "maps:" address to the URL opener.
    static SystemMapsApp& shared();
    // Installs a replacement (not owned; nullptr goes back to the default).
    static void setShared(SystemMapsApp* app);

    // "maps:?saddr=<lat>,<lon>&daddr=<lat>,<lon>&dirflg=<d|w>" for the first and last place. The labels
    // do not travel in the address; the maps app names the places itself.
    static QUrl address(const QList<MapItem>& items, DirectionsMode launchMode);
};

} // namespace kit
