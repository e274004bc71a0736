#pragma once

#include "backend/backend_error.h"
#include "backend/favourites_data_source.h"
#include "backend/favourites_store_status.h"
#include "cards/card_favourites_session.h"
#include "cards/favourite_editor_store.h"
#include "favourites/favourite_point_of_interest_details_store.h"
#include "favourites/favourites_merge.h"
#include "kit/query_state.h"
#include "model/favourite_item.h"
#include "model/point_of_interest.h"
#include "model/user.h"
#include "rx/cancellable.h"
#include "rx/publisher.h"
#include "rx/store_property.h"
#include "stops/favourite_stops.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace kit {
class LumraAlert;
class NetworkAvailability;
} // namespace kit

namespace platform {
class UserDefaults;
}

namespace favourites {

// The signed-in user's favourite places and stops, with one details-and-departures store per stop.
// The backend keeps the whole list: it is loaded once the user signs in and sent back whole after
// every change.
//
// A change is only sent once the list has been loaded for this session (a 404 or an empty list count
// as loaded): sending a list that a failed load left empty or stale would erase the user's favourites
// on the server. Until then a change is made locally and held, the saving error is reported and the
// list is loaded again; the held changes are made again on the loaded list, which is then saved.
//
// Other devices of the user save their lists too, and a whole-list save would drop what they added
// since this device last read it. So each save reads the list first and joins it with this device's
// changes since the last read (FavouritesMerge), then sends the joined list on the condition that the
// backend still holds what was read; when another save came in between, it reads, joins and sends again,
// a few times at most. A save never overwrites a list it has not read: after a 404 it only creates a
// list where none exists, and an answer without an entity tag is read again before anything is sent.
// A list on its way is let land before the next one goes. The local lists keep every change whatever
// the outcome.
//
// What the app cannot read or does not use of the list goes back as it came: the entries passed over
// on reading, and the members of an entry the app does not know.
//
// A change the backend has not taken yet is kept on the device, with the list it was made on, until it
// is: it goes again at the next chance (the next start, the network coming back, the next change), and
// the user is told once that it could not be saved yet.
class FavouriteManager final : public QObject,
                               public rx::ObservableObject,
                               public cards::CardFavouritesSession,
                               public cards::FavouriteEditorStore,
                               public stops::FavouriteStops {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the favourites store")

public:
    using Places = QList<model::FavouriteItem>;
    using Stops = QList<model::PointOfInterest>;
    using StopStorePtr = std::shared_ptr<FavouritePointOfInterestDetailsStore>;
    using StopStores = QList<StopStorePtr>;
    using Status = backend::FavouritesStoreStatus;
    using OptionalUser = std::optional<model::User>;
    using Query = kit::QueryState<backend::BackendError>;

    // Where unsaved changes are kept, what says the network is back and who tells the user; each may
    // be none, and each must outlive the store.
    struct Device {
        platform::UserDefaults* defaults = nullptr;
        const kit::NetworkAvailability* network = nullptr;
        kit::LumraAlert* alerts = nullptr;
    };
    // The unsaved changes of each user: {user id: {"base": [list], "local": [list]}}.
    static inline const QString unsavedKey = QStringLiteral("FAVOURITES_UNSAVED");

    // The data sources must outlive the store. Signing out (the user publisher sending none) ends the
    // session: a running load is cancelled and the list counts as not loaded.
    FavouriteManager(backend::FavouritesDataSource& dataSource,
                     FavouritePointOfInterestDetailsStore::Services stopServices,
                     const rx::Publisher<OptionalUser>& user, QObject* parent = nullptr);
    FavouriteManager(backend::FavouritesDataSource& dataSource,
                     FavouritePointOfInterestDetailsStore::Services stopServices,
                     const rx::Publisher<OptionalUser>& user, Device device, QObject* parent = nullptr);
    ~FavouriteManager() override;

    // The places in rank order (home, work, education, then the others), the stops in the order
    // received or added, and one store per stop at the stop's position.
    RX_PUBLISHED_NOTIFY(Places, favouritePlaces, setFavouritePlaces, favouritesChanged)
    RX_PUBLISHED_NOTIFY(Stops, favouriteStops, setFavouriteStops, favouritesChanged)
    RX_PUBLISHED_NOTIFY(StopStores, favouriteStopStores, setFavouriteStopStores, favouritesChanged)
    RX_PUBLISHED_NOTIFY(Status, status, setStatus, statusChanged, Status::idle)

public:
    // The list was loaded since the user signed in.
    bool isLoadedForSession() const { return m_loadedForSession; }
    // The lists hold a change the backend has not taken yet.
    bool hasUnsavedChanges() const { return m_unsaved; }

    // Replaces the places and stops with the backend's list, or joins it with the changes not saved
    // yet; already running when returned, it sends one value once the lists are filled (nothing after a
    // 404) or fails.
    FetchPublisher fetchFavouritesFromServer() override;
    // Sends the whole list, joined with the backend's; `onSuccess` runs once the backend has taken it.
    void saveFavouritesToServer(std::function<void()> onSuccess = {});

    // A home, work or education replaces the place of its kind; any other place replaces the place of
    // the same id and kind, or is added.
    void addFavouriteItem(const model::FavouriteItem& location);
    // Removes the place of this id and kind.
    void deleteFavouriteItem(const model::FavouriteItem& location);
    // Replaces the stop of the same id (keeping its store, whose filter becomes the first chosen
    // route), or adds it with a new store.
    void adddFavouritePOIItem(const model::PointOfInterest& poi);
    void deleteFavouritePOIItem(const model::PointOfInterest& poi);

    // stops::FavouriteStops
    bool isPOIFavourited(const QString& pointOfInterestId) const override;

    // cards::FavouriteEditorStore: a place is kept as a favourite place (a place of another type as a
    // new one of kind other), a stop as a favourite stop.
    void saveFavourite(const Item& item) override;
    void deleteFavourite(const Item& item) override;

    // cards::CardFavouritesSession
    QList<map::FavouritePlace> favouriteItems() const override;
    QList<model::PointOfInterest> favouritePOIItems() const override { return favouriteStops(); }
    QList<FavouriteStopDetailsStorePtr> favouritePOIItemsStore() const override;
    QList<model::FavouriteItem> favouritePlaceItems() const override { return favouritePlaces(); }
    void setFavouriteItems(const QList<map::FavouritePlace>& places) override;
    void setFavouritePOIItems(const QList<model::PointOfInterest>& stops) override
    {
        setFavouriteStops(stops);
    }
    void setFavouritePOIItemsStore(const QList<FavouriteStopDetailsStorePtr>& stores) override;

    // The route filter of a favourite stop's departures: its first chosen route, or all routes.
    static QList<model::Route> defaultSelectedRoutes(const model::PointOfInterest& poi);
    // The rank of a place's kind in the list.
    static int rank(model::FavouriteType type);
    // Home, work and education: one of each.
    static bool itemCouldExistOne(model::FavouriteType type);

Q_SIGNALS:
    void favouritesChanged();
    void statusChanged();

private:
    using Change = std::function<void()>;

    // Makes the change on the lists, then sends them, or holds the change while the list is not loaded.
    void change(Change change);
    void applyAddPlace(const model::FavouriteItem& location);
    void applyDeletePlace(const model::FavouriteItem& location);
    void applyAddStop(const model::PointOfInterest& poi);
    void applyDeleteStop(const QString& pointOfInterestId);
    void reOrderFavouriteItemsIfNeeded();
    void rebuildFavouritedPOIStore();
    StopStorePtr makeStopStore(const model::PointOfInterest& poi);
    // A favourite stop's details arrived: they replace the bare entry the list was read with.
    void favouriteStopLoaded(const model::PointOfInterest& stop);
    void applyLoaded(const QList<model::Favouritable>& list);
    // A load succeeded: the held changes are made on the loaded list, which is then sent.
    void loadedForSession();
    void refuseSave();
    // Keeps the unsaved changes on the device, or forgets them once saved.
    void keepUnsaved();
    // The signed-in user's changes that an earlier session could not save, if any.
    struct Unsaved {
        QList<model::Favouritable> base;
        QList<model::Favouritable> local;
    };
    std::optional<Unsaved> readUnsaved() const;
    // Takes them into the lists, to be joined with the backend's list and sent.
    void restoreUnsaved(const Unsaved& unsaved);
    // Sends the unsaved changes, loading the list first if it is not loaded.
    void sendUnsaved();
    void tellUnsaved();
    // The lists in the form sent, places first.
    QList<model::Favouritable> wireList() const;
    using SuccessHandler = std::shared_ptr<std::function<void()>>;
    // One round of a save: read the backend's list, join, send on condition. `read` counts the reads
    // of this round, which an answer without an entity tag repeats.
    void saveRound(quint64 save, int round, int read, SuccessHandler onSuccess);
    // remote: none when the backend holds no list at all (404).
    void sendJoined(quint64 save, int round, const std::optional<backend::TaggedFavourites>& remote,
                    SuccessHandler onSuccess);
    // A list on its way has landed or failed: the save asked for meanwhile goes now.
    void sendWaitingSave();
    // Keeps what the app does not use of each entry as read, to send it back.
    void rememberAsRead(const QList<model::Favouritable>& list);
    void saveFailed(const QString& description);
    // Makes the lists the joined ones, keeping the store of every stop still held.
    void applyJoined(const QList<FavouritesMerge::Pick>& picks, const QList<model::Favouritable>& remote);
    // Makes the lists these, in the form they are sent in, with a new store per stop.
    void applyList(const QList<model::Favouritable>& list);
    model::FavouriteItem placeFrom(const model::FavouriteAddress& place) const;
    model::PointOfInterest stopFrom(const model::FavouriteTransport& stop) const;
    void userChanged(const OptionalUser& user);

    backend::FavouritesDataSource& m_dataSource;
    FavouritePointOfInterestDetailsStore::Services m_stopServices;
    Device m_device;
    // The signed-in user's id; empty while nobody is.
    QString m_userId;
    bool m_loadedForSession = false;
    // The load of the list; idle again when the session ends. The published status is the sync's, a
    // save's states among them, and is written by whichever of the two moved last.
    Query m_load;
    // Changes made while the list was not loaded, and whether a save was refused then.
    QList<Change> m_heldChanges;
    bool m_saveRefused = false;
    // The list as last read from or taken by the backend, and joined into the lists: what both sides
    // changed since is joined.
    QList<model::Favouritable> m_lastRead;
    // The lists hold changes the backend has not taken; the user was told since the last save.
    bool m_unsaved = false;
    // The lists were taken from an earlier session's unsaved changes, made on m_lastRead.
    bool m_restored = false;
    bool m_toldUnsaved = false;
    // The running save; a newer one makes an older one's late steps do nothing.
    quint64 m_saveNumber = 0;
    // A list is on its way to the backend; a save asked for meanwhile waits for it, with its handler.
    bool m_sending = false;
    SuccessHandler m_waitingSave;
    // The backend has given an entity tag: an answer without one is a fault, not a backend without tags.
    bool m_backendTags = false;
    // The entries the app passed over on reading, sent back after the places and stops.
    QList<model::UnreadFavourite> m_unread;
    // Each entry as last read, by its join key.
    QHash<QString, QJsonObject> m_asRead;
    rx::Cancellable m_fetchFavouritesCancellable;
    rx::Cancellable m_saveFavouritesCancellable;
    rx::Cancellable m_userCancellable;
    rx::Cancellable m_networkCancellable;
};

} // namespace favourites
