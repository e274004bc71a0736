#pragma once

#include "kit/ui/engine_singleton.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QQmlPropertyMap>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace kit {
class KitTheme;
class ModalPresenter;
} // namespace kit

namespace platform {
class UserDefaults;
}

namespace map {

// What the map's legends and floating controls read beyond the kit's theme: their named colours,
// resolved for the current appearance (Legends.colors.<name> in QML), the edition, and the legends'
// close actions. QML reaches it as the singleton Legends, which the composition root installs in its
// engine.
class LegendServices : public QObject, public kit::EngineSingleton<LegendServices> {
    Q_OBJECT
    QML_NAMED_ELEMENT(Legends)
    QML_SINGLETON
    Q_PROPERTY(QQmlPropertyMap* colors READ colors CONSTANT)
    Q_PROPERTY(bool isLumraFlavour READ isLumraFlavour CONSTANT)
    // The parking legend's sections, one per parking kind in the table's order: {name, titleKey, shape}
    // with shape "pins" or "lines".
    Q_PROPERTY(QVariantList parkingKinds READ parkingKinds CONSTANT)

public:
    // How long the pulse hint around the legend button shows after the first parking legend closes.
    static constexpr int pulseDurationMs = 1000;

    // The colours follow theme's appearance; the pulse hint is kept in defaults; the legends close through
    // modals. All must outlive it.
    LegendServices(const kit::KitTheme& theme, platform::UserDefaults& defaults, kit::ModalPresenter& modals,
                   QObject* parent = nullptr);

    QQmlPropertyMap* colors() const { return m_colors; }
    static bool isLumraFlavour();
    static QVariantList parkingKinds();

    // The key's text, or the key itself when the string table has no entry for it.
    Q_INVOKABLE static QString textOrKey(const QString& key);

    // The close action of the public-transport and cycling legends: one dismiss request.
    Q_INVOKABLE void close() const;
    // The parking legend's close action: the dismiss request, then, right after the legend's first
    // automatic showing and only once, the pulse hint: on now, done a second later.
    Q_INVOKABLE void closeParkingLegend() const;

    // Resolves every colour again (after the appearance, the edition or the colour catalogue changed).
    void refresh();

private:
    void writeLater(std::chrono::milliseconds delay, std::function<void()> work) const;

    // The delayed writes not yet done; they go with the services.
    mutable std::vector<std::shared_ptr<rx::Cancellable>> m_pendingWrites;
    const kit::KitTheme& m_theme;
    platform::UserDefaults& m_defaults;
    kit::ModalPresenter& m_modals;
    QQmlPropertyMap* m_colors;
};

} // namespace map
