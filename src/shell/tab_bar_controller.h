#pragma once

#include "rx/cancellable.h"
#include "shell/view_state_requires_full_screen.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace backend {
class AnalyticsUseCase;
class UserStore;
}

namespace platform {
class NotificationCenter;
}

namespace shell {

class MainScreen;
class SettingsViewState;

// A tab container for a layout with the journey planner as the first tab and settings as the second.
// The app's own start-up does not make it. It follows the main screen's journey planner, reports tab
// selections and keeps its bar out of sight: every path that moves the bar moves it below the screen.
class TabBarController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the main screen it follows")
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(double tabBarY READ tabBarY NOTIFY tabBarFrameChanged)
    Q_PROPERTY(int animationDurationMs READ animationDurationMs NOTIFY tabBarFrameChanged)
    Q_PROPERTY(int animationDelayMs READ animationDelayMs NOTIFY tabBarFrameChanged)
    Q_PROPERTY(bool tabBarUserInteractionEnabled READ tabBarUserInteractionEnabled NOTIFY tabBarFrameChanged)

public:
    static constexpr double defaultScreenHeight = 844;
    static constexpr double defaultTabBarHeight = 49;

    // The app's return to the foreground is heard on the notification centre; all must outlive the
    // controller.
    TabBarController(MainScreen& mainScreen, backend::AnalyticsUseCase& analytics,
                     platform::NotificationCenter& notifications, QObject* parent = nullptr);
    ~TabBarController() override;

    // The interface file's tab items; the journey planner is item 0 and settings item 1.
    void setTabItemCount(int count) { m_tabItemCount = count; }
    void setScreenHeight(double height) { m_screenHeight = height; }
    void setTabBarHeight(double height) { m_tabBarHeight = height; }

    Q_INVOKABLE void viewDidLoad();
    Q_INVOKABLE void traitCollectionDidChange();
    // The tab bar's selection callback.
    Q_INVOKABLE void tabBarDidSelect(int itemIndex);

    int selectedIndex() const { return m_selectedIndex; }
    QString accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    bool currentlyRequiresFullScreen() const { return m_currentlyRequiresFullScreen; }
    double tabBarY() const { return m_tabBarY; }
    int animationDurationMs() const { return m_animationDurationMs; }
    int animationDelayMs() const { return m_animationDelayMs; }
    bool tabBarUserInteractionEnabled() const { return m_userInteractionEnabled; }

    backend::UserStore* userStore() const { return m_userStore; }
    bool hasFullScreenSubscription() const { return m_requiresFullScreenCancellable.has_value(); }

    // Made on first use.
    SettingsViewState& settingsViewState();

Q_SIGNALS:
    void selectedIndexChanged();
    void tabBarFrameChanged();

private:
    void setTabBarHidden(bool hidden, bool animated);
    void reactToSelection();
    void subscribeToViewStateRequiresFullScreenPublisher(ViewStateRequiresFullScreen& viewState);

    MainScreen& m_mainScreen;
    backend::AnalyticsUseCase& m_analytics;
    platform::NotificationCenter& m_notifications;
    backend::UserStore* m_userStore = nullptr;
    std::optional<rx::Cancellable> m_willEnterForegroundNotificationCancellable;
    std::optional<rx::Cancellable> m_requiresFullScreenCancellable;
    bool m_currentlyRequiresFullScreen = false;
    QPointer<SettingsViewState> m_settingsViewState;

    int m_tabItemCount = 2;
    int m_selectedIndex = 0;
    QString m_accessibilityIdentifier;
    double m_screenHeight = defaultScreenHeight;
    double m_tabBarHeight = defaultTabBarHeight;
    double m_tabBarY = defaultScreenHeight - defaultTabBarHeight;
    int m_animationDurationMs = 0;
    int m_animationDelayMs = 0;
    bool m_userInteractionEnabled = true;
    rx::Cancellable m_animationCompletion;
};

} // namespace shell
