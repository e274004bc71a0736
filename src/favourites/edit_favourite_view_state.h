#pragma once

#include "backend/favourites_store_status.h"
#include "cards/favourite_editor_store.h"
#include "kit/ui/limited_text_model.h"
#include "model/favourite_item.h"
#include "model/favourite_type.h"
#include "model/location_search_result.h"
#include "model/point_of_interest.h"
#include "rx/cancellable.h"
#include "rx/store_property.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace favourites {

class FavouriteManager;

// The rules of the favourite editor card: what is edited (a place or a stop), the kinds a place may
// take, the chosen routes of a stop, the nickname, when the save button is enabled, and what saving,
// deleting and closing do. The map screen makes one each time it opens the editor.
class EditFavouriteViewState final : public QObject, public rx::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen makes the favourite editor")

    Q_PROPERTY(bool isPublicTransport READ isPublicTransport CONSTANT)
    Q_PROPERTY(bool isEdited READ isEdited CONSTANT)
    Q_PROPERTY(bool hasItem READ hasItem CONSTANT)
    Q_PROPERTY(QString addressInfo READ addressInfo CONSTANT)
    Q_PROPERTY(kit::LimitedTextModel* nickNameInputModel READ nickNameInputModel CONSTANT)
    // The raw value of the stop's kind, for the all-lines capsule's colour; empty for a place.
    Q_PROPERTY(QString stopType READ stopType CONSTANT)
    // model::FavouriteType values.
    Q_PROPERTY(int favType READ favTypeValue NOTIFY favTypeChanged)
    Q_PROPERTY(QList<int> favouriteItemType READ favouriteItemTypeValues NOTIFY favouritesChanged)
    // The stop's routes, each {"id", "name", "hexColor", "nightService", "selected"}.
    Q_PROPERTY(QVariantList routes READ routes NOTIFY selectedRoutesFiltersChanged)
    Q_PROPERTY(bool allLinesSelected READ allLinesSelected NOTIFY selectedRoutesFiltersChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY favStoreStatusChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)

public:
    using Type = model::FavouriteType;
    using Status = backend::FavouritesStoreStatus;
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;
    using Item = cards::FavouriteEditorStore::Item;
    using Routes = QList<model::Route>;

    // What the map screen does as the editor closes or changes a place's kind. Any may be empty.
    struct Actions {
        // Closed without saving.
        std::function<void()> backAction;
        // A kind was chosen for the place: its pin shows that kind.
        std::function<void(const model::FavouriteItem&)> onTrySwitchFavouriteType;
        // Saved: the screen keeps the item among the favourites and shows it chosen.
        std::function<void(const Item&)> selectFavouriteItem;
        // Deleted, or a new favourite given up: the screen removes it and shows it unfavourited.
        std::function<void(const Item&)> deleteFavouriteItem;
        // The favourites changed: the map's favourite pins are drawn again.
        std::function<void()> rebuildFavouriteAnnotations;
    };

    // The store and the nickname model must outlive the view state. A place is given as pinItem, a
    // stop as pointOfInterest.
    EditFavouriteViewState(FavouriteManager& favourites, bool isPublicTransport,
                           LocationSearchResultPtr pinItem,
                           std::optional<model::PointOfInterest> pointOfInterest,
                           kit::LimitedTextModel& nickNameInputModel, Actions actions,
                           QObject* parent = nullptr);
    ~EditFavouriteViewState() override;

    RX_PUBLISHED_NOTIFY(Type, favType, setFavType, favTypeChanged, Type::other)
    RX_PUBLISHED_NOTIFY(Routes, selectedRoutesFilters, setSelectedRoutesFilters, selectedRoutesFiltersChanged)
    RX_PUBLISHED_NOTIFY(Status, favStoreStatus, setFavStoreStatus, favStoreStatusChanged, Status::idle)

public:
    bool isPublicTransport() const { return m_isPublicTransport; }
    bool isEdited() const { return m_isEdited; }
    bool hasItem() const { return m_isPublicTransport ? m_pointOfInterest.has_value() : bool(m_pinItem); }
    QString addressInfo() const;
    kit::LimitedTextModel* nickNameInputModel() const { return m_nickNameInputModel; }
    QString stopType() const;
    int favTypeValue() const { return static_cast<int>(favType()); }
    QList<Type> favouriteItemType() const;
    QList<int> favouriteItemTypeValues() const;
    QVariantList routes() const;
    bool allLinesSelected() const { return selectedRoutesFilters().isEmpty(); }
    bool isLoading() const { return favStoreStatus() == Status::fetchingData; }
    bool isValid() const;
    bool isModified() const;
    bool canSave() const { return isValid() && isModified(); }

    // The kind chip.
    Q_INVOKABLE void chooseKind(int type);
    // The all-lines capsule and a route's capsule (by its position among the stop's routes).
    Q_INVOKABLE void chooseAllRoutes();
    Q_INVOKABLE void tapRoute(int index);
    // The nickname field began or ended editing.
    Q_INVOKABLE void nicknameEditingChanged();
    Q_INVOKABLE void clearNickname();
    Q_INVOKABLE void handleAddFavouriteItem();
    Q_INVOKABLE void deleteDraftFavoutite();
    // The card's close button, and the back button over the map.
    Q_INVOKABLE void closeCard();
    Q_INVOKABLE void backButtonTapped();

    // The saved name of a favourite of a kind with a fixed title; empty for the others.
    static QString kindTitle(Type type);

Q_SIGNALS:
    void favTypeChanged();
    void selectedRoutesFiltersChanged();
    void favStoreStatusChanged();
    void favouritesChanged();
    void canSaveChanged();

private:
    const model::FavouriteItem* pinFavourite() const;
    static void resetNickname(kit::LimitedTextModel* nickname);

    FavouriteManager& m_favourites;
    const bool m_isPublicTransport;
    const LocationSearchResultPtr m_pinItem;
    const std::optional<model::PointOfInterest> m_pointOfInterest;
    QPointer<kit::LimitedTextModel> m_nickNameInputModel;
    Actions m_actions;
    bool m_isEdited = false;
    rx::CancellableSet m_cancellables;
};

} // namespace favourites
