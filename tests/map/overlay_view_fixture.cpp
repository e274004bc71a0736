#include "overlay_view_fixture.h"

#include "kit/bundle.h"
#include "kit/lumra_static_content.h"
#include "kit/lumra_user_defaults.h"
#include "kit/ui/kit_theme.h"
#include "kit/ui/modal_presenter.h"
#include "map/legend_services.h"
#include "platform/info_list.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>

namespace maptest {

ModalRecorder::ModalRecorder()
{
    kit::ModalPresenter::presentModalPublisher()
        .publisher()
        .sink([this](const kit::Modal& modal) { presented.append(modal); })
        .storeIn(m_subscriptions);
    kit::ModalPresenter::dismissModalPublisher()
        .publisher()
        .sink([this] { ++dismissals; })
        .storeIn(m_subscriptions);
}

OverlayViewTest::OverlayViewTest(const QString& edition)
{
    previousDefaults = platform::UserDefaults::install(&defaults);
    setEdition(edition);
    outsideServices = std::make_unique<backend::ScopedOutsideServices>(
        backend::OutsideServices{&measurement, &marketing, &social, nullptr, nullptr, nullptr});
    harness.engine().addImportPath(QStringLiteral("qrc:/"));
}

OverlayViewTest::~OverlayViewTest()
{
    unload();
    outsideServices.reset();
    platform::UserDefaults::install(previousDefaults);
    setDark(false);
}

void OverlayViewTest::setEdition(const QString& edition)
{
    platform::InfoList::install({{QStringLiteral("APP_FLAVOUR"), edition}});
    kit::LumraStaticContent::resetCacheForTesting();
    kit::Bundle::resetCacheForTesting();
    map::LegendServices::sharedInstance().refresh();
}

void OverlayViewTest::setDark(bool dark)
{
    kit::KitTheme::sharedInstance().setIsDark(dark);
}

bool OverlayViewTest::load(const QString& name, const QVariantMap& properties, QSize window)
{
    const bool loaded = harness.load(component(name), properties);
    if (loaded && harness.window()) {
        harness.window()->resize(window);
        if (auto* item = qobject_cast<QQuickItem*>(harness.root()))
            item->setSize(QSizeF(window));
        // What a modal is shown over.
        harness.window()->setColor(kit::KitTheme::sharedInstance()
                                       .colors()
                                       ->value(QStringLiteral("modalBackground"))
                                       .value<QColor>());
    }
    settle();
    return loaded;
}

QString OverlayViewTest::accessibleName(const QString& objectName) const
{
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
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        scheduler.runUntilIdle();
    }
}

} // namespace maptest
