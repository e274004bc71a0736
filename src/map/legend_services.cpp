/*
 * Gives QML the legends' colours, parking sections and close actions. A table pairs names with
 * appearance-dependent colours, and the theme resolves them into one property map at construction
 * and again whenever its dark setting changes. Closing the parking legend can also move a stored
 * pulse flag from 0 through 1 to 2, the last step being a delayed write on the main scheduler.
 */
#include "map/legend_services.h"

#include "kit/lumra_color.h"
#include "kit/lumra_static_content.h"
#include "kit/lumra_ui_color.h"
#include "kit/lumra_user_defaults.h"
#include "kit/system_color.h"
#include "kit/ui/kit_theme.h"
#include "kit/ui/modal_presenter.h"
#include "map/parking_kind.h"
#include "platform/string_table.h"
#include "rx/scheduler.h"

#include <memory>
#include <utility>
#include <vector>

namespace map {

namespace {

QList<std::pair<QString, kit::DynamicColor>> legendColors()
{
    using kit::LumraUIColor;
    using Cycle = LumraUIColor::Map::Cycle;
    using model::OnStreetParking;
    return {
        {QStringLiteral("cardDropShadow"), LumraUIColor::cardDropShadow()},
        {QStringLiteral("modelActionColor"), LumraUIColor::modelActionColor()},
        {QStringLiteral("divider"), kit::SystemColor::gray().withOpacity(0.35)},
        {QStringLiteral("pulseColor"), kit::LumraColor::Parking::pulseColor()},
        {QStringLiteral("cycleLts1"), Cycle::Legend::lts1()},
        {QStringLiteral("cycleLts2"), Cycle::Legend::lts2()},
        {QStringLiteral("cycleLts3"), Cycle::Legend::lts3()},
        {QStringLiteral("cycleLts4"), Cycle::Legend::lts4()},
        {QStringLiteral("lumraCycleLts1"), Cycle::LumraLegend::lts1()},
        {QStringLiteral("lumraCycleLts2"), Cycle::LumraLegend::lts2()},
        {QStringLiteral("lumraCycleLts3"), Cycle::LumraLegend::lts3()},
        {QStringLiteral("lumraCycleLts4"), Cycle::LumraLegend::lts4()},
        {QStringLiteral("availabilityLikely"),
         LumraUIColor::Transport::routeColor(OnStreetParking::availabilityLikely)},
        {QStringLiteral("busy"), LumraUIColor::Transport::routeColor(OnStreetParking::busy)},
        {QStringLiteral("notProvided"),
         LumraUIColor::Transport::routeColor(OnStreetParking::notprovidedOnStreet)},
        // The rate pin is a light tag: its price is written in the map's price colour, as on the map.
        {QStringLiteral("price"),
         LumraUIColor::Map::POI::UnClusteredColor::cost().value_or(LumraUIColor::appTextColor())},
    };
}

} // namespace

// The pulse's end is written whatever happens to the legend or the screen meanwhile, while the services
// last; each entry removes itself once it has run.
void LegendServices::writeLater(std::chrono::milliseconds delay, std::function<void()> work) const
{
    // The slot is stored before the work is posted, so the callback can find its own entry. The
    // callback holds it only weakly: the list is the owner, and dropping the list drops the
    // pending write.
    auto slot = std::make_shared<rx::Cancellable>();
    m_pendingWrites.push_back(slot);
    *slot = rx::Scheduler::main().postAfter(
        delay, [weakSlot = std::weak_ptr(slot), &pending = m_pendingWrites, work = std::move(work)] {
            // Holding the slot here keeps its cancellable alive until the callback ends, even
            // after the entry is erased from the list.
            const auto held = weakSlot.lock();
            work();
            if (held)
                std::erase(pending, held);
        });
}

LegendServices::LegendServices(const kit::KitTheme& theme, platform::UserDefaults& defaults,
                               kit::ModalPresenter& modals, QObject* parent)
    : QObject(parent)
    , m_theme(theme)
    , m_defaults(defaults)
    , m_modals(modals)
    , m_colors(new QQmlPropertyMap(this))
{
    // The signal reports only later changes, so without this first fill the map would have no
    // colours until the appearance changed.
    refresh();
    connect(&theme, &kit::KitTheme::isDarkChanged, this, &LegendServices::refresh);
}

void LegendServices::refresh()
{
    // The map is refilled in place and must not be replaced: colors is a constant property, so QML
    // would not notice a new map object.
    for (const auto& [name, color] : legendColors())
        m_colors->insert(name, m_theme.resolve(color));
}

QVariantList LegendServices::parkingKinds()
{
    QVariantList sections;
    for (const ParkingKind& kind : map::parkingKinds()) {
        sections.append(QVariantMap{
            {QStringLiteral("name"), QString::fromLatin1(kind.name)},
            {QStringLiteral("titleKey"), QString::fromLatin1(kind.legendTitleKey)},
            {QStringLiteral("shape"),
             kind.shape == ParkingShape::pins ? QStringLiteral("pins") : QStringLiteral("lines")},
        });
    }
    return sections;
}

bool LegendServices::isLumraFlavour()
{
    return kit::LumraStaticContent::isLumraFlavour();
}

QString LegendServices::textOrKey(const QString& key)
{
    return platform::StringTable::contains(key) ? platform::StringTable::text(key) : key;
}

void LegendServices::close() const
{
    m_modals.dismissModalPublisher().send(rx::Unit{});
}

void LegendServices::closeParkingLegend() const
{
    using kit::LumraUserDefaults;
    // The dismissal goes out before the checks, so the legend closes whether or not a pulse
    // follows.
    close();
    if (LumraUserDefaults::showPulse(m_defaults) != 0)
        return;
    if (LumraUserDefaults::isShownParkingLegend(m_defaults) != 1)
        return;
    // Writing 1 at once also bars a repeat. With the flag at 0 and the shown state at 1, this
    // close stores 1 and, 1000 ms later, 2; another close in between finds 1 and returns at the
    // first check.
    LumraUserDefaults::setShowPulse(1, m_defaults);
    writeLater(std::chrono::milliseconds(pulseDurationMs),
               [&defaults = m_defaults] { LumraUserDefaults::setShowPulse(2, defaults); });
}

} // namespace map
