#pragma once

#include <QString>

namespace backend {

// The social-network service's app id, display name and URL-scheme suffix.
class FacebookConfigurationProviding {
public:
    virtual ~FacebookConfigurationProviding() = default;
    virtual QString facebookAppID() const = 0;
    virtual QString facebookAppName() const = 0;
    virtual QString facebookURLScheme() const = 0;
};

// The build's configuration: the app id, "lumra", and "fb" followed by the app id.
struct FacebookConfigurationClient final : FacebookConfigurationProviding {
    static constexpr const char* missingAppIdMessage = "No Facebook App ID Found In Environment Variables";

    // From the build's app id.
    FacebookConfigurationClient();
    // An empty app id writes a console line; the service then runs without one.
    explicit FacebookConfigurationClient(const QString& appId);

    QString appID;
    QString appName;
    QString urlScheme;

    QString facebookAppID() const override { return appID; }
    QString facebookAppName() const override { return appName; }
    QString facebookURLScheme() const override { return urlScheme; }
};

} // namespace backend
