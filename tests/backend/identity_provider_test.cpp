/*
 * Tests FirebaseProvider at two depths. Over a scripted service, fields set the next result and
 * lists record what was asked, while run() turns the scheduler until it is idle. Over an HTTP
 * service, the provider talks to a sample backend on loopback, and the tests wait for conditions
 * instead. Between the two come tests of the launch configuration, where a fatal stop is caught as
 * an exception, and of the property list reader. The user defaults carry the verification id from
 * verifying a number to signing in, so those calls depend on their order.
 */
#include "backend/identity_provider.h"
#include "backend/http_identity_service.h"
#include "backend/identity_service_options.h"
#include "backend/property_list.h"
#include "backend/scripted_identity_service.h"
#include "backend_clock.h"
#include "kit/fatal_error.h"
#include "platform/console_capture.h"
#include "platform/info_list.h"
#include "platform/memory_secret_store.h"
#include "platform/memory_user_defaults.h"
#include "platform/network_http_client.h"
#include "rx/virtual_scheduler.h"
#include "scoped_fatal_hook.h"
#include "support/backend_support.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

using backend::BackendError;
using backend::CurrentUserState;
using backend::FirebaseError;
using backend::FirebaseProvider;
using backend::HttpIdentityService;
using backend::IdentityServiceError;
using backend::IdentityServiceOptions;
using backend::ScriptedIdentityService;
using Record = backend::IdentityService::Record;
using testsupport::Outcome;
using testsupport::start;

namespace {

// The user defaults entry that holds the verification id; tests write it to stand for an earlier
// verification and read it to see whether the provider kept it.
const QString verificationKey = QString::fromLatin1(FirebaseProvider::verificationIdKey);

// The provider over a scripted service, recording each state it publishes from the moment the
// fixture is built.
struct ProviderFixture : testsupport::BackendTest {
    std::shared_ptr<ScriptedIdentityService> service = std::make_shared<ScriptedIdentityService>();
    // This provider asks for app verification to be off; a test that needs the default options
    // creates its own.
    std::shared_ptr<FirebaseProvider> provider = FirebaseProvider::create(
        service, defaults, FirebaseProvider::Options{.appVerificationDisabledForTesting = true});
    // An element without a value means the state isn't known yet. An element holding a
    // CurrentUserState without a user means it is known that nobody is signed in.
    QList<std::optional<CurrentUserState>> states;
    // Subscribing delivers the first state at once, so the list must be constructed before this
    // member. Being declared after it, the subscription is also destroyed before the list its
    // callback writes to.
    rx::Cancellable stateSubscription =
        provider->currentUserStatePublisher().sink([this](const auto& s) { states.append(s); });

    // The outcome once the main loop is idle.
    template <class T>
    Outcome<T> run(const rx::Publisher<T, BackendError>& publisher)
    {
        // A publisher that needs more than the scheduler's queued work comes back unfinished
        // rather than blocking. Other work already queued runs too, so an outcome started earlier
        // may finish in here.
        Outcome<T> outcome;
        start(publisher, outcome);
        scheduler.runUntilIdle();
        // Cancelled before the return, so that nothing is delivered to this local outcome once the
        // caller has its result.
        outcome.subscription.cancel();
        return outcome;
    }
};

// The app's information list with one value replaced (an invalid value removes the key), for a scope.
struct ScopedInfoValue {
    // Read from the built-in resource, not from the list installed at the time. The destructor
    // therefore puts back the shipped values, and an inner scope would undo an outer one's change
    // when it ends.
    QVariantMap original;
    ScopedInfoValue(const QString& key, const QVariant& value)
    {
        QFile file(QString::fromLatin1(platform::InfoList::resourcePath));
        // If the resource can't be opened, the original stays empty, and both the change and the
        // restoring work from an empty list.
        if (file.open(QIODevice::ReadOnly))
            original = QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
        QVariantMap changed = original;
        if (value.isValid())
            changed.insert(key, value);
        else
            changed.remove(key);
        platform::InfoList::install(changed);
    }
    ~ScopedInfoValue() { platform::InfoList::install(original); }
};

} // namespace

