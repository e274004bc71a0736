#include "overlay_view_fixture.h"

#include "kit/bundle.h"
#include "kit/lumra_static_content.h"
#include "kit/lumra_user_defaults.h"
#include "kit/ui/kit_theme.h"
#include "kit/ui/modal_presenter.h"
#include "map/legend_services.h"
#include "platform/info_list.h"
#include "support/qml_singletons.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>

namespace mapviewtest {

ModalRecorder::ModalRecorder()
{
    // Both lambdas write to this object's fields. m_subscriptions is declared after those fields,
    // so it is destroyed before them.
    testsupport::appModals()
        .presentModalPublisher()
        .publisher()
        .sink([this](const kit::Modal& modal) { presented.append(modal); })
        .storeIn(m_subscriptions);
    testsupport::appModals()
        .dismissModalPublisher()
        .publisher()
        .sink([this] { ++dismissals; })
        .storeIn(m_subscriptions);
}

rx::Publisher<model::LaunchConfiguration, backend::BackendError>
LaunchConfigurationAnswers::fetchLaunchConfiguration()
{
    auto subject =
        std::make_shared<rx::PassthroughSubject<model::LaunchConfiguration, backend::BackendError>>();
    // The fetch is queued when it is called, not when its publisher is subscribed. Two calls make
    // two entries, answered in the order of the calls.
    m_waiting.append(subject);
    return rx::Publisher<model::LaunchConfiguration, backend::BackendError>(
        [subject](rx::SubscriberPtr<model::LaunchConfiguration, backend::BackendError> s) {
            return subject->publisher().subscribe(s);
        });
}

bool LaunchConfigurationAnswers::succeed(const model::LaunchConfiguration& configuration)
{
    if (m_waiting.isEmpty())
        return false;
    // The subject leaves the queue before it sends, so a fetch that a subscriber starts in reply
    // waits as a new entry. The local pointer keeps the subject alive until finish() returns.
    auto subject = m_waiting.takeFirst();
    subject->send(configuration);
    subject->finish();
    return true;
}

namespace {

template <class T>
rx::Publisher<T, backend::BackendError> never()
{
    // The subscriber is dropped without a value, an error or a completion, so a query stays
    // pending for the whole test.
    return rx::Publisher<T, backend::BackendError>(
        [](rx::SubscriberPtr<T, backend::BackendError>) { return rx::Cancellable(); });
}

} // namespace

rx::Publisher<model::StopsAnswer, backend::BackendError>
SilentMapData::fetchPointsOfInterest(const std::optional<QString>&, double, double, qint64, double)
{
    return never<model::StopsAnswer>();
}

rx::Publisher<model::ParkingAnswer, backend::BackendError>
SilentMapData::fetchPOIParking(const std::optional<QString>&, const std::optional<QString>&, double, double,
                               qint64, const backend::LumraApi::Bounds&, double, double)
{
    return never<model::ParkingAnswer>();
}

OverlayViewTest::OverlayViewTest(const QString& edition)
{
    legends =
        std::make_unique<map::LegendServices>(testsupport::appTheme(), defaults, testsupport::appModals());
    map::LegendServices::installIn(harness.engine(), *legends);
    setEdition(edition);
    launchStore = std::make_unique<backend::LaunchConfigurationStore>(launchAnswers, QStringLiteral("2.4"),
                                                                      QStringLiteral("118"));
}

OverlayViewTest::~OverlayViewTest()
{
    unload();
    // The map store holds a reference to *launchStore, so it goes first. Work still queued then
    // runs while the launch store exists.
    mapStore.reset();
    scheduler.runUntilIdle();
    launchStore.reset();
    // The theme is shared by the whole app, so a dark test must not leave its appearance to the
    // next one.
    setDark(false);
}

void OverlayViewTest::setEdition(const QString& edition)
{
    // The new list has to be in place before the caches are dropped, and both before the refresh,
    // or the legends would read the former edition again.
    platform::InfoList::install({{QStringLiteral("APP_FLAVOUR"), edition}});
    kit::LumraStaticContent::resetCacheForTesting();
    kit::Bundle::resetCacheForTesting();
    legends->refresh();
}

model::LaunchConfiguration OverlayViewTest::configuration(std::optional<bool> parking)
{
    model::LaunchConfiguration configuration;
    configuration.ios.minVersion = QStringLiteral("1.0");
    if (parking) {
        configuration.features = model::LaunchConfiguration::Feature{};
        if (*parking)
            configuration.features->parking = model::LaunchConfiguration::Parking{};
    }
    return configuration;
}

map::MapStore& OverlayViewTest::store()
{
    // Built on the first call, so what a test puts into defaults or location before that is
    // already there when the store is constructed.
    if (!mapStore) {
        mapStore = std::make_unique<map::MapStore>(
            location, *launchStore, map::MapStoreType::publicTransport,
            std::make_shared<map::OfferDiscountSource>(), favourites,
            map::MapStore::ViewServices{analytics, defaults, testsupport::appAlerts(),
                                        testsupport::appModals(), clock});
    }
    return *mapStore;
}

void OverlayViewTest::setDark(bool dark)
{
    testsupport::appTheme().setIsDark(dark);
}

bool OverlayViewTest::load(const QString& name, const QVariantMap& properties, QSize window,
                           const QString& backdrop)
{
    const bool loaded = harness.load(component(name), properties);
    if (loaded && harness.window()) {
        harness.window()->resize(window);
        if (auto* item = qobject_cast<QQuickItem*>(harness.root()))
            item->setSize(QSizeF(window));
        harness.window()->setColor(testsupport::appTheme().colors()->value(backdrop).value<QColor>());
    }
    settle();
    return loaded;
}

QString OverlayViewTest::accessibleName(const QString& objectName) const
{
    // Accessible is an attached property and is resolved through the item's own QML context. An
    // item that is not found gives an empty string.
    QQuickItem* item = harness.find(objectName);
    return item ? QQmlProperty(item, QStringLiteral("Accessible.name"), qmlContext(item)).read().toString()
                : QString();
}

bool OverlayViewTest::storesAHint() const
{
    return defaults.contains(kit::LumraUserDefaults::showPulseKey) ||
           defaults.contains(kit::LumraUserDefaults::isShownParkingLegendKey);
}

void OverlayViewTest::unload()
{
    delete harness.root();
    settle();
}

void OverlayViewTest::settle()
{
    harness.settle([this] { scheduler.runUntilIdle(); });
}

} // namespace mapviewtest
