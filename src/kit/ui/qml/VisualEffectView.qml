pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// A translucent material laid over what is behind it. Without a shader pipeline the content behind is
// not blurred; the material's tint gives the same separation.
Rectangle {
    id: root

    enum Effect { None, Light, ExtraLight, Dark, Regular, Prominent }

    property int effect: VisualEffectView.None

    color: {
        switch (effect) {
        case VisualEffectView.Light: return Qt.rgba(0.96, 0.96, 0.97, 0.78)
        case VisualEffectView.ExtraLight: return Qt.rgba(1, 1, 1, 0.85)
        case VisualEffectView.Dark: return Qt.rgba(0.1, 0.1, 0.11, 0.78)
        case VisualEffectView.Regular: return Theme.isDark ? Qt.rgba(0.1, 0.1, 0.11, 0.78) : Qt.rgba(0.96, 0.96, 0.97, 0.78)
        case VisualEffectView.Prominent: return Theme.isDark ? Qt.rgba(0.06, 0.06, 0.07, 0.88) : Qt.rgba(1, 1, 1, 0.9)
        }
        return "transparent"
    }
}