// --- The provider over a scripted service ---

TEST_F(ProviderFixture, UserStateStartsEmptyThenFollowsTheServiceAndDropsUsersWithoutPhoneNumber)
{
    // Nothing has run yet: this is the value delivered on subscribing, and it says that the state
    // is unknown.
    ASSERT_EQ(states.size(), 1);
    EXPECT_FALSE(states.last().has_value());

    // Running the queue delivers the service's first report, which turns "unknown" into "known,
    // without a user".
    scheduler.runUntilIdle();
    ASSERT_EQ(states.size(), 2);
    ASSERT_TRUE(states.last().has_value());
    EXPECT_FALSE(states.last()->user.has_value());

    // The second field is the phone number. Without one the user counts as nobody: the log gets an
    // error line, and an empty state is published again although it equals the one before.
    service->setCurrentUser(Record{u"uid-2"_qs, std::nullopt, u"a@b.c"_qs, u"A"_qs});
    scheduler.runUntilIdle();
    ASSERT_EQ(states.size(), 3);
    EXPECT_EQ(states.last(), CurrentUserState{});
    EXPECT_TRUE(console.lines().contains(u"ERROR: Firebase User Phone Number Nil"_qs));
    // One line for the service's first report and one for uid-2.
    EXPECT_EQ(console.lines().count(u"State Did Change Listener"_qs), 2);
}

TEST_F(ProviderFixture, AppVerificationIsTurnedOffOnlyWhereAskedFor)
{
    run(provider->verifyPhoneNumber(u"+61400000000"_qs));
    // A service of its own keeps the two recorded lists apart, so each holds exactly the one
    // verification made through its provider.
    auto appService = std::make_shared<ScriptedIdentityService>();
    auto appProvider = FirebaseProvider::create(appService, defaults);
    run(appProvider->verifyPhoneNumber(u"+61400000000"_qs));

    EXPECT_EQ(service->appVerificationDisabledAtVerification, QList<bool>{true});
    EXPECT_EQ(appService->appVerificationDisabledAtVerification, QList<bool>{false});
}

TEST_F(ProviderFixture, VerificationWithoutIdStillSucceedsButLeavesNothingToSignInWith)
{
    // An id from an earlier verification is planted first, to show that an answer without an id
    // clears it instead of leaving it to be used with a new code.
    defaults.setString(verificationKey, u"earlier"_qs);
    service->verification.verificationId = std::nullopt;
    const auto verified = run(provider->verifyPhoneNumber(u"+61400000000"_qs));
    EXPECT_EQ(verified.value, true);
    EXPECT_TRUE(verified.finished());
    EXPECT_FALSE(defaults.contains(verificationKey));

    // The provider refuses by itself when no id is stored: the service's list of sign-ins stays
    // empty.
    const auto signedIn = run(provider->signInWithCredentials(u"123456"_qs));
    EXPECT_EQ(signedIn.error, BackendError(FirebaseError::verificationIdUnavailable));
    EXPECT_TRUE(console.lines().contains(u"No verificationID available"_qs));
    EXPECT_TRUE(service->signIns.isEmpty());
}

TEST_F(ProviderFixture, ASecondVerificationRemovesTheFirstIdAtOnce)
{
    run(provider->verifyPhoneNumber(u"+61400000000"_qs));
    ASSERT_EQ(defaults.string(verificationKey), u"verification-1"_qs);

    Outcome<bool> second;
    // Started but not run: the service's answer is still waiting in the scheduler. The first id
    // must already be gone by now, or the sign-in below would pair a new code with the old
    // verification.
    start(provider->verifyPhoneNumber(u"+61400000000"_qs), second);
    const auto early = run(provider->signInWithCredentials(u"123456"_qs));
    EXPECT_EQ(early.error, BackendError(FirebaseError::verificationIdUnavailable));
    // The run() for the sign-in drained the shared scheduler, and so finished this verification
    // too.
    EXPECT_TRUE(second.finished());
}

