#pragma once

#include "map/favourites_source.h"
#include "map/map_store.h"
#include "map/map_view_subjects.h"
#include "rx/current_value_subject.h"
#include "shell/main_screen.h"
#include "shell/view_state_requires_full_screen.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace app {

// The main screen until the cards compose the full map screen: the journey-planner map with its filter
// chips and floating controls. It owns the map store and the map's request subjects, which nobody
// follows yet. No card wants the full screen; the messenger's flag is kept for the root. The root
// loads the view by its address alone, so the view reaches this object as the singleton MapScreen.
class MapMainScreen final : public QObject,
                            public shell::MainScreen,
                            public shell::ViewStateRequiresFullScreen {
    Q_OBJECT
    QML_NAMED_ELEMENT(MapScreen)
    QML_SINGLETON
    Q_PROPERTY(map::MapStore* store READ store CONSTANT)
    Q_PROPERTY(map::MapViewSubjects* subjects READ subjects CONSTANT)

public:
    // The sources and the configuration must outlive the screen.
    MapMainScreen(backend::MapDataSource& dataSource, backend::UserLocationDataSource& location,
                  map::MapStore::Configuration configuration, QObject* parent = nullptr);
    ~MapMainScreen() override;

    // The screen the composition root installed (not owned; nullptr to remove it).
    static MapMainScreen* sharedInstance();
    static void setSharedInstance(MapMainScreen* screen);
    static MapMainScreen* create(QQmlEngine*, QJSEngine*);

    map::MapStore* store() const { return m_store.get(); }
    map::MapViewSubjects* subjects() const { return m_subjects.get(); }

    QUrl view() const override;
    bool isOnboardingShown() const override { return m_isOnboardingShown; }
    void setIsOnboardingShown(bool shown) override { m_isOnboardingShown = shown; }
    shell::ViewStateRequiresFullScreen& journeyPlannerViewState() override { return *this; }

    rx::CurrentValueSubject<bool>& requiresFullScreenSubject() override { return m_requiresFullScreen; }

private:
    bool m_isOnboardingShown = false;
    rx::CurrentValueSubject<bool> m_requiresFullScreen{false};
    // Until the favourites store exists there are none; the store reads them, so they outlive it.
    map::FavouritesSource m_favourites;
    std::unique_ptr<map::MapStore> m_store;

    map::MapViewSubjects::PointOfInterestSubject m_selectedPointOfInterest;
    map::MapViewSubjects::ParkingSubject m_selectedParking;
    map::MapViewSubjects::PinSubject m_selectedPin;
    map::MapViewSubjects::FavouriteItemSubject m_selectedFavouriteItem;
    map::MapViewSubjects::RegionChangingSubject m_mapRegionChanging;
    map::MapViewSubjects::MapLoadingErrorSubject m_mapLoadingError;
    std::unique_ptr<map::MapViewSubjects> m_subjects;
};

} // namespace app
