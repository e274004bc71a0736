#pragma once

// The app's client of the sample backend on loopback, as the end-to-end tests make it: a fixed Monday
// morning, the identity service, the user store and the API client for one edition. Header-only: only
// tests that link the backend, the kit and the sample backend include it.

#include "backend/http_identity_service.h"
#include "backend/identity_provider.h"
#include "backend/network_manager.h"
#include "backend/user_store.h"
#include "kit/bundle.h"
#include "kit/lumra_static_content.h"
#include "platform/device_info.h"
#include "platform/info_list.h"
#include "platform/manual_clock.h"
#include "platform/memory_secret_store.h"
#include "platform/network_http_client.h"
#include "support/backend_support.h"

#include <QDateTime>
#include <QTimeZone>

#include <memory>
#include <optional>

namespace testsupport {

// The sample city's zone and the morning its backend starts at.
inline const QTimeZone sessionZone{11 * 3600};
inline const QDateTime sessionNow{QDate(2026, 3, 2), QTime(8, 0), sessionZone};

class SampleBackendSession : public BackendTest {
protected:
    // Starts the backend and the identity service for the edition and makes the client; a failure of
    // the test when the backend cannot listen.
    void startFor(const QString& flavour)
    {
        platform::InfoList::install({{QStringLiteral("APP_FLAVOUR"), flavour},
                                     {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.3.1")},
                                     {QStringLiteral("CFBundleVersion"), QStringLiteral("456")}});
        kit::LumraStaticContent::resetCacheForTesting();
        kit::Bundle::resetCacheForTesting();
        ASSERT_TRUE(server.start(sessionNow));
        auto service = std::make_shared<backend::HttpIdentityService>(
            server->identityBase(), http,
            backend::IdentityServiceOptions{QStringLiteral("lumra-dev"), QStringLiteral("1:lumra:linux"),
                                            QStringLiteral("development-key")},
            defaults, secrets);
        backend::FirebaseProvider::Options identityOptions;
        identityOptions.appVerificationDisabledForTesting = true;
        identity = backend::FirebaseProvider::create(service, defaults, identityOptions);
        userStore = std::make_unique<backend::UserStore>(identity, defaults);
        client = makeClient(std::nullopt);
        scheduler.runUntilIdle();
    }

    std::unique_ptr<backend::NetworkManager> makeClient(std::optional<backend::NetworkManager::Headers> extra)
    {
        return std::make_unique<backend::NetworkManager>(http, std::move(extra), *userStore, identity,
                                                         std::make_shared<platform::FixedDeviceInfo>(), clock,
                                                         server->apiBase().toString());
    }

    void TearDown() override
    {
        client.reset();
        userStore.reset();
        platform::InfoList::install({});
        kit::LumraStaticContent::resetCacheForTesting();
        kit::Bundle::resetCacheForTesting();
    }

    platform::ManualClock clock{sessionNow, sessionZone};
    platform::MemorySecretStore secrets;
    SampleBackendOnLoopback server;
    std::shared_ptr<platform::NetworkHttpClient> http = std::make_shared<platform::NetworkHttpClient>();
    std::shared_ptr<backend::FirebaseProvider> identity;
    std::unique_ptr<backend::UserStore> userStore;
    std::unique_ptr<backend::NetworkManager> client;
};

} // namespace testsupport
