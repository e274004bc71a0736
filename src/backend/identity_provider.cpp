/*
 * Turns the callback-style identity service into publishers and keeps the signed-in user as a
 * current value. Phone sign-in takes two steps that share one entry in the user defaults:
 * verifyPhoneNumber stores the id the service hands out, and signInWithCredentials reads it back
 * to send along with the code. User state arrives through the listener set up in create, and is
 * sent again from here after a profile change. The futures hold the service and not the provider,
 * so a request can still finish once the provider is gone. initialise builds a service from the
 * build's key and an options file.
 */
#include "backend/identity_provider.h"

#include "backend/http_identity_service.h"
#include "backend/identity_service_options.h"
#include "backend/property_list.h"
#include "kit/fatal_error.h"
#include "platform/build_config.h"
#include "platform/console.h"
#include "platform/environment_secrets.h"
#include "platform/info_list.h"
#include "platform/network_http_client.h"
#include "platform/secret_store.h"
#include "platform/user_defaults.h"

#include "rx/combine_latest.h"
#include "rx/deferred.h"
#include "rx/fail.h"
#include "rx/future.h"
#include <QDir>
#include <QFile>

namespace backend {

namespace {

QString errorText(const IdentityServiceError& e)
{
    return BackendError(e).description();
}

QString verificationKey()
{
    return QLatin1String(FirebaseProvider::verificationIdKey);
}

} // namespace

FirebaseProvider::FirebaseProvider(std::shared_ptr<IdentityService> service, platform::UserDefaults& defaults,
                                   Options options)
    : m_service(std::move(service))
    , m_defaults(defaults)
    , m_options(options)
{
}

std::shared_ptr<FirebaseProvider> FirebaseProvider::create(std::shared_ptr<IdentityService> service,
                                                           platform::UserDefaults& defaults)
{
    return create(std::move(service), defaults, Options());
}

std::shared_ptr<FirebaseProvider> FirebaseProvider::create(std::shared_ptr<IdentityService> service,
                                                           platform::UserDefaults& defaults, Options options)
{
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<FirebaseProvider> provider(new FirebaseProvider(std::move(service), defaults, options));
    // Must follow the construction: weak_from_this yields an empty pointer until a shared_ptr owns
    // the object, so registering in the constructor would leave a listener that never sends a
    // state.
    provider->registerListener();
    return provider;
}

void FirebaseProvider::registerListener()
{
    // The weak pointer keeps the service's listener from holding the provider alive. A state is
    // sent for an empty u too, so the subject's initial nullopt means that nothing was reported
    // yet, which differs from being signed out.
    m_service->addStateDidChangeListener(
        [weak = weak_from_this()](const std::optional<IdentityService::Record>& u) {
            platform::Console::print("State Did Change Listener");
            if (auto self = weak.lock())
                self->m_currentUserState.send(CurrentUserState{model::User::fromIdentityRecord(u)});
        });
}

FirebaseProvider::Configuration FirebaseProvider::Configuration::build()
{
    return Configuration{QString(EnvironmentSecrets::FirebaseApiKey),
                         QString::fromLatin1(optionsResourceDirectory),
                         QUrl(QString(BuildConfig::identityBase)), nullptr};
}

std::shared_ptr<IdentityService> FirebaseProvider::initialise(const Configuration& configuration,
                                                              platform::UserDefaults& defaults,
                                                              platform::SecretStore& secrets)
{
    if (configuration.apiKey.isEmpty())
        kit::fatalError(QStringLiteral("No Firebase API Key Found In Environment Variables"));
    // A missing entry gives an invalid QVariant, whose type is not QString, so the next check
    // catches both an absent and a wrongly typed name.
    const QVariant fileName = platform::InfoList::value(QLatin1String(optionsFileNameKey));
    if (fileName.typeId() != QMetaType::QString)
        kit::fatalError(QStringLiteral("No Firebase Configuration Filename Found"));
    const QString name = fileName.toString();
    // With the folder ":/lumra/identity" and the name "Dev" this is ":/lumra/identity/Dev.plist".
    // An empty name would give ".plist", hence the separate check for it.
    const QString path = QDir(configuration.resourceDirectory).filePath(name + QStringLiteral(".plist"));
    if (name.isEmpty() || !QFile::exists(path))
        kit::fatalError(QStringLiteral("Firebase Configuration File Path Not Found : ") + name);
    // The key is set from the build's constants only.
    if (const auto dictionary = PropertyList::readDictionaryFile(path);
        dictionary && dictionary->contains(QLatin1String(IdentityServiceOptions::apiKeyKey)))
        kit::fatalError(QStringLiteral("Remove Firebase API Key from ") + name + QStringLiteral(".plist"));
    auto options = IdentityServiceOptions::fromFile(path);
    if (!options)
        kit::fatalError(QStringLiteral("Failed to load Firebase Options from Configuration File : ") + name);
    // fromFile leaves the key empty, so it has to be filled in before the options are copied into
    // the service.
    options->apiKey = configuration.apiKey;
    auto http = configuration.http ? configuration.http : std::make_shared<platform::NetworkHttpClient>();
    return std::make_shared<HttpIdentityService>(configuration.serviceBase, std::move(http), *options,
                                                 defaults, secrets);
}

rx::Publisher<bool, BackendError> FirebaseProvider::verifyPhoneNumber(const QString& phoneNumber)
{
    m_service->setAppVerificationDisabledForTesting(m_options.appVerificationDisabledForTesting);
    // Happens at the call itself, before the service answers: until a new id is stored,
    // signInWithCredentials fails with verificationIdUnavailable and cannot pair a new code with
    // an old id.
    m_defaults.remove(verificationKey());
    auto service = m_service;
    // Captures the address of the defaults, as the completion may run after the provider is gone;
    // this is why they must outlive it.
    return rx::Future<bool, BackendError>(
        [service, phoneNumber, defaults = &m_defaults](rx::Promise<bool, BackendError> promise) {
            service->verifyPhoneNumber(
                phoneNumber, [promise, defaults](const std::optional<QString>& id,
                                                 const std::optional<IdentityServiceError>& error) {
                    if (error) {
                        platform::Console::print(QStringLiteral("Error :"), errorText(*error));
                        promise.reject(*error);
                        return;
                    }
                    if (id)
                        defaults->setString(verificationKey(), *id);
                    else
                        defaults->remove(verificationKey());
                    platform::Console::print("Sign In using verificationID and the code sent to the user");
                    promise.resolve(true);
                });
        });
}

rx::Publisher<bool, BackendError> FirebaseProvider::signInWithCredentials(const QString& verificationCode)
{
    // The id is read when the method is called, so a later verification does not change a
    // publisher already returned. A refused code leaves the id stored, and another code can be
    // tried with it.
    const QVariant stored = m_defaults.value(verificationKey());
    if (!stored.isValid()) {
        platform::Console::print("No verificationID available");
        return rx::Fail<bool, BackendError>(FirebaseError::verificationIdUnavailable);
    }
    auto service = m_service;
    const QString verificationId = platform::UserDefaults::toString(stored);
    return rx::Future<bool, BackendError>(
        [service, verificationId, verificationCode](rx::Promise<bool, BackendError> p) {
            // Success needs both no error and a current user, so true is never published while the
            // service reports nobody signed in.
            service->signIn(verificationId, verificationCode,
                            [service, p](const std::optional<IdentityServiceError>& error) {
                                if (error)
                                    p.reject(*error);
                                else if (service->currentUser())
                                    p.resolve(true);
                                else
                                    p.reject(FirebaseError::noCurrentUser);
                            });
        });
}

rx::Publisher<QString, BackendError> FirebaseProvider::getToken(bool forceRefresh)
{
    if (!m_service->currentUser())
        return rx::Fail<QString, BackendError>(FirebaseError::noCurrentUser);
    auto service = m_service;
    return rx::Future<QString, BackendError>([service, forceRefresh](rx::Promise<QString, BackendError> p) {
        // An error takes precedence over a token; an answer with neither becomes nilToken, so the
        // promise is settled in every case.
        service->getIDToken(forceRefresh, [p](const std::optional<QString>& token,
                                              const std::optional<IdentityServiceError>& error) {
            if (error)
                p.reject(*error);
            else if (token)
                p.resolve(*token);
            else
                p.reject(FirebaseError::nilToken);
        });
    });
}

rx::Publisher<bool, BackendError> FirebaseProvider::updateUserProfile(const QString& displayName,
                                                                      const QString& email)
{
    if (!m_service->currentUser())
        return rx::Fail<bool, BackendError>(FirebaseError::noCurrentUser);
    auto service = m_service;
    // Deferred puts off making the future, and with it the request, until someone subscribes.
    // Without a subscriber the name is not sent; the e-mail below works the same way.
    const auto name = rx::Deferred<bool, BackendError>([service, displayName] {
        return rx::Future<bool, BackendError>([service, displayName](rx::Promise<bool, BackendError> p) {
            service->updateDisplayName(displayName, [p](const std::optional<IdentityServiceError>& error) {
                platform::Console::print("Name Updated");
                if (error) {
                    platform::Console::print(QStringLiteral("Name Error :"), errorText(*error));
                    p.reject(*error);
                } else {
                    p.resolve(true);
                }
            });
        });
    });
    const auto mail = rx::Deferred<bool, BackendError>([service, email] {
        return rx::Future<bool, BackendError>([service, email](rx::Promise<bool, BackendError> p) {
            service->updateEmail(email, [p](const std::optional<IdentityServiceError>& error) {
                platform::Console::print("Email Updated");
                if (error) {
                    platform::Console::print(QStringLiteral("Email Error :"), errorText(*error));
                    p.reject(*error);
                } else {
                    p.resolve(true);
                }
            });
        });
    });
    // Once both changes succeeded, the new name and e-mail reach the session through the user state.
    rx::EventHandlers<bool, BackendError> republish;
    // Reads the record back from the service and does not build it from the arguments, so
    // subscribers see what the service holds. If the name succeeds but the e-mail fails, the
    // completion is a failure and no state is sent.
    republish.onCompletion = [weak = weak_from_this()](const rx::Completion<BackendError>& c) {
        if (c.isFailure())
            return;
        if (auto self = weak.lock())
            self->m_currentUserState.send(
                CurrentUserState{model::User::fromIdentityRecord(self->m_service->currentUser())});
    };
    // A pair appears only after both requests have given a value. Each resolves with true or
    // fails, so the result is a single true or the error.
    return rx::combineLatest<BackendError, bool, bool>(name, mail)
        .map([](const std::tuple<bool, bool>& both) { return std::get<0>(both) && std::get<1>(both); })
        .handleEvents(std::move(republish));
}

void FirebaseProvider::logout()
{
    // A sign-out error is only logged. The verification id is removed either way, so the next
    // phone sign-in has to start with verifyPhoneNumber.
    if (const auto error = m_service->signOut())
        platform::Console::print(QStringLiteral("Error signing out:"), errorText(*error));
    m_defaults.remove(verificationKey());
}

} // namespace backend
