#pragma once

#include "backend/marketing_analytics_client.h"
#include "backend/analytics_manager.h"
#include "backend/social_analytics_application.h"
#include "backend/social_analytics_client.h"
#include "backend/app_measurement_client.h"
#include "backend/outside_services.h"
#include "platform/device_info.h"
#include "platform/recording_analytics.h"

#include <QStringList>

namespace testsupport {

// An analytics manager over recording services, for the views that are handed one; the services are
// installed while it lives.
class RecordedAnalytics {
public:
    RecordedAnalytics() = default;
    RecordedAnalytics(const RecordedAnalytics&) = delete;
    RecordedAnalytics& operator=(const RecordedAnalytics&) = delete;

    backend::AnalyticsManager& manager() { return m_manager; }

    // App-measurement events with their button label ("name: label"), in order.
    QStringList events() const
    {
        QStringList names;
        for (const auto& e : measurement.events()) {
            const QString label =
                e.parameters ? e.parameters->value(QStringLiteral("button_label")).toString() : QString();
            names.append(label.isEmpty() ? e.name : e.name + QStringLiteral(": ") + label);
        }
        return names;
    }
    QStringList states() const { return marketing.trackedStates(); }

    platform::RecordingAppMeasurement measurement;
    platform::RecordingMarketingAnalytics marketing;
    platform::RecordingSocialNetworkAnalytics social;

private:
    platform::FixedDeviceInfo m_device;
    backend::ScopedOutsideServices m_services{
        {&measurement, &marketing, &social, nullptr, nullptr, &m_device}};
    backend::SocialNetworkApplicationDelegate m_application{social};
    backend::AnalyticsManager m_manager{
        std::make_unique<backend::AdobeClient>(marketing, m_device, QString()),
        std::make_unique<backend::FacebookClient>(m_application, social,
                                                  backend::FacebookConfigurationClient(QStringLiteral("1"))),
        std::make_unique<backend::FirebaseClient>()};
};

} // namespace testsupport
