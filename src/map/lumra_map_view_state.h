#pragma once

#include "backend/backend_error.h"
#include "kit/ui/lumra_banner_store.h"
#include "map/map_store.h"
#include "map/map_view_subjects.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace map {

// What LumraMapView does around its map: it answers the store's query failures, from the failure the
// store holds when the view is complete on, and reports the map's screen state each time the view
// comes on screen. A cancelled request asks for the app-update alert (not forced); any other failure
// shows the generic banner with a retry. Both follow-ups re-run the query of the filter the user chose
// for the current region; the banner's retry then clears the map-error card.
class LumraMapViewState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(map::MapStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(map::MapViewSubjects* subjects READ subjects WRITE setSubjects NOTIFY subjectsChanged)
    Q_PROPERTY(kit::LumraBannerStore* bannerViewStore READ bannerViewStore WRITE setBannerViewStore NOTIFY
                   bannerViewStoreChanged)

public:
    explicit LumraMapViewState(QObject* parent = nullptr);
    ~LumraMapViewState() override;

    MapStore* store() const { return m_store; }
    // A new store is followed at once when the state is already complete.
    void setStore(MapStore* store);
    MapViewSubjects* subjects() const { return m_subjects; }
    void setSubjects(MapViewSubjects* subjects);
    kit::LumraBannerStore* bannerViewStore() const { return m_bannerViewStore; }
    void setBannerViewStore(kit::LumraBannerStore* store);

    // Starts following the store's failures; the failure it holds now is handled at once.
    void classBegin() override {}
    void componentComplete() override;

    // "lumra:bike_map:home" for a cycling map (or one preferring the cycling style), else
    // "lumra:map:home".
    QString screenStateName() const;
    // Reports the screen state; on every appearance.
    Q_INVOKABLE void viewDidAppear();

    // The follow-up of both the alert and the banner: the query of the user's filter for the current
    // region, if any.
    void retryQuery();

Q_SIGNALS:
    void storeChanged();
    void subjectsChanged();
    void bannerViewStoreChanged();

private:
    void subscribe();
    void present(const std::optional<backend::BackendError>& error);

    QPointer<MapStore> m_store;
    QPointer<MapViewSubjects> m_subjects;
    QPointer<kit::LumraBannerStore> m_bannerViewStore;
    bool m_complete = false;
    rx::Cancellable m_failures;
};

} // namespace map
