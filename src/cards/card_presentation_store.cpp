#include "cards/card_presentation_store.h"

#include "backend/identity_service.h"
#include "backend/user_location_data_source.h"
#include "kit/distance_formatter.h"
#include "kit/lumra_user_defaults.h"
#include "model/destination_result.h"
#include "platform/geodesic.h"
#include "platform/user_defaults.h"

#include <QPointer>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

namespace cards {

namespace {

bool isDictionary(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash;
}

// The recent searches are read only when the stored value is a list of dictionaries throughout.
bool isListOfDictionaries(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList list = value.toList();
    return std::all_of(list.begin(), list.end(), isDictionary);
}

// The distance text of a recent place, or none for a distance that is not a number (positions off the
// globe); whole metres, truncated.
std::optional<QString> distanceText(const model::Coordinate& from, const model::Geometry& to,
                                    const QLocale& deviceLocale)
{
    const double metres =
        platform::geodesicDistance(from.latitude, from.longitude, to.latitude, to.longitude);
    if (!std::isfinite(metres))
        return std::nullopt;
    const double whole = std::trunc(metres);
    const double largest = std::numeric_limits<int>::max();
    return kit::DistanceFormatter::formatCleanDistance(whole <= 0         ? 0
                                                       : whole >= largest ? int(largest)
                                                                          : int(whole),
                                                       deviceLocale);
}

} // namespace

CardPresentationStore::CardPresentationStore(map::CardMap& map, Services services, QObject* parent)
    : QObject(parent)
    , m_map(map)
    , m_services(services)
{
    // In the writer's call, on the new list, before it is stored.
    recentSearchItemsPublisher()
        .sink([weak = QPointer<CardPresentationStore>(this)](const RecentSearchItems& items) {
            if (weak)
                weak->updateDistances(items);
        })
        .storeIn(m_cancellables);
    processLocalStorageData();
}

CardPresentationStore::~CardPresentationStore() = default;

void CardPresentationStore::reset()
{
    setJourneySearchStore(nullptr);
    m_map.clearJourneyEnds();
}

void CardPresentationStore::updateDistances(const RecentSearchItems& items) const
{
    const auto position = m_services.usersLocation.usersLocation().value();
    for (const auto& item : items) {
        if (!item)
            continue;
        // A place measured before keeps its position, and its distance, while none is known now.
        if (position)
            item->setUsersLocation(position);
        if (!item->usersLocation()) {
            item->setDistanceFromUser(std::nullopt);
            continue;
        }
        item->setDistanceFromUser(distanceText(*item->usersLocation(), item->destinationResult().geometry(),
                                               m_services.clock.locale()));
    }
}

void CardPresentationStore::processLocalStorageData()
{
    const QVariant stored = m_services.defaults.value(QString::fromLatin1(recentSearchItemsKey));
    if (isListOfDictionaries(stored)) {
        const auto position = m_services.usersLocation.usersLocation().value();
        for (const QVariant& record : stored.toList()) {
            const QVariant place = record.toMap().value(QStringLiteral("destinationResult"));
            if (!isDictionary(place))
                continue;
            const auto result = model::DestinationResult::mapJson(place.toMap());
            if (!result)
                continue;
            auto item = std::make_shared<SearchDestinationListItem>(*result, position, result->name(),
                                                                    result->address(), result->type());
            if (position)
                item->setDistanceFromUser(
                    distanceText(*position, result->geometry(), m_services.clock.locale()));
            // One change per place: the distance rule passes over the whole list each time.
            auto items = recentSearchItems();
            items.append(item);
            setRecentSearchItems(items);
        }
    }

    const bool openedBefore = kit::LumraUserDefaults::isAppOpenAtLeastOne(m_services.defaults);
    setIsOnboardingShown(openedBefore);
    if (!openedBefore) {
        // A user left signed in by an earlier installation starts signed out; a failure changes nothing.
        (void)m_services.identity.signOut();
    }
    kit::LumraUserDefaults::setIsAppOpenAtLeastOne(true, m_services.defaults);
}

} // namespace cards
