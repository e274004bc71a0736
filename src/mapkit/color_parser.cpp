/*
 * Turns colour text into a QColor, or into no value when the text can't be read. Lookup goes first
 * to a per-thread cache; on a miss the trimmed text is sorted by its form into hex digits, a
 * function with arguments, or a name. Results of either kind are then remembered under the text as
 * it was given.
 */
#include "mapkit/color_parser.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace mapkit {

namespace {

std::optional<QColor> parseFunction(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open < 0 || !text.endsWith(QLatin1Char(')')))
        return std::nullopt;
    const QString name = text.left(open).trimmed().toLower();
    // Takes what stands between the first bracket and the final one. Empty brackets still split
    // into one empty argument, which fails as a number.
    const QStringList args = text.mid(open + 1, text.size() - open - 2).split(QLatin1Char(','));
    std::vector<double> values;
    for (const QString& arg : args) {
        bool ok = false;
        QString a = arg.trimmed();
        const bool percent = a.endsWith(QLatin1Char('%'));
        if (percent)
            a.chop(1);
        double v = a.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        // A percentage becomes a fraction: a saturation of 50% is stored as 0.5, in the range
        // fromHslF takes.
        values.push_back(percent ? v / 100.0 : v);
    }
    // The last letter alone decides the count: rgba and hsla need four values, rgb and hsl three.
    const bool withAlpha = name.endsWith(QLatin1Char('a'));
    if (values.size() != (withAlpha ? 4u : 3u))
        return std::nullopt;
    const double alpha = withAlpha ? std::clamp(values[3], 0.0, 1.0) : 1.0;
    if (name == QLatin1String("rgb") || name == QLatin1String("rgba")) {
        return QColor::fromRgbF(float(std::clamp(values[0], 0.0, 255.0) / 255.0),
                                float(std::clamp(values[1], 0.0, 255.0) / 255.0),
                                float(std::clamp(values[2], 0.0, 255.0) / 255.0), float(alpha));
    }
    if (name == QLatin1String("hsl") || name == QLatin1String("hsla")) {
        // fmod keeps the sign, so -30 stays -30 and is then lifted to 330.
        double h = std::fmod(values[0], 360.0);
        if (h < 0)
            h += 360.0;
        return QColor::fromHslF(float(h / 360.0), float(std::clamp(values[1], 0.0, 1.0)),
                                float(std::clamp(values[2], 0.0, 1.0)), float(alpha));
    }
    return std::nullopt;
}

std::optional<QColor> parseUncached(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.startsWith(QLatin1Char('#'))) {
        const QString hex = text.mid(1);
        bool ok = false;
        const uint v = hex.toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        switch (hex.size()) {
        case 3:
            // Times 17 doubles the digit: a is 10, and 10 * 17 is 170, or aa.
            return QColor(((v >> 8) & 0xf) * 17, ((v >> 4) & 0xf) * 17, (v & 0xf) * 17);
        case 6:
            return QColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
        case 8: // CSS order: alpha last
            return QColor((v >> 24) & 0xff, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
        default:
            return std::nullopt;
        }
    }
    if (text.contains(QLatin1Char('(')))
        return parseFunction(text);
    QColor named = QColor::fromString(text);
    if (named.isValid())
        return named;
    return std::nullopt;
}

} // namespace

std::optional<QColor> ColorParser::parse(const QString& text)
{
    // Data-driven colours repeat a handful of texts over many features.
    static thread_local QHash<QString, std::optional<QColor>> cache;
    auto it = cache.constFind(text);
    if (it != cache.constEnd())
        return *it;
    auto parsed = parseUncached(text);
    // Emptied before the insert, so it never holds more than 513 entries. Failures are stored too,
    // which spares parsing bad text again.
    if (cache.size() > 512)
        cache.clear();
    cache.insert(text, parsed);
    return parsed;
}

} // namespace mapkit