TEST_F(ProviderFixture, TheStoredVerificationIdSurvivesARelaunch)
{
    // Planted as if by an earlier launch. The new service has seen no verification, so the id it
    // receives can come only from the user defaults.
    defaults.setString(verificationKey, u"from-last-launch"_qs);
    auto relaunched = std::make_shared<ScriptedIdentityService>();
    auto fresh = FirebaseProvider::create(relaunched, defaults);
    const auto result = run(fresh->signInWithCredentials(u"123456"_qs));
    EXPECT_EQ(result.value, true);
    // Asserted rather than expected, because first() on an empty list isn't allowed.
    ASSERT_EQ(relaunched->signIns.size(), 1);
    EXPECT_EQ(relaunched->signIns.first(), std::make_pair(u"from-last-launch"_qs, u"123456"_qs));
    // A successful sign-in keeps the id.
    EXPECT_TRUE(defaults.contains(verificationKey));
}

TEST_F(ProviderFixture, SignInWithoutAResultingUserFailsWithNoCurrentUser)
{
    run(provider->verifyPhoneNumber(u"+61400000000"_qs));
    // The service now reports neither an error nor a user, which the provider must turn into a
    // failure, not a success.
    service->signInUser = std::nullopt;
    EXPECT_EQ(run(provider->signInWithCredentials(u"1"_qs)).error,
              BackendError(FirebaseError::noCurrentUser));

    const auto wrongCode = ScriptedIdentityService::authError(17044, u"bad code"_qs);
    // The user is still missing here, so getting the service's error shows that it takes
    // precedence over noCurrentUser.
    service->signInError = wrongCode;
    EXPECT_EQ(run(provider->signInWithCredentials(u"2"_qs)).error, BackendError(wrongCode));
}

TEST_F(ProviderFixture, TokenIsTheServicesTokenOrItsErrorOrNilToken)
{
    // With nobody signed in, the provider answers without asking the service.
    EXPECT_EQ(run(provider->getToken(false)).error, BackendError(FirebaseError::noCurrentUser));
    EXPECT_TRUE(service->tokenRequests.isEmpty());

    service->setCurrentUserSilently(Record{u"uid-1"_qs, u"+61400000000"_qs, {}, {}});
    const auto expired = ScriptedIdentityService::authError(17021);
    struct Case {
        ScriptedIdentityService::TokenScript script;
        std::optional<QString> value;
        std::optional<BackendError> error;
    };
    // The script holds a token and an error. In the third row both are set and the error wins, so
    // the token is dropped; in the fourth neither is, which becomes nilToken rather than an empty
    // success.
    const Case cases[] = {
        {{u"tok"_qs, std::nullopt}, u"tok"_qs, std::nullopt},
        {{std::nullopt, expired}, std::nullopt, BackendError(expired)},
        {{u"ignored"_qs, expired}, std::nullopt, BackendError(expired)},
        {{std::nullopt, std::nullopt}, std::nullopt, BackendError(FirebaseError::nilToken)},
    };
    for (const auto& c : cases) {
        service->token = c.script;
        const auto outcome = run(provider->getToken(true));
        EXPECT_EQ(outcome.value, c.value);
        EXPECT_EQ(outcome.error, c.error);
    }
    // Each entry is the argument of one getToken call. The four come from the rows above; the
    // early getToken(false) left none.
    EXPECT_EQ(service->tokenRequests, (QList<bool>{true, true, true, true}));
}

