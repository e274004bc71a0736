#pragma once

#include <QColor>
#include <QFile>
#include <QList>
#include <QString>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace testsupport {

// The relative luminance of a colour, as the contrast guidelines define it.
inline double luminance(const QColor& colour)
{
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// The contrast ratio of two opaque colours, from 1 to 21.
inline double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The stroke and fill colours of a bundled drawing (a "qrc:" or ":" address), once each. With a class
// name, only those inside its groups (a logo's lettering is of class "wordmark").
inline QList<QColor> drawingColours(const QUrl& drawing, const QString& className = {},
                                    const QStringList& attributeNames = {QStringLiteral("stroke"),
                                                                         QStringLiteral("fill")})
{
    QFile file(QLatin1Char(':') + drawing.path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QList<QColor> colours;
    int depthInClass = className.isEmpty() ? 1 : 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto attributes = xml.attributes();
            if (!className.isEmpty() &&
                (depthInClass > 0 || attributes.value(QLatin1String("class")) == className))
                ++depthInClass;
            if (depthInClass == 0)
                continue;
            for (const QString& name : attributeNames) {
                const QColor colour(attributes.value(name).toString());
                if (colour.isValid() && !colours.contains(colour))
                    colours.append(colour);
            }
        } else if (xml.isEndElement() && !className.isEmpty() && depthInClass > 0) {
            --depthInClass;
        }
    }
    return colours;
}

} // namespace testsupport
