#pragma once

#include <QUrl>
#include <QVariantMap>

namespace kit {

// One modal screen request. The screen is named by its QML component and the initial properties it
// is created with (stores go in as QObject* values); the host creates it and owns the created item.
struct Modal {
    enum class PresentationStyle {
        automatic,
        fullScreen,
        pageSheet,
        formSheet,
        overFullScreen,
        overCurrentContext
    };
    enum class TransitionStyle { coverVertical, flipHorizontal, crossDissolve, partialCurl };

    QUrl view;
    QVariantMap viewProperties;
    PresentationStyle presentationStyle = PresentationStyle::automatic;
    TransitionStyle transitionStyle = TransitionStyle::coverVertical;
};

} // namespace kit
