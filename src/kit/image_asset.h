#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

namespace kit {

// An image of the app package by name: an SVG drawing under resources/images (the platform's symbol
// names under resources/images/symbols). A name without a drawing gives an empty image.
class ImageAsset {
public:
    static ImageAsset named(const QString& name) { return ImageAsset(name, false); }
    static ImageAsset systemSymbol(const QString& name) { return ImageAsset(name, true); }

    const QString& name() const { return m_name; }
    bool isSystemSymbol() const { return m_systemSymbol; }

    // ":/lumra/images/<name>.svg"; "qrc:" form for views.
    QString resourcePath() const;
    QUrl url() const;
    bool exists() const;
    // The drawing at its own size times the scale (the image's device pixel ratio); null when missing.
    QImage image(qreal scale = 1.0) const;

    bool operator==(const ImageAsset&) const = default;

private:
    ImageAsset(const QString& name, bool systemSymbol)
        : m_name(name)
        , m_systemSymbol(systemSymbol)
    {
    }

    QString m_name;
    bool m_systemSymbol = false;
};

} // namespace kit