TEST_F(ProviderFixture, ProfileUpdateRepublishesTheUserOnlyWhenBothChangesSucceed)
{
    service->setCurrentUserSilently(Record{u"uid-1"_qs, u"+61400000000"_qs, {}, {}});
    // Delivers the states still queued, so that the count taken next changes only through the
    // profile updates.
    scheduler.runUntilIdle();
    const auto before = states.size();

    // The name change goes through and the e-mail change fails. The update as a whole then reports
    // the e-mail's error and publishes no state, even though the service has taken the name.
    service->emailError = ScriptedIdentityService::authError(17008, u"bad e-mail"_qs);
    const auto failed = run(provider->updateUserProfile(u"Ada"_qs, u"nope"_qs));
    EXPECT_EQ(failed.error, BackendError(*service->emailError));
    EXPECT_EQ(states.size(), before);
    // Both lines are logged once the changes have been answered, the failed one included; the
    // separate "Email Error : " line is what tells the failure.
    EXPECT_TRUE(console.lines().contains(u"Name Updated"_qs));
    EXPECT_TRUE(console.lines().contains(u"Email Updated"_qs));
    EXPECT_TRUE(console.lines().filter(u"Email Error : "_qs).size() == 1);

    service->emailError.reset();
    const auto updated = run(provider->updateUserProfile(u"Ada"_qs, u"ada@example.org"_qs));
    EXPECT_EQ(updated.value, true);
    // Two changes, but a single new state that carries both, so a subscriber sees no half-updated
    // user.
    ASSERT_EQ(states.size(), before + 1);
    ASSERT_TRUE(states.last()->user.has_value());
    EXPECT_EQ(states.last()->user->displayName, u"Ada"_qs);
    EXPECT_EQ(states.last()->user->email, u"ada@example.org"_qs);
    // Deferred: nothing is sent until the publisher is subscribed.
    const auto unsent = provider->updateUserProfile(u"B"_qs, u"b@example.org"_qs);
    // The two names come from the two runs above. A third would mean that building the publisher
    // had already sent the change.
    EXPECT_EQ(service->displayNames.size(), 2);
}

TEST_F(ProviderFixture, FailedSignOutIsOnlyLoggedAndTheVerificationIdGoesInEveryCase)
{
    defaults.setString(verificationKey, u"v"_qs);
    service->signOutError = ScriptedIdentityService::authError(17999, u"busy"_qs);
    // logout() returns nothing, so a failed sign-out shows only in the log. The checks follow
    // without turning the scheduler: the id has to be gone when the call returns.
    provider->logout();
    EXPECT_FALSE(defaults.contains(verificationKey));
    EXPECT_EQ(console.lines().filter(u"Error signing out: "_qs).size(), 1);
}

// --- Configuration at launch ---

