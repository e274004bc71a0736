#pragma once

#include "kit/ui/map_item.h"

#include <QList>
#include <QUrl>

#include <memory>

namespace platform {
class UrlOpener;
}

namespace kit {

// The system maps app: opens with places and the directions mode under which it routes between them.
class SystemMapsApp {
public:
    enum class DirectionsMode { driving, walking };

    virtual ~SystemMapsApp() = default;

    virtual void openMaps(const QList<MapItem>& items, DirectionsMode launchMode) = 0;

    // The app's own: hands a "maps:" address to the opener, which must outlive it.
    static std::unique_ptr<SystemMapsApp> viaUrlOpener(platform::UrlOpener& opener);

    // "maps:?saddr=<lat>,<lon>&daddr=<lat>,<lon>&dirflg=<d|w>" for the first and last place. The labels
    // do not travel in the address; the maps app names the places itself.
    static QUrl address(const QList<MapItem>& items, DirectionsMode launchMode);
};

} // namespace kit
