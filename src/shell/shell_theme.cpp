/*
 * Fills one property map with named colours, resolved for the theme's current appearance. The map
 * is made and filled in the constructor and refilled on every appearance change; the object itself
 * stays the same and only its values are replaced, so QML bindings follow.
 */
#include "shell/shell_theme.h"

#include "kit/lumra_ui_color.h"
#include "kit/qorin_color.h"
#include "kit/system_color.h"
#include "kit/ui/kit_theme.h"

namespace shell {

ShellTheme::ShellTheme(const kit::KitTheme& theme, QObject* parent)
    : QObject(parent)
    , m_theme(theme)
    , m_colors(new QQmlPropertyMap(this))
{
    refresh();
    connect(&theme, &kit::KitTheme::isDarkChanged, this, &ShellTheme::refresh);
}

kit::DynamicColor ShellTheme::systemGray5()
{
    // The light appearance's grey comes first, the dark one's second.
    return {QColor(0xe5, 0xe5, 0xea), QColor(0x2c, 0x2c, 0x2e)};
}

kit::DynamicColor ShellTheme::label()
{
    return kit::SystemColor::label();
}

void ShellTheme::refresh()
{
    using kit::LumraUIColor;
    // Built anew on each call so that every colour is asked for again. The names are the keys QML
    // reads, as in ShellTheme.colors.label, so renaming one breaks its bindings.
    const QList<std::pair<const char*, kit::DynamicColor>> colors{
        {"appTextColor", LumraUIColor::appTextColor()},
        {"secondaryAppTextColor", LumraUIColor::secondaryAppTextColor()},
        {"appSystemBackground", LumraUIColor::appSystemBackground()},
        {"modalBackground", LumraUIColor::modalBackground()},
        {"highlightLinkColor", LumraUIColor::highlightLinkColor()},
        {"greenCheckedBox", LumraUIColor::greenCheckedBox()},
        {"yellow", LumraUIColor::yellow()},
        {"pink", LumraUIColor::pink()},
        {"green", LumraUIColor::green()},
        {"blue", LumraUIColor::blue()},
        {"frenchPink", kit::QorinColor::frenchPink()},
        {"qorinWelcomeBackground", kit::QorinColor::welcomeBackground()},
        {"secondarySystemBackground", kit::SystemColor::secondarySystemBackground()},
        {"systemGray5", systemGray5()},
        {"label", label()},
        {"black", kit::SystemColor::black()},
        {"white", kit::SystemColor::white()},
    };
    for (const auto& [name, color] : colors)
        m_colors->insert(QString::fromLatin1(name), m_theme.resolve(color));
}

} // namespace shell
