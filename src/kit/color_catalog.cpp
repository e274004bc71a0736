/*
 * Looks up named light and dark colour pairs, read from a JSON resource on the first lookup or
 * supplied beforehand through install.
 */
#include "kit/color_catalog.h"

#include "kit/color_conversion.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace kit {

namespace {

struct State {
    bool loaded = false;
    QHash<QString, DynamicColor> colors;
};

State& state()
{
    static State s;
    return s;
}

const QHash<QString, DynamicColor>& colors()
{
    auto& s = state();
    if (!s.loaded) {
        // Set before the file is opened, so a file that cannot be read is tried once and leaves
        // the catalogue empty.
        s.loaded = true;
        QFile file(QString::fromLatin1(ColorCatalog::resourcePath));
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
            for (auto it = object.begin(); it != object.end(); ++it) {
                const QJsonObject pair = it->toObject();
                const QString light = pair.value(QStringLiteral("light")).toString();
                // A missing dark colour takes the light one; an entry without a light colour is
                // skipped, even if it has a dark one.
                const QString dark = pair.value(QStringLiteral("dark")).toString(light);
                if (light.isEmpty())
                    continue;
                s.colors.insert(
                    it.key(), DynamicColor{ColorConversion::fromHex(light), ColorConversion::fromHex(dark)});
            }
        }
    }
    return s.colors;
}

} // namespace

std::optional<DynamicColor> ColorCatalog::named(const QString& name)
{
    const auto& all = colors();
    const auto it = all.constFind(name);
    if (it == all.cend())
        return std::nullopt;
    return *it;
}

QStringList ColorCatalog::names()
{
    return colors().keys();
}

void ColorCatalog::install(QHash<QString, DynamicColor> colors)
{
    // Marking it loaded keeps a later lookup from reading the file; the given colours replace the
    // whole set.
    state().loaded = true;
    state().colors = std::move(colors);
}

} // namespace kit
