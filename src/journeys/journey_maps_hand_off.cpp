/*
 * Chooses a maps app and a travel mode for a journey, opens the app and records what was sent. The
 * mode comes from the leg chain and is then translated into the modes of the chosen provider. The
 * count and the last address are updated together and announced by one signal.
 */
#include "journeys/journey_maps_hand_off.h"

#include "kit/ui/apple_maps_provider.h"
#include "kit/ui/google_maps_provider.h"
#include "kit/ui/system_maps_app.h"
#include "platform/console.h"
#include "platform/url_opener.h"

#include <QUrl>

namespace journeys {

namespace {

model::Coordinate coordinate(const model::LocationSearchResult& place)
{
    // The ends of a journey are built points: no speed, no accuracy.
    model::Coordinate c;
    c.latitude = place.geometry().latitude;
    c.longitude = place.geometry().longitude;
    c.speed = -1;
    c.horizontalAccuracy = -1;
    return c;
}

} // namespace

JourneyMapsHandOff::JourneyMapsHandOff(platform::UrlOpener& urlOpener, kit::SystemMapsApp& mapsApp,
                                       QObject* parent)
    : QObject(parent)
    , m_urlOpener(urlOpener)
    , m_mapsApp(mapsApp)
{
}

JourneyMapsHandOff::TravelMode JourneyMapsHandOff::travelMode(const model::JourneyDetailItem& item)
{
    if (item.journeyTripChain.isEmpty())
        return TravelMode::driving;
    // The first leg decides for the whole journey: a drive followed by a walk is handed over as
    // driving.
    switch (item.journeyTripChain.first().leg.type) {
    case model::JourneyLegType::drive:
        return TravelMode::driving;
    case model::JourneyLegType::cycle:
        return TravelMode::cycling;
    default:
        return TravelMode::walking;
    }
}

void JourneyMapsHandOff::handOff(const model::JourneyDetailItem& item)
{
    // Both ends are dereferenced below for their coordinates and names.
    if (!item.fromDestination || !item.toDestination)
        return;
    const model::Coordinate from = coordinate(*item.fromDestination);
    const model::Coordinate to = coordinate(*item.toDestination);
    const TravelMode mode = travelMode(item);

    QString address;
    // Asks only whether the scheme can be opened; the address with the journey is built
    // afterwards.
    if (m_urlOpener.canOpenUrl(QUrl(QLatin1String(kit::GoogleMapsProvider::scheme)))) {
        const auto googleMode = mode == TravelMode::driving ? kit::GoogleMapsProvider::DirectionsMode::driving
                                : mode == TravelMode::cycling
                                    ? kit::GoogleMapsProvider::DirectionsMode::bicycling
                                    : kit::GoogleMapsProvider::DirectionsMode::walking;
        address = kit::GoogleMapsProvider::journeyRouteAddress(from, to, googleMode);
        // The result is not looked at, so the count below tells how many journeys were sent, not
        // how many an app accepted.
        kit::GoogleMapsProvider::openGoogleMapsJourneyRoute(m_urlOpener, from, to, googleMode, [](bool) {});
    } else {
        const auto appleMode = mode == TravelMode::driving ? kit::AppleMapsProvider::DirectionsMode::driving
                               : mode == TravelMode::cycling
                                   ? kit::AppleMapsProvider::DirectionsMode::bicycling
                                   : kit::AppleMapsProvider::DirectionsMode::walking;
        // This only builds the text to record; the call after it opens the app. Only driving is
        // told apart here, so a cycling journey is recorded with the walking mode, while the
        // provider below still receives bicycling.
        address = kit::SystemMapsApp::address(
                      {kit::MapItem{item.fromDestination->name(), from.latitude, from.longitude},
                       kit::MapItem{item.toDestination->name(), to.latitude, to.longitude}},
                      appleMode == kit::AppleMapsProvider::DirectionsMode::driving
                          ? kit::SystemMapsApp::DirectionsMode::driving
                          : kit::SystemMapsApp::DirectionsMode::walking)
                      .toString();
        kit::AppleMapsProvider::openAppleMapsJourneyRoute(m_mapsApp, {item.fromDestination->name(), from},
                                                          {item.toDestination->name(), to}, appleMode);
    }
    // Count and address are both written before the signal, because both properties notify through
    // it and a listener may read them at once.
    ++m_count;
    m_lastAddress = address;
    platform::Console::writeLine(QStringLiteral("Journey handed to a maps app: ") +
                                 platform::Console::escaped(address));
    Q_EMIT handedOff();
}

} // namespace journeys
