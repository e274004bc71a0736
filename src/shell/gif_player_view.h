#pragma once

#include "rx/cancellable.h"
#include "shell/animated_image.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace shell {

// Plays an animated image of the app package from its first frame, for ever, each frame list entry
// for one step of the image's timing, on the main scheduler. The image is decoded once, when the item
// is complete; later changes of the name or content mode are not taken.
class GIFPlayerView : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(GIFPlayerViewRepresentable)
    Q_PROPERTY(QString gifName READ gifName WRITE setGifName NOTIFY gifNameChanged)
    Q_PROPERTY(ContentMode contentMode READ contentMode WRITE setContentMode NOTIFY contentModeChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    Q_PROPERTY(int frameCount READ frameCount NOTIFY imageChanged)
    Q_PROPERTY(int frameIndex READ frameIndex NOTIFY frameIndexChanged)

public:
    // The platform's content modes, by their raw values.
    enum class ContentMode { ScaleToFill = 0, ScaleAspectFit = 1, ScaleAspectFill = 2 };
    Q_ENUM(ContentMode)

    explicit GIFPlayerView(QQuickItem* parent = nullptr);
    ~GIFPlayerView() override;

    QString gifName() const { return m_gifName; }
    void setGifName(const QString& name);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);

    bool hasImage() const { return m_image.has_value(); }
    int frameCount() const { return m_image ? int(m_image->frames.size()) : 0; }
    int frameIndex() const { return m_frameIndex; }
    const std::optional<AnimatedImage>& image() const { return m_image; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void gifNameChanged();
    void contentModeChanged();
    void imageChanged();
    void frameIndexChanged();

protected:
    void componentComplete() override;

private:
    void scheduleNextFrame();

    QString m_gifName;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    bool m_made = false;
    std::optional<AnimatedImage> m_image;
    int m_frameIndex = 0;
    rx::Cancellable m_nextFrame;
};

} // namespace shell