TEST(FirebaseProviderInitialise, StopsTheAppOnEachConfigurationError)
{
    // Makes a fatal stop throw FatalStop, so that each row can catch it and the test can go on to
    // the next.
    ScopedFatalHook fatal;
    platform::MemoryUserDefaults defaults;
    platform::MemorySecretStore secrets;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An assertion inside this lambda returns from the lambda only; the test records the failure
    // but carries on.
    const auto write = [&dir](const QString& name, const QByteArray& text) {
        QFile f(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // The smallest list that is accepted: a project id and an app id, and no API key.
    const QByteArray good =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>PROJECT_ID</key><string>p</string>"
        "<key>APP_ID</key><string>a</string></dict></plist>";
    write(u"Good.plist"_qs, good);
    // Complete but for one thing too many: a key in the file is refused, since the key has to come
    // from the configuration.
    write(u"WithKey.plist"_qs,
          "<plist><dict><key>PROJECT_ID</key><string>p</string><key>APP_ID</key><string>a</string>"
          "<key>API_KEY</key><string>leaked</string></dict></plist>");
    // This file and the next two fail in different ways (the root isn't a dictionary, the text
    // isn't a property list, an entry is missing) yet lead to the same message with the file's
    // name.
    write(u"NotADictionary.plist"_qs, "<plist><array><string>p</string></array></plist>");
    write(u"Garbage.plist"_qs, "{not a list");
    write(u"MissingProject.plist"_qs, "<plist><dict><key>APP_ID</key><string>a</string></dict></plist>");

    struct Case {
        QString apiKey;
        QVariant fileName;
        QString message;
    };
    const QString key = u"DevK_TestKey"_qs;
    // Each row has one thing wrong. In the third the file name is the number 7, which counts as no
    // name at all, although a QVariant would convert it to the text "7".
    const Case cases[] = {
        {QString(), u"Good"_qs, u"No Firebase API Key Found In Environment Variables"_qs},
        {key, QVariant(), u"No Firebase Configuration Filename Found"_qs},
        {key, QVariant(7), u"No Firebase Configuration Filename Found"_qs},
        {key, u"Absent"_qs, u"Firebase Configuration File Path Not Found : Absent"_qs},
        {key, u"WithKey"_qs, u"Remove Firebase API Key from WithKey.plist"_qs},
        {key, u"NotADictionary"_qs,
         u"Failed to load Firebase Options from Configuration File : NotADictionary"_qs},
        {key, u"Garbage"_qs, u"Failed to load Firebase Options from Configuration File : Garbage"_qs},
        {key, u"MissingProject"_qs,
         u"Failed to load Firebase Options from Configuration File : MissingProject"_qs},
    };
    for (const auto& c : cases) {
        // Lives for one turn of the loop, so the shipped list is back before the next row replaces
        // the name again.
        ScopedInfoValue info(QString::fromLatin1(FirebaseProvider::optionsFileNameKey), c.fileName);
        FirebaseProvider::Configuration configuration{c.apiKey, dir.path(),
                                                      QUrl(u"http://127.0.0.1:9/identity/v1"_qs), nullptr};
        try {
            FirebaseProvider::initialise(configuration, defaults, secrets);
            // Reached only if initialise() came back instead of stopping.
            ADD_FAILURE() << "no stop for " << c.message.toStdString();
        } catch (const FatalStop& stop) {
            EXPECT_EQ(QString::fromStdString(stop.what()), c.message);
        }
    }

    ScopedInfoValue info(QString::fromLatin1(FirebaseProvider::optionsFileNameKey), u"Good"_qs);
    // The cast gives null for any other kind of service, which the assertion catches before the
    // options are read.
    auto configured = std::dynamic_pointer_cast<HttpIdentityService>(FirebaseProvider::initialise(
        {key, dir.path(), QUrl(u"http://127.0.0.1:9/identity/v1"_qs), nullptr}, defaults, secrets));
    ASSERT_TRUE(configured);
    // The ids come from Good.plist and the key from the configuration, which shows how the two
    // sources are joined.
    EXPECT_EQ(configured->options(), (IdentityServiceOptions{u"p"_qs, u"a"_qs, key}));
    EXPECT_EQ(configured->base(), QUrl(u"http://127.0.0.1:9/identity/v1"_qs));
}

TEST(FirebaseProviderInitialise, EveryEditionShipsAnOptionsFileWithoutAKey)
{
    for (const char* edition : {"lumra", "qorin", "vesk"}) {
        // The name in the information list has no extension; ".plist" is added to it, here and in
        // the check at the end of this test.
        const QString path = QString::fromLatin1(FirebaseProvider::optionsResourceDirectory) +
                             u"/IdentityService-"_qs + QLatin1String(edition) + u".plist"_qs;
        const auto dictionary = backend::PropertyList::readDictionaryFile(path);
        ASSERT_TRUE(dictionary) << path.toStdString();
        // Checked on the raw dictionary, apart from whether the options themselves can be loaded
        // from the file.
        EXPECT_FALSE(dictionary->contains(u"API_KEY"_qs));
        EXPECT_TRUE(IdentityServiceOptions::fromFile(path).has_value());
    }
    // The app's information list (as built, whatever other tests installed) names its edition's file.
    QFile info(QString::fromLatin1(platform::InfoList::resourcePath));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    // A missing entry or one that isn't a string gives an empty name, so the check below covers
    // both.
    const QString name = QJsonDocument::fromJson(info.readAll())
                             .object()
                             .value(QLatin1String(FirebaseProvider::optionsFileNameKey))
                             .toString();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(QFile::exists(QString::fromLatin1(FirebaseProvider::optionsResourceDirectory) + u'/' + name +
                              u".plist"_qs))
        << name.toStdString();
}

TEST(PropertyListTest, ReadsTheValueKindsAndRefusesOtherDocuments)
{
    // One key for each kind of value, with an array and a dictionary nested inside. The first
    // string also shows that &amp; is read as a plain ampersand.
    const auto dictionary = backend::PropertyList::readDictionary(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>s</key><string>t &amp; u</string><key>i</key><integer>-12</integer><key>r</key><real>1.5</real>"
        "<key>y</key><true/><key>n</key><false/><key>a</key><array><string>x</string><integer>2</integer></"
        "array>"
        "<key>d</key><dict><key>k</key><string>v</string></dict></dict></plist>");
    ASSERT_TRUE(dictionary);
    // Comparing QVariants checks the type as well as the text; the numbers below are converted
    // first, so their stored type is left open.
    EXPECT_EQ(dictionary->value(u"s"_qs), QVariant(u"t & u"_qs));
    EXPECT_EQ(dictionary->value(u"i"_qs).toLongLong(), -12);
    EXPECT_EQ(dictionary->value(u"r"_qs).toDouble(), 1.5);
    EXPECT_EQ(dictionary->value(u"y"_qs), QVariant(true));
    EXPECT_EQ(dictionary->value(u"n"_qs), QVariant(false));
    EXPECT_EQ(dictionary->value(u"a"_qs).toList().size(), 2);
    EXPECT_EQ(dictionary->value(u"d"_qs).toMap().value(u"k"_qs), QVariant(u"v"_qs));

    // In order: no document, a root that isn't a dictionary, no plist element, a key without a
    // value, a text that breaks off, an integer that isn't a number, and a value without a key.
    // Each must give no dictionary at all, not a partial one.
    for (const char* bad : {"", "<plist><array/></plist>", "<dict><key>a</key><string>b</string></dict>",
                            "<plist><dict><key>a</key></dict></plist>", "<plist><dict><key>a</key><string>b",
                            "<plist><dict><key>i</key><integer>x</integer></dict></plist>",
                            "<plist><dict><string>b</string></dict></plist>"})
        EXPECT_FALSE(backend::PropertyList::readDictionary(bad).has_value()) << bad;
}

// --- The identity protocol against the sample backend ---

namespace {

// The provider over real HTTP to a sample backend on loopback. The user defaults and the secret
// store belong to the fixture, so they outlast any single service made from it.
struct IdentityProtocolFixture : testsupport::BackendTest {
    platform::MemorySecretStore secrets;
    testsupport::SampleBackendOnLoopback server;
    std::shared_ptr<platform::NetworkHttpClient> http = std::make_shared<platform::NetworkHttpClient>();
    QStringList serverLog;

    void SetUp() override
    {
        // The backend's clock starts at a fixed time, so tests can move it without depending on
        // the day they run. If the start fails, the assertion keeps the test body from running.
        ASSERT_TRUE(server.start(QDateTime::fromString(u"2026-03-02T08:00:00+11:00"_qs, Qt::ISODate),
                                 [this](const QString& line) { serverLog.append(line); }));
    }

    // Services made here share the stores, so a second one stands for another launch of the same
    // app. An empty address means the backend's own, which can be asked for only after SetUp has
    // started it.
    std::shared_ptr<HttpIdentityService> makeService(QUrl base = {})
    {
        return std::make_shared<HttpIdentityService>(base.isEmpty() ? server->identityBase() : base, http,
                                                     IdentityServiceOptions{u"p"_qs, u"a"_qs, u"k"_qs},
                                                     defaults, secrets);
    }

    // Turns the event loop and the main scheduler until the condition holds (loopback answers only).
    bool waitFor(const std::function<bool()>& condition) { return settle(condition, 10000); }

    // Hides the base class's function of this name to give every wait here the same limit of
    // 10000; the call inside has to name the base class, or it would not reach it.
    template <class T>
    Outcome<T> await(const rx::Publisher<T, BackendError>& publisher)
    {
        return BackendTest::await(publisher, 10000);
    }

    // Uses expectations because an assertion can't leave a function that returns a value. A failed
    // step is recorded, and the caller still gets a provider, though one without a signed-in user.
    std::shared_ptr<FirebaseProvider> signedInProvider(const std::shared_ptr<HttpIdentityService>& service)
    {
        auto provider = FirebaseProvider::create(service, defaults);
        EXPECT_EQ(await(provider->verifyPhoneNumber(u"+61400000001"_qs)).value, true);
        EXPECT_EQ(await(provider->signInWithCredentials(u"123456"_qs)).value, true);
        return provider;
    }
};

} // namespace

TEST_F(IdentityProtocolFixture, SignsInUpdatesTheProfileStaysSignedInAcrossLaunchesAndSignsOut)
{
    auto service = makeService();
    auto provider = FirebaseProvider::create(service, defaults);
    std::optional<CurrentUserState> state;
    // The subscription is held in a variable because the state is followed to the end of the test;
    // the callback writes to the optional declared before it.
    auto states = provider->currentUserStatePublisher().sink([&state](const auto& s) { state = s; });
    ASSERT_TRUE(waitFor([&state] { return state.has_value(); }));
    EXPECT_FALSE(state->user.has_value());

    EXPECT_EQ(await(provider->verifyPhoneNumber(u"+61400000001"_qs)).value, true);
    EXPECT_FALSE(defaults.string(verificationKey).isEmpty());
    // The code used below is the one the backend writes to its log, as no message is really sent.
    EXPECT_TRUE(serverLog.contains(u"[identity] code for +61400000001: 123456"_qs));
    EXPECT_EQ(await(provider->signInWithCredentials(u"123456"_qs)).value, true);
    // The sign-in can finish before the new state has been delivered, so the state is waited for.
    ASSERT_TRUE(waitFor([&state] { return state->user.has_value(); }));
    EXPECT_EQ(state->user->phoneNumber, u"+61400000001"_qs);
    EXPECT_FALSE(state->user->hasDetails());
    // The refresh token is a secret: kept in the secret store, never in the user defaults.
    const QString refreshTokenKey = QString::fromLatin1(HttpIdentityService::refreshTokenKey);
    ASSERT_TRUE(secrets.secret(refreshTokenKey).has_value());
    // The session in the user defaults holds the profile; the loop goes through all its values, so
    // the token can't slip in under another name.
    const QVariantMap storedSession =
        defaults.value(QString::fromLatin1(HttpIdentityService::sessionKey)).toMap();
    EXPECT_EQ(storedSession.value(u"phoneNumber"_qs), u"+61400000001"_qs);
    for (const QVariant& value : storedSession)
        EXPECT_NE(value.toString(), *secrets.secret(refreshTokenKey));

    const auto token = await(provider->getToken(false));
    ASSERT_TRUE(token.value.has_value());
    EXPECT_FALSE(token.value->isEmpty());
    // The backend takes the identity token for the signed-in user.
    EXPECT_EQ(await(provider->getToken(false)).value, token.value);
    // Without forcing, the same token is handed out again, as the line above shows. Forcing must
    // bring a different one.
    EXPECT_NE(await(provider->getToken(true)).value, token.value);

    EXPECT_EQ(await(provider->updateUserProfile(u"Ada"_qs, u"ada@example.org"_qs)).value, true);
    // Checked without waiting: the new state has to be published by the time the update reports
    // success.
    ASSERT_TRUE(state->user.has_value());
    EXPECT_EQ(state->user->displayName, u"Ada"_qs);
    EXPECT_EQ(state->user->email, u"ada@example.org"_qs);

    // A relaunch finds the user signed in.
    auto relaunched = makeService();
    // The user is there as soon as the service is constructed, before any event loop turn, so it
    // comes from the stores and not from the backend.
    ASSERT_TRUE(relaunched->currentUser().has_value());
    EXPECT_EQ(relaunched->currentUser()->uid, state->user->id);
    EXPECT_EQ(relaunched->currentUser()->displayName, u"Ada"_qs);

    // The service forgets the user at once, while the published state and the backend's log follow
    // later and are waited for.
    provider->logout();
    EXPECT_FALSE(service->currentUser().has_value());
    ASSERT_TRUE(waitFor([&state] { return !state->user.has_value(); }));
    EXPECT_EQ(await(provider->getToken(false)).error, BackendError(FirebaseError::noCurrentUser));
    ASSERT_TRUE(waitFor([this] { return serverLog.filter(u"[identity] signed out"_qs).size() == 1; }));
    // A later launch must find neither the user nor the refresh token, or signing out would last
    // only as long as this service.
    EXPECT_FALSE(makeService()->currentUser().has_value());
    EXPECT_FALSE(secrets.secret(refreshTokenKey).has_value());
}

TEST_F(IdentityProtocolFixture, ServiceErrorsArriveWithTheirDomainAndCode)
{
    auto provider = FirebaseProvider::create(makeService(), defaults);
    // The number lacks the leading + and country code, and the backend's refusal must reach the
    // caller as an identity error with its code intact.
    const auto badNumber = await(provider->verifyPhoneNumber(u"0400 000 001"_qs));
    ASSERT_TRUE(badNumber.error && badNumber.error->identityError());
    EXPECT_TRUE(badNumber.error->identityError()->isAuthError(17042));

    ASSERT_EQ(await(provider->verifyPhoneNumber(u"+61400000001"_qs)).value, true);
    // Any code but 123456 is wrong here. The error is asserted to be an identity error first,
    // because the next line dereferences it.
    const auto wrongCode = await(provider->signInWithCredentials(u"000000"_qs));
    ASSERT_TRUE(wrongCode.error && wrongCode.error->identityError());
    EXPECT_TRUE(wrongCode.error->identityError()->isAuthError(17044));
    // A wrong code does not use the verification up.
    EXPECT_EQ(await(provider->signInWithCredentials(u"123456"_qs)).value, true);
}

TEST_F(IdentityProtocolFixture, ChangingTheEmailLongAfterSignInNeedsARecentSignIn)
{
    auto provider = signedInProvider(makeService());
    // Moves only the backend's clock, so the sign-in grows old without the test waiting for it.
    server->clock().advance(400);
    // The name is sent along, but the refused e-mail change is enough to fail the whole update.
    const auto outcome = await(provider->updateUserProfile(u"Ada"_qs, u"ada@example.org"_qs));
    ASSERT_TRUE(outcome.error && outcome.error->identityError());
    EXPECT_TRUE(outcome.error->identityError()->isAuthError(IdentityServiceError::requiresRecentLogin));
}

TEST_F(IdentityProtocolFixture, ARefreshTokenSignedOutElsewhereSignsTheUserOut)
{
    auto service = makeService();
    auto provider = signedInProvider(service);
    std::optional<CurrentUserState> state;
    auto states = provider->currentUserStatePublisher().sink([&state](const auto& s) { state = s; });
    // The state is tested for a value first, since the callback may not have run when the
    // condition is first asked.
    ASSERT_TRUE(waitFor([&state] { return state && state->user.has_value(); }));

    // The same session ended from another instance (another launch of the app).
    auto other = makeService();
    // This instance took the session from the shared stores. The first service isn't told, so it
    // still holds its user and token.
    other->signOut();
    // The backend must have ended the session before the token is asked for; otherwise the refresh
    // could get there first and succeed.
    ASSERT_TRUE(waitFor([this] { return serverLog.filter(u"[identity] signed out"_qs).size() == 1; }));

    // Forced, because the first service could answer from the token it still holds and never learn
    // that the session is over.
    const auto token = await(provider->getToken(true));
    ASSERT_TRUE(token.error && token.error->identityError());
    EXPECT_TRUE(token.error->identityError()->isAuthError(17017));
    // The refused refresh signs the user out here too, with no call to logout(), and the provider
    // publishes that.
    ASSERT_TRUE(waitFor([&state] { return !state->user.has_value(); }));
}

TEST_F(IdentityProtocolFixture, TransportFailuresAreTheNetworkError)
{
    // Loopback port 1 stands for a backend that can't be reached; the connection fails before any
    // HTTP answer exists.
    auto provider =
        FirebaseProvider::create(makeService(QUrl(u"http://127.0.0.1:1/identity/v1"_qs)), defaults);
    const auto outcome = await(provider->verifyPhoneNumber(u"+61400000001"_qs));
    ASSERT_TRUE(outcome.error && outcome.error->identityError());
    // The transport failure arrives in the identity service's own error domain, so callers handle
    // it like its other errors.
    EXPECT_TRUE(outcome.error->identityError()->isAuthError(IdentityServiceError::networkError));
}
