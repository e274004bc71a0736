/*
 * Paints whichever image fits the loader's state. A new loader, a state change or a new URL only
 * schedules a repaint; paint() then asks currentImage() for the picture, which is read or decoded
 * afresh each time, as nothing is cached here.
 */
#include "kit/ui/remote_image.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace kit {

namespace {

QString localPath(const QUrl& url)
{
    // QFile takes resources with a colon prefix: qrc:/a.svg becomes :/a.svg.
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

// Drawings are rendered at the size asked for; pictures are read as they are.
QImage imageAt(const QUrl& url, const QSize& size)
{
    const QString path = localPath(url);
    if (path.isEmpty() || !QFile::exists(path))
        return {};
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(path);
        // An empty size leaves nothing to render into, so the result is a null image, which
        // paint() skips.
        if (!renderer.isValid() || size.isEmpty())
            return {};
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, which would show through wherever the drawing
        // is transparent.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }
    return QImage(path);
}

} // namespace

RemoteImage::RemoteImage(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void RemoteImage::setLoader(RemoteImageLoader* loader)
{
    if (m_loader == loader)
        return;
    // Without this the former loader would go on triggering repaints.
    if (m_loader)
        disconnect(m_loader, nullptr, this, nullptr);
    m_loader = loader;
    if (m_loader)
        connect(m_loader, &RemoteImageLoader::stateChanged, this, [this] { update(); });
    update();
    Q_EMIT loaderChanged();
}

void RemoteImage::setLoading(const QUrl& url)
{
    if (m_loading == url)
        return;
    m_loading = url;
    update();
    Q_EMIT loadingChanged();
}

void RemoteImage::setFailure(const QUrl& url)
{
    if (m_failure == url)
        return;
    m_failure = url;
    update();
    Q_EMIT failureChanged();
}

QImage RemoteImage::currentImage(const QSize& size) const
{
    // No loader, or one already destroyed, counts as loading.
    const auto state = m_loader ? m_loader->state() : RemoteImageLoader::LoadState::loading;
    switch (state) {
    case RemoteImageLoader::LoadState::loading:
        return imageAt(m_loading, size);
    case RemoteImageLoader::LoadState::success: {
        const QImage downloaded = QImage::fromData(m_loader->data());
        // A successful download whose bytes do not decode falls back to the failure image.
        return downloaded.isNull() ? imageAt(m_failure, size) : downloaded;
    }
    case RemoteImageLoader::LoadState::failure:
        break;
    }
    return imageAt(m_failure, size);
}

void RemoteImage::paint(QPainter* painter)
{
    // Rounded to whole pixels for rendering drawings; drawImage() then stretches the result to the
    // exact bounds.
    const QSize size = boundingRect().size().toSize();
    const QImage image = currentImage(size);
    if (image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), image);
}

} // namespace kit
