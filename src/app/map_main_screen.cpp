/*
 * Builds the map's store and its bundle of subjects, and hands QML a screen that C++ made. The
 * screen must be put in place with setSharedInstance before QML first asks create for it, since
 * create makes nothing itself and returns null until then. The destructor withdraws the pointer.
 */
#include "app/map_main_screen.h"

#include <QJSEngine>

namespace app {

namespace {

// Not owned: whoever made the screen deletes it.
MapMainScreen* installed = nullptr;

} // namespace

MapMainScreen::MapMainScreen(backend::MapDataSource& dataSource, backend::UserLocationDataSource& location,
                             map::MapStore::Configuration configuration, QObject* parent)
    : QObject(parent)
    , m_store(std::make_unique<map::MapStore>(dataSource, location, configuration,
                                              map::MapStoreType::publicTransport, new map::ParkingTimeStore,
                                              std::make_shared<map::OfferDiscountSource>(), m_favourites))
    , m_subjects(std::make_unique<map::MapViewSubjects>())
{
    // The bundle takes addresses of this screen's members, so it must not be used once the screen
    // is gone.
    m_subjects->selectedPointOfInterestAnnotation = &m_selectedPointOfInterest;
    m_subjects->selectedPOIParkingAnnotation = &m_selectedParking;
    m_subjects->selectedPinOnMapAnnotation = &m_selectedPin;
    m_subjects->selectedFavouriteItemAnnotation = &m_selectedFavouriteItem;
    m_subjects->mapRegionChanging = &m_mapRegionChanging;
    m_subjects->mapLoadingError = &m_mapLoadingError;
}

MapMainScreen::~MapMainScreen()
{
    // A screen installed later stays in place when an older one is destroyed.
    if (installed == this)
        installed = nullptr;
}

MapMainScreen* MapMainScreen::sharedInstance()
{
    return installed;
}

void MapMainScreen::setSharedInstance(MapMainScreen* screen)
{
    installed = screen;
}

MapMainScreen* MapMainScreen::create(QQmlEngine*, QJSEngine*)
{
    // The engine must not delete the root's screen.
    if (installed)
        QJSEngine::setObjectOwnership(installed, QJSEngine::CppOwnership);
    return installed;
}

QUrl MapMainScreen::view() const
{
    return QUrl(QStringLiteral("qrc:/Lumra/App/qml/MapMainScreen.qml"));
}

} // namespace app
