#pragma once

#include "kit/ui/remote_image_loader.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace kit {

// An image by its loader's state: the loading image, the downloaded image, or the failure image
// (also for bytes that are not an image), stretched to fill the item.
class RemoteImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kit::RemoteImageLoader* loader READ loader WRITE setLoader NOTIFY loaderChanged)
    Q_PROPERTY(QUrl loading READ loading WRITE setLoading NOTIFY loadingChanged)
    Q_PROPERTY(QUrl failure READ failure WRITE setFailure NOTIFY failureChanged)

public:
    explicit RemoteImage(QQuickItem* parent = nullptr);

    RemoteImageLoader* loader() const { return m_loader; }
    void setLoader(RemoteImageLoader* loader);
    QUrl loading() const { return m_loading; }
    void setLoading(const QUrl& url);
    QUrl failure() const { return m_failure; }
    void setFailure(const QUrl& url);

    // The image for the loader's present state, drawn at the given size.
    QImage currentImage(const QSize& size) const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void loaderChanged();
    void loadingChanged();
    void failureChanged();

private:
    QPointer<RemoteImageLoader> m_loader;
    QUrl m_loading;
    QUrl m_failure;
};

} // namespace kit
