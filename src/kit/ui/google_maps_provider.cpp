/*
 * Builds a directions address from two coordinates and a travel mode, then passes it to the opener
 * it is given. The opener is asked first whether it can open the bare scheme, so a missing app
 * ends in a false completion and not in an attempt to open.
 */
#include "kit/ui/google_maps_provider.h"

#include "kit/ui/standard_double_text.h"
#include "platform/url_opener.h"

#include <QUrl>

namespace kit {

namespace {

QString modeName(GoogleMapsProvider::DirectionsMode mode)
{
    switch (mode) {
    case GoogleMapsProvider::DirectionsMode::walking:
        return QStringLiteral("walking");
    case GoogleMapsProvider::DirectionsMode::bicycling:
        return QStringLiteral("bicycling");
    case GoogleMapsProvider::DirectionsMode::driving:
        break;
    }
    // Driving leaves the switch by its break, so a value outside the enum gets "driving" too and
    // the address never lacks a mode.
    return QStringLiteral("driving");
}

} // namespace

QString GoogleMapsProvider::journeyRouteAddress(const model::Coordinate& from, const model::Coordinate& to,
                                                DirectionsMode directionsMode)
{
    return QLatin1String(scheme) + QLatin1String("?saddr=") + standardDoubleText(from.latitude) +
           QLatin1Char(',') + standardDoubleText(from.longitude) + QLatin1String("&daddr=") +
           standardDoubleText(to.latitude) + QLatin1Char(',') + standardDoubleText(to.longitude) +
           QLatin1String("&directionsmode=") + modeName(directionsMode);
}

void GoogleMapsProvider::openGoogleMapsJourneyRoute(platform::UrlOpener& opener,
                                                    const model::Coordinate& from,
                                                    const model::Coordinate& to,
                                                    DirectionsMode directionsMode,
                                                    std::function<void(bool)> completionHandler)
{
    // Strict parsing makes a malformed address invalid instead of repairing it, and the check
    // below then refuses it.
    const QUrl url(journeyRouteAddress(from, to, directionsMode), QUrl::StrictMode);
    if (!opener.canOpenUrl(QUrl(QLatin1String(scheme))) || !url.isValid()) {
        // Calling an empty std::function throws, and the handler is empty by default.
        if (completionHandler)
            completionHandler(false);
        return;
    }
    opener.openUrl(url, std::move(completionHandler));
}

} // namespace kit
