#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace backend {

// What the identity service is configured with: the app's project and app ids from the options file
// in the app package, and the API key from the build.
struct IdentityServiceOptions {
    static constexpr const char* projectIdKey = "PROJECT_ID";
    static constexpr const char* appIdKey = "APP_ID";
    // Never in the file: the key comes from the build only.
    static constexpr const char* apiKeyKey = "API_KEY";

    QString projectId;
    QString appId;
    QString apiKey;

    // Nothing when a required text is missing or empty.
    static std::optional<IdentityServiceOptions> fromDictionary(const QVariantMap& dictionary);
    static std::optional<IdentityServiceOptions> fromFile(const QString& path);

    friend bool operator==(const IdentityServiceOptions&, const IdentityServiceOptions&) = default;
};

} // namespace backend
