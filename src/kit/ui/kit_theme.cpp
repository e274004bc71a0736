/*
 * Gives QML its colours, texts, images and fonts by name, mostly by handing the name to the kit's
 * lookup classes. Colours are the part with state: refreshColors resolves the named colours for
 * the current appearance and writes them into the property map the theme owns, once at
 * construction and again on each isDarkChanged.
 */
#include "kit/ui/kit_theme.h"

#include "kit/color_catalog.h"
#include "kit/duration_formatter.h"
#include "kit/image_asset.h"
#include "kit/localized_string.h"
#include "kit/lumra_font.h"
#include "kit/lumra_ui_color.h"
#include "kit/system_color.h"
#include "model/localized_text.h"

#include <utility>

namespace kit {

namespace {

// Lists the colours from lowest to highest precedence. A name may occur twice: refreshColors
// inserts in list order, so if the catalogue held "blue", its colour would be written first and
// then replaced by LumraUIColor::blue().
QList<std::pair<QString, DynamicColor>> namedColors()
{
    QList<std::pair<QString, DynamicColor>> colors;
    for (const QString& name : ColorCatalog::names()) {
        // A name that gives no colour is skipped, so the catalogue adds no key for it.
        if (auto color = ColorCatalog::named(name))
            colors.append({name, *color});
    }
    // The app's members carry their fallbacks, so they win over a catalogue entry of the same name.
    colors.append({QStringLiteral("appTextColor"), LumraUIColor::appTextColor()});
    colors.append({QStringLiteral("secondaryAppTextColor"), LumraUIColor::secondaryAppTextColor()});
    colors.append({QStringLiteral("appSystemBackground"), LumraUIColor::appSystemBackground()});
    colors.append({QStringLiteral("bannerGray"), LumraUIColor::bannerGray()});
    colors.append({QStringLiteral("listViewBackground"), LumraUIColor::listViewBackground()});
    colors.append({QStringLiteral("searchbarBackground"), LumraUIColor::searchbarBackground()});
    colors.append({QStringLiteral("whiteTextColor"), LumraUIColor::whiteTextColor()});
    colors.append({QStringLiteral("blue"), LumraUIColor::blue()});
    // Links take the edition's own set where it has one.
    colors.append({QStringLiteral("highlightLinkColor"), LumraUIColor::highlightLinkColor()});
    colors.append({QStringLiteral("systemGray2"), SystemColor::systemGray2()});
    colors.append({QStringLiteral("modalBackground"), LumraUIColor::modalBackground()});
    colors.append({QStringLiteral("grabbarBgColor"), LumraUIColor::Dashboard::grabbarBgColor()});
    return colors;
}

FontWeight weightNamed(const QString& name)
{
    // Built once, on the first call. The match is exact, case included: "bold" finds its weight,
    // while "Bold" or an empty name falls back to regular.
    static const QHash<QString, FontWeight> weights{
        {QStringLiteral("ultraLight"), FontWeight::ultraLight()},
        {QStringLiteral("thin"), FontWeight::thin()},
        {QStringLiteral("light"), FontWeight::light()},
        {QStringLiteral("regular"), FontWeight::regular()},
        {QStringLiteral("medium"), FontWeight::medium()},
        {QStringLiteral("semibold"), FontWeight::semibold()},
        {QStringLiteral("bold"), FontWeight::bold()},
        {QStringLiteral("heavy"), FontWeight::heavy()},
        {QStringLiteral("black"), FontWeight::black()},
    };
    return weights.value(name, FontWeight::regular());
}

} // namespace

KitTheme::KitTheme(QObject* parent)
    : QObject(parent)
    , m_colors(new QQmlPropertyMap(this))
{
    // Fills the map for the initial appearance; the connection alone would leave it empty until
    // the first switch.
    refreshColors();
    connect(this, &KitTheme::isDarkChanged, this, &KitTheme::refreshColors);
}

void KitTheme::refreshColors()
{
    // The values change inside the same map. The colors property is CONSTANT, so bindings would
    // not notice a new map object.
    for (const auto& [name, color] : namedColors())
        m_colors->insert(name, resolve(color));
}

QString KitTheme::text(const QString& key) const
{
    return LocalizedString::text(key);
}

QString KitTheme::spokenDuration(const QString& shown) const
{
    return DurationFormatter::spoken(shown).trimmed();
}

QString KitTheme::capitalized(const QString& text) const
{
    return model::LocalizedText::capitalized(text);
}

QUrl KitTheme::image(const QString& name) const
{
    const ImageAsset asset = ImageAsset::named(name);
    // An empty URL tells the view that there is no such image, instead of an address that leads
    // nowhere.
    return asset.exists() ? asset.url() : QUrl();
}

QUrl KitTheme::symbol(const QString& name) const
{
    const ImageAsset asset = ImageAsset::systemSymbol(name);
    return asset.exists() ? asset.url() : QUrl();
}

QFont KitTheme::font(double size, const QString& weight) const
{
    return LumraFont::customFont(size, weightNamed(weight));
}

} // namespace kit
