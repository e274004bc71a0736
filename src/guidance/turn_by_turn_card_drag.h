#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace guidance {

// Where the guidance card rests: low (its top at lowPadding) or pulled up (at fullPadding), and where a
// drag leaves it. Lengths are points from the top of the screen.
class TbTCardDrag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal lowPadding READ lowPadding WRITE setLowPadding NOTIFY lowPaddingChanged)
    Q_PROPERTY(qreal fullPadding MEMBER m_fullPadding NOTIFY fullPaddingChanged)
    Q_PROPERTY(bool isUp READ isUp NOTIFY topPaddingChanged)
    Q_PROPERTY(qreal topPadding READ topPadding NOTIFY topPaddingChanged)
    // The last change came from a lifted finger: the view animates it.
    Q_PROPERTY(bool settling READ settling NOTIFY topPaddingChanged)

public:
    // A drag starts after this many points and moves the card to the other rest when longer than
    // switchTravel.
    static constexpr qreal dragThreshold = 20;
    static constexpr qreal switchTravel = 150;

    explicit TbTCardDrag(QObject* parent = nullptr);

    qreal lowPadding() const { return m_lowPadding; }
    void setLowPadding(qreal padding);
    bool isUp() const { return m_isUp; }
    qreal topPadding() const { return m_topPadding; }
    bool settling() const { return m_settling; }

    // fingerY: the finger's position from the top of the screen; dy: its travel since the drag began
    // (positive downwards).
    Q_INVOKABLE void dragChanged(qreal fingerY, qreal dy);
    Q_INVOKABLE void dragEnded(qreal fingerY, qreal dy);

Q_SIGNALS:
    void lowPaddingChanged();
    void fullPaddingChanged();
    void topPaddingChanged();

private:
    void rest(bool up, bool settling);

    qreal m_lowPadding = 0;
    qreal m_fullPadding = 116;
    qreal m_topPadding = 0;
    bool m_isUp = false;
    bool m_settling = false;
};

} // namespace guidance
