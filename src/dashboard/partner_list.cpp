/*
 * Gathers the contents of the home card's list from the host's services and passes taps back to
 * them. A new map filter, the arrival of the launch configuration and a change of favourites all
 * end in the one changed signal, after which views read the properties again. Places and offers
 * are worked out at each read. The stop rows are objects that views point to, so they are kept
 * between reads and rebuilt only at construction and when the favourites change.
 */
#include "dashboard/partner_list.h"

#include "backend/analytics_use_case.h"
#include "backend/features_configuration.h"
#include "dashboard/home_card_slot.h"
#include "dashboard/offer_discount_store.h"
#include "favourites/dashboard_favourite_route_view_state.h"
#include "favourites/favourite_manager.h"
#include "kit/localized_string.h"
#include "map/home_card_map.h"
#include "map/offer_discount_source.h"
#include "model/favourite_type.h"
#include "parking/off_street_parking_list.h"
#include "platform/url_opener.h"

#include <QJSEngine>
#include <QUrl>

#include <algorithm>

namespace dashboard {

PartnerList::PartnerList(HomeCardSlot& host, QObject* parent)
    : QObject(parent)
    , m_host(host)
{
    const auto& services = host.services();
    m_offStreetList = std::make_unique<parking::OffStreetParkingList>(
        services.map.area(), services.parkingArea, services.viewState, services.location);
    // States that the unique_ptr owns the list, so the QML engine's garbage collector leaves it
    // alone.
    QJSEngine::setObjectOwnership(m_offStreetList.get(), QJSEngine::CppOwnership);

    // Turns null once this object is destroyed, so the sinks test it before they touch a member.
    const QPointer<PartnerList> weak(this);
    services.map.activeFilterPublisher()
        .sink([weak](map::FilterPOIType filter) {
            // A repeated filter is dropped. The first value is dropped too if it is
            // public_transport, which m_filter already holds, so the getters' answers would not
            // change.
            if (!weak || weak->m_filter == filter)
                return;
            weak->m_filter = filter;
            Q_EMIT weak->changed();
        })
        .storeIn(m_cancellables);
    if (services.configurationCompleted) {
        services.configurationCompleted
            ->sink([weak](bool) {
                // The value itself is not needed: the getters ask the configuration afresh once
                // views read them again.
                if (weak)
                    Q_EMIT weak->changed();
            })
            .storeIn(m_cancellables);
    }
    connect(&services.favourites, &favourites::FavouriteManager::favouritesChanged, this, [this] {
        // Comes before the signal, because a view may read favouriteStopRows as soon as changed is
        // emitted and must find the new rows.
        rebuildStopRows();
        Q_EMIT changed();
    });
    // Makes the rows for the favourites that are there already, without waiting for a change.
    rebuildStopRows();
}

PartnerList::~PartnerList()
{
    m_cancellables.cancelAll();
}

bool PartnerList::favouritesOffered() const
{
    return !m_host.services().isMainEdition && m_host.services().features.isFavouritesEnabled();
}

bool PartnerList::offersOffered() const
{
    return m_host.services().features.isOffersAndDiscountsEnabled();
}

// Kinds without a case of their own, and numbers that match no kind, get the general address icon.
QString PartnerList::favouriteIcon(int favouriteType)
{
    switch (static_cast<model::FavouriteType>(favouriteType)) {
    case model::FavouriteType::home:
        return QStringLiteral("fav_home_ic");
    case model::FavouriteType::work:
        return QStringLiteral("fav_work_ic");
    case model::FavouriteType::education:
        return QStringLiteral("fav_school_ic");
    default:
        return QStringLiteral("fav_other_address_ic");
    }
}

QVariantList PartnerList::favouritePlaces() const
{
    QVariantList places;
    if (!showsFavouritePlaces())
        return places;
    for (const model::FavouriteItem& place : m_host.services().favourites.favouritePlaces()) {
        // The id is joined with the kind, so two entries that share an id but differ in kind still
        // have different keys.
        places.append(QVariantMap{
            {QStringLiteral("uniqueId"), place.id() + u'_' + model::rawValue(place.type())},
            {QStringLiteral("name"), place.name()},
            {QStringLiteral("address"), place.address().value_or(QString())},
            {QStringLiteral("icon"), favouriteIcon(static_cast<int>(place.type()))},
        });
    }
    return places;
}

bool PartnerList::showsFavouriteStops() const
{
    return favouritesOffered() && !isParkingMode() &&
           !m_host.services().favourites.favouriteStops().isEmpty();
}

QList<QObject*> PartnerList::favouriteStopRows() const
{
    QList<QObject*> rows;
    if (!showsFavouriteStops())
        return rows;
    // Views get plain pointers, while m_stopRows goes on owning the rows.
    for (const StopRow& row : m_stopRows)
        rows.append(row.row.get());
    return rows;
}

// Builds the new rows in the favourites' order, moving over old ones that still fit. Going from
// stops A, B to B, C, with B's departures store unchanged, B's row is moved, C gets a new one and
// A's is deleted. The caller emits changed.
void PartnerList::rebuildStopRows()
{
    const auto& manager = m_host.services().favourites;
    const auto stores = manager.favouriteStopStores();
    std::vector<StopRow> rows;
    for (const model::PointOfInterest& stop : manager.favouriteStops()) {
        const auto store = std::find_if(stores.begin(), stores.end(), [&stop](const auto& candidate) {
            return candidate && candidate->pointOfInterestId() == stop.id;
        });
        stops::ScheduledDeparturesStore* departures =
            store != stores.end() ? (*store)->scheduledDeparturesStore() : nullptr;
        if (!departures)
            continue;
        // A stop keeps its row (and the route it shows) while its departures store stays the same.
        const auto kept = std::find_if(m_stopRows.begin(), m_stopRows.end(), [&](const StopRow& row) {
            // A row already moved out is null and is passed over, so a stop listed twice gets a
            // second row of its own. A departures store that was deleted reads as null and cannot
            // match either.
            return row.row && row.stopId == stop.id && row.departures == departures;
        });
        if (kept != m_stopRows.end()) {
            // The stop's details may have changed although its id has not.
            kept->row->setPointOfInterest(stop);
            rows.push_back(std::move(*kept));
            continue;
        }
        // The guarded pointer matters because a dropped row is deleted later and may outlive this
        // list.
        auto row = std::make_unique<favourites::DashboardFavouriteRouteViewState>(
            stop, *departures, [weak = QPointer<PartnerList>(this)](const model::PointOfInterest& poi) {
                if (weak && weak->m_host.services().selectFavouritePOIItem)
                    weak->m_host.services().selectFavouritePOIItem(poi);
            });
        QJSEngine::setObjectOwnership(row.get(), QJSEngine::CppOwnership);
        rows.push_back(StopRow{stop.id, departures, std::move(row)});
    }
    // The rows that went are deleted after the views have let go of them.
    for (StopRow& gone : m_stopRows) {
        // Rows that were moved over are null by now, leaving only the unmatched ones. Releasing
        // them first keeps the assignment below from deleting them at once.
        if (gone.row)
            gone.row.release()->deleteLater();
    }
    m_stopRows = std::move(rows);
}

QVariantList PartnerList::offers() const
{
    QVariantList list;
    if (!offersOffered())
        return list;
    const std::shared_ptr<map::OfferDiscountSource>& source = m_host.services().map.partnerOffers();
    if (!source)
        return list;
    // A copy of the list's own, so last() in the loop refers to the same offers; with no offers
    // the loop, and so last(), is never reached.
    const QList<model::OfferDiscountModel> data = source->offers();
    for (const model::OfferDiscountModel& offer : data) {
        QVariantMap entry = OfferDiscountStore::toVariant(offer);
        // Every offer equal to the last one counts as last.
        entry.insert(QStringLiteral("isLast"), offer == data.last());
        list.append(entry);
    }
    return list;
}

void PartnerList::selectFavouritePlace(int index)
{
    // Reads the places as they are at the tap, since they may have changed after the view drew its
    // pills. With three places, 0 to 2 pass and anything else is ignored.
    const auto places = m_host.services().favourites.favouritePlaces();
    if (index < 0 || index >= places.size() || !m_host.services().selectFavouriteItem)
        return;
    m_host.services().selectFavouriteItem(places[index]);
}

void PartnerList::addNewFavourite()
{
    if (m_host.services().addNewFavourite)
        m_host.services().addNewFavourite();
}

void PartnerList::openOfferDiscountLink(const QString& link)
{
    // Strict parsing rejects malformed text instead of repairing it. An address without a scheme,
    // such as "example/page", is valid but relative, so it is neither opened nor reported.
    const QUrl url(link, QUrl::StrictMode);
    if (link.isEmpty() || !url.isValid() || url.isRelative())
        return;
    m_host.services().urlOpener.openUrl(url);
    backend::AnalyticsUseCase& analytics = m_host.services().analytics;
    analytics.trackEvent(backend::AnalyticsConstants::FacebookEvent::offers_and_discounts_tapped);
    analytics.captureFirebaseEvent(backend::AnalyticsConstants::FirebaseEvent::offers_and_discounts_tapped,
                                   kit::LocalizedString::Dashboard::link_offers());
}

} // namespace dashboard
