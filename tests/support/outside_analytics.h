/*
 * Passes each tracking call on to a real analytics manager, so a test can watch what reaches the
 * services beneath it. Construction first settles on a given service or a console one for each of
 * the three, then builds the application delegate and the manager over those choices.
 */
#pragma once

#include "backend/analytics_manager.h"
#include "backend/social_analytics_application.h"
#include "platform/console_analytics.h"
#include "platform/console_capture.h"
#include "platform/device_info.h"

#include <memory>

namespace testsupport {

// The app's analytics manager, made as the app's root makes it, over the services a test hands it; a
// service not given is a console stand-in of its own. The clients' set-up lines are the launch's, not
// the test's: they are not printed.
class OutsideAnalytics final : public backend::AnalyticsUseCase {
public:
    // Given services are borrowed: they must outlive this object, which never deletes them.
    struct Services {
        platform::AppMeasurement* measurement = nullptr;
        platform::MarketingAnalytics* marketing = nullptr;
        platform::SocialNetworkAnalytics* social = nullptr;
    };

    OutsideAnalytics()
        : OutsideAnalytics(Services{})
    {
    }
    explicit OutsideAnalytics(Services services)
        : m_measurement(pick(services.measurement, m_ownMeasurement))
        , m_marketing(pick(services.marketing, m_ownMarketing))
        , m_social(pick(services.social, m_ownSocial))
        , m_application(m_social)
        , m_manager(make())
    {
    }
    OutsideAnalytics(const OutsideAnalytics&) = delete;
    OutsideAnalytics& operator=(const OutsideAnalytics&) = delete;

    void trackEvent(backend::AnalyticsConstants::FacebookEvent event) override
    {
        m_manager->trackEvent(event);
    }
    void trackEvent(backend::AnalyticsConstants::FirebaseEvent event,
                    const std::optional<Parameters>& parameters) override
    {
        m_manager->trackEvent(event, parameters);
    }
    void trackState(const QString& stateName, const std::optional<StateData>& parameters) override
    {
        m_manager->trackState(stateName, parameters);
    }
    void trackScreen(backend::AnalyticsConstants::ScreenName screen) override
    {
        m_manager->trackScreen(screen);
    }

    backend::AnalyticsManager& manager() { return *m_manager; }

private:
    template <class Interface, class Own>
    static Interface& pick(Interface* given, std::unique_ptr<Own>& own)
    {
        if (given)
            return *given;
        own = std::make_unique<Own>();
        return *own;
    }

    std::unique_ptr<backend::AnalyticsManager> make()
    {
        // Lasts until this function returns, after the manager is built, so output from later
        // tracking is outside it.
        const platform::ConsoleCapture launchLines;
        return backend::AnalyticsManager::withBuildSettings(m_marketing, m_device, m_application, m_social,
                                                            m_measurement);
    }

    // The order of these members matters, as they are initialised in this order whatever the
    // constructor's list says. The owning pointers must exist before pick() assigns to them, and
    // make() needs the services, device and application ready. Destruction runs backwards, so the
    // manager goes before what it was built over.
    std::unique_ptr<platform::ConsoleAppMeasurement> m_ownMeasurement;
    std::unique_ptr<platform::ConsoleMarketingAnalytics> m_ownMarketing;
    std::unique_ptr<platform::ConsoleSocialNetworkAnalytics> m_ownSocial;
    platform::AppMeasurement& m_measurement;
    platform::MarketingAnalytics& m_marketing;
    platform::SocialNetworkAnalytics& m_social;
    platform::FixedDeviceInfo m_device;
    backend::SocialNetworkApplicationDelegate m_application;
    std::unique_ptr<backend::AnalyticsManager> m_manager;
};

} // namespace testsupport
