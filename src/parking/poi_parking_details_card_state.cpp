/*
 * Keeps the car-park card's content in step with the loaded car park and the planned stay, and
 * carries out the card's buttons. Store, stay and price changes all end in refresh(), which
 * rebuilds the whole content and signals it, so no part is updated on its own. Errors take a
 * separate path, from the store's publisher through handleError(). Routing and calling read the
 * car park from the store when pressed and do nothing if none is loaded.
 */
#include "parking/poi_parking_details_card_state.h"

#include "backend/analytics_use_case.h"
#include "cards/details_error_alert.h"
#include "kit/localized_string.h"
#include "kit/ui/apple_maps_provider.h"
#include "kit/ui/google_maps_provider.h"
#include "kit/ui/lumra_alert.h"
#include "kit/ui/lumra_banner_store.h"
#include "model/destination_result.h"
#include "parking/parking_time_store.h"
#include "platform/console.h"
#include "platform/url_opener.h"

#include <QUrl>

namespace parking {

POIParkingDetailsCardState::POIParkingDetailsCardState(
    POIParkingDetailsStore& store, parking::ParkingTimeStore& stay, kit::LumraBannerStore& alertStore,
    backend::AnalyticsUseCase& analytics, platform::UrlOpener& urlOpener, kit::SystemMapsApp& mapsApp,
    kit::LumraAlert& alerts, const platform::Clock& clock, ParkingETAInfo etaInfo, Actions actions,
    QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_stay(stay)
    , m_alertStore(alertStore)
    , m_analytics(analytics)
    , m_urlOpener(urlOpener)
    , m_mapsApp(mapsApp)
    , m_alerts(alerts)
    , m_clock(clock)
    , m_etaInfo(std::move(etaInfo))
    , m_actions(std::move(actions))
{
    connect(&m_store, &POIParkingDetailsStore::pOIParkingChanged, this, &POIParkingDetailsCardState::refresh);
    connect(&m_store, &POIParkingDetailsStore::queryChanged, this, &POIParkingDetailsCardState::refresh);
    // The card's own notices are used because they also come on a reset, where no date changes; a
    // stay that starts now is then read again from the current time.
    connect(&m_stay, &parking::ParkingTimeStore::tmpStartDateChanged, this,
            &POIParkingDetailsCardState::refresh);
    connect(&m_stay, &parking::ParkingTimeStore::tmpEndDateChanged, this,
            &POIParkingDetailsCardState::refresh);
    refresh();
    // The subject replays what it holds when the card comes on screen.
    m_store.presentErrorAlertPublisher()
        .publisher()
        .sink([this](const POIParkingDetailsStore::OptionalError& error) { handleError(error); })
        .storeIn(m_cancellables);
}

POIParkingDetailsCardState::~POIParkingDetailsCardState()
{
    // The error sink captures this, so it is cancelled while the members it uses are still alive.
    m_cancellables.cancelAll();
}

// A null marker, another car park's marker or an unchanged cost is dropped, which saves a rebuild.
// A new cost alters the panel only when the car park's own cost is absent or -1.
void POIParkingDetailsCardState::followPrice(const map::POIParkingAnnotationPtr& marker)
{
    // The price the panel falls back on is the one for the stay now, not the one at opening.
    if (!marker || marker->pointID() != m_store.pointOfInterestId() || marker->cost == m_etaInfo.cost)
        return;
    m_etaInfo.cost = marker->cost;
    refresh();
}

QString POIParkingDetailsCardState::errorText() const
{
    const auto& error = m_store.error();
    if (!error)
        return {};
    // The pointer can be null, for an error that did not come from the transport; that one, like a
    // transport error other than being offline, gets the general text.
    const platform::UrlError* transport = error->urlError();
    return transport && transport->code == platform::UrlError::NotConnectedToInternet
               ? kit::LocalizedString::Error::poi_api_timeout()
               : kit::LocalizedString::Error::poi_api_error();
}

void POIParkingDetailsCardState::refresh()
{
    if (const auto& parking = m_store.pOIParking()) {
        // currentStay() only reads; currentStayToPrice() would also write the summary, in the
        // middle of a refresh that the stay itself may have started.
        const auto [start, end] = m_stay.currentStay();
        m_content = POIParkingDetailsCardContent::make(*parking, start, end, m_clock, m_etaInfo);
    } else {
        // Cleared so that the last car park's texts do not stay up while none is loaded.
        m_content = {};
    }
    Q_EMIT contentChanged();
}

void POIParkingDetailsCardState::handleError(const POIParkingDetailsStore::OptionalError& error)
{
    if (error)
        cards::showDetailsError(*error, m_store, m_alerts, m_alertStore);
}

void POIParkingDetailsCardState::cardShown()
{
    m_analytics.trackState(QStringLiteral("lumra:map:poi_details"), backend::AnalyticsUseCase::StateData());
}

void POIParkingDetailsCardState::back()
{
    if (m_actions.close)
        m_actions.close();
}

void POIParkingDetailsCardState::retry()
{
    // Hidden before the fetch, so that a banner raised by the new attempt is not taken down by
    // this call.
    m_alertStore.setIsShowBanner(false);
    m_store.fetchDetails();
}

void POIParkingDetailsCardState::openParkingTimePicker()
{
    if (m_actions.openParkingTimePicker)
        m_actions.openParkingTimePicker();
}

// Without a known user position the car park is handed to the planTo action, if set. With one,
// driving directions open in Google Maps if its scheme can be opened, else in Apple Maps.
void POIParkingDetailsCardState::route()
{
    const auto& parking = m_store.pOIParking();
    if (!parking)
        return;
    const auto user = m_store.usersLocationDataSource().usersLocation().value();
    if (!user) {
        if (m_actions.planTo)
            m_actions.planTo(std::make_shared<model::DestinationResult>(
                parking->id, model::Geometry::point(parking->lat, parking->lng), parking->name,
                parking->address, std::nullopt));
        return;
    }
    const model::Coordinate from{user->latitude, user->longitude, -1, -1};
    const model::Coordinate to{parking->lat, parking->lng, -1, -1};
    if (m_urlOpener.canOpenUrl(QUrl(QString::fromLatin1(kit::GoogleMapsProvider::scheme)))) {
        kit::GoogleMapsProvider::openGoogleMapsJourneyRoute(
            m_urlOpener, from, to, kit::GoogleMapsProvider::DirectionsMode::driving, [](bool) {});
        return;
    }
    kit::AppleMapsProvider::openAppleMapsJourneyRoute(
        m_mapsApp, {kit::LocalizedString::ParkingDetail::current_location(), from}, {parking->name, to},
        kit::AppleMapsProvider::DirectionsMode::driving);
}

std::optional<QUrl> POIParkingDetailsCardState::telephoneUrl(const QString& number)
{
    QString dialled;
    bool hasDigit = false;
    for (const QChar c : number) {
        // isDigit() also accepts digits of other scripts, hence the limit to ASCII. Spaces,
        // brackets and hyphens fall out: "(01) 23-45" becomes "012345".
        if (c.isDigit() && c.unicode() < 128) {
            dialled.append(c);
            hasDigit = true;
        } else if (c == QLatin1Char('+') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            dialled.append(c);
        }
    }
    // Signs alone, such as "+", do not make a number to dial.
    if (!hasDigit)
        return std::nullopt;
    QUrl url(QStringLiteral("tel://") + dialled, QUrl::StrictMode);
    // A "+" cannot stand where "tel://" puts the number (a host name); the dialler's own form "tel:"
    // carries it.
    if (!url.isValid())
        url = QUrl(QStringLiteral("tel:") + dialled, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

void POIParkingDetailsCardState::call()
{
    const auto& parking = m_store.pOIParking();
    if (!parking || !parking->phoneNumber)
        return;
    const QString& number = *parking->phoneNumber;
    platform::Console::print(QStringLiteral("PhoneNumber ") + platform::Console::escaped(number));
    const auto url = telephoneUrl(number);
    if (!url)
        return;
    // A device that cannot open the number's URL stops here, without a message.
    if (!m_urlOpener.canOpenUrl(*url))
        return;
    m_urlOpener.openUrl(*url);
}

} // namespace parking
