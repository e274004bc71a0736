#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace journeys {

// The drag rules of the journey details card, which rests at full screen, normal or minimized. Lengths
// are top paddings in points from the top of the card's container (a larger one puts the card lower).
// While a finger drags, the card follows it only from full screen (once the finger went further down
// than the top strip) and from minimized (once it went up); when the finger lifts the card snaps to
// the position that the end point and the drag's length select, and reports whether it is full screen.
class JourneyExpandableCardDrag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal topPaddingForFullScreen MEMBER m_topPaddingForFullScreen NOTIFY paddingsChanged)
    Q_PROPERTY(qreal topPaddingForNormal MEMBER m_topPaddingForNormal NOTIFY paddingsChanged)
    Q_PROPERTY(qreal topPaddingForMinimized MEMBER m_topPaddingForMinimized NOTIFY paddingsChanged)
    Q_PROPERTY(qreal topExtraAppendingViewHeight MEMBER m_topExtraAppendingViewHeight NOTIFY paddingsChanged)
    // The height of the main screen: a finger below it is not followed.
    Q_PROPERTY(qreal screenHeight MEMBER m_screenHeight NOTIFY paddingsChanged)
    Q_PROPERTY(ViewMode viewMode READ viewMode NOTIFY viewModeChanged)
    // Whether more than the summary shows: any position but minimized.
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY viewModeChanged)
    Q_PROPERTY(qreal topPadding READ topPadding NOTIFY topPaddingChanged)
    // The last change of topPadding is a snap, which the view animates.
    Q_PROPERTY(bool animating READ animating NOTIFY topPaddingChanged)

public:
    enum class ViewMode { fullScreen, normal, minimized };
    Q_ENUM(ViewMode)

    // A drag starts after this many points of movement.
    static constexpr qreal minimumDistance = 20;
    static constexpr qreal snapDistance = 150;

    explicit JourneyExpandableCardDrag(QObject* parent = nullptr);

    void setPaddings(qreal fullScreen, qreal normal, qreal minimized, qreal topExtraAppendingViewHeight,
                     qreal screenHeight);
    // Where the card starts: the position and its padding, before it first comes on screen.
    void start(ViewMode mode, qreal topPadding);
    Q_INVOKABLE void startMinimized(qreal topPadding) { start(ViewMode::minimized, topPadding); }
    Q_INVOKABLE bool isFullScreen() const { return m_viewMode == ViewMode::fullScreen; }

    ViewMode viewMode() const { return m_viewMode; }
    bool isExpanded() const { return m_viewMode != ViewMode::minimized; }
    qreal topPadding() const { return m_topPadding; }
    bool animating() const { return m_animating; }
    qreal paddingFor(ViewMode mode) const;

    // A move of the finger: translation is how far it went since the touch (down positive), location
    // where it is now in the card's own space.
    Q_INVOKABLE void dragChanged(qreal translation, qreal location);
    Q_INVOKABLE void dragEnded(qreal translation, qreal location);
    // The card moves to a position, even the one it rests at.
    Q_INVOKABLE void setViewPosition(journeys::JourneyExpandableCardDrag::ViewMode mode);
    // The paddings changed (a new screen size): the card rests at its position's new padding at once,
    // unreported.
    Q_INVOKABLE void restAtViewMode() { setTopPadding(paddingFor(m_viewMode), false); }
    // A request from outside: true shows the map (minimized), false covers it (full screen).
    Q_INVOKABLE void showMap(bool show);

Q_SIGNALS:
    void paddingsChanged();
    void viewModeChanged();
    void topPaddingChanged();
    // At every move: true when the card went full screen.
    void updateView(bool fullScreen);

private:
    void follow(qreal location);
    void setTopPadding(qreal padding, bool animating);

    qreal m_topPaddingForFullScreen = 0;
    qreal m_topPaddingForNormal = 0;
    qreal m_topPaddingForMinimized = 0;
    qreal m_topExtraAppendingViewHeight = 0;
    qreal m_screenHeight = 0;
    ViewMode m_viewMode = ViewMode::minimized;
    qreal m_topPadding = 0;
    bool m_animating = false;
};

} // namespace journeys
