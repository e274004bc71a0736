/*
 * Runs the search store and the network client against a sample backend on loopback and checks
 * that texts with characters special to a URL arrive unchanged. The store sends its request once
 * the debounce delay has passed in virtual time; the server reports each line of its log to the
 * fixture, and the test reads the query back out of those lines. The answer comes over a real
 * connection, so it is awaited with settle and a condition.
 */
#include "backend/identity_provider.h"
#include "backend/network_manager.h"
#include "backend/scripted_identity_service.h"
#include "backend/user_store.h"
#include "platform/device_info.h"
#include "platform/manual_clock.h"
#include "platform/network_http_client.h"
#include "search/search_destination_store.h"
#include "search_fixture.h"
#include "support/backend_support.h"

#include <QRegularExpression>
#include <QUrlQuery>

using namespace searchtest;

namespace {

// A fixed offset of eleven hours, so no daylight saving rule can shift it: kNow is 21:00 UTC on 1
// March.
const QTimeZone kZone(11 * 3600);
const QDateTime kNow(QDate(2026, 3, 2), QTime(8, 0), kZone);

// The destination search against the sample backend on loopback, through the app's own client.
struct SearchAgainstSampleBackend : testsupport::BackendTest {
    platform::ManualClock clock{kNow, kZone};
    QStringList lines;
    // Declared after lines, which its callback appends to, so the server is destroyed first.
    testsupport::SampleBackendOnLoopback server;
    std::shared_ptr<backend::ScriptedIdentityService> identity =
        std::make_shared<backend::ScriptedIdentityService>();
    std::shared_ptr<backend::FirebaseProvider> provider =
        backend::FirebaseProvider::create(identity, defaults, backend::FirebaseProvider::Options{true});
    backend::UserStore userStore{provider, defaults};
    // Made in SetUp, since its base address comes from the server once that has started.
    std::unique_ptr<backend::NetworkManager> client;
    FakeLocation location;

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test meets a null
        // client.
        ASSERT_TRUE(server.start(kNow, [this](const QString& line) { lines << line; }));
        client = std::make_unique<backend::NetworkManager>(
            std::make_shared<platform::NetworkHttpClient>(), std::nullopt, userStore, provider,
            std::make_shared<platform::FixedDeviceInfo>(), clock, server->apiBase().toString());
        scheduler.runUntilIdle();
    }

    // The "query" the backend read from each place search it was sent.
    QStringList queriesReceived() const
    {
        QStringList queries;
        static const QRegularExpression search(uR"(/places/search\?(\S+))"_qs);
        for (const QString& line : lines) {
            const auto match = search.match(line);
            // An ampersand sent unescaped would cut the value short, leaving "fish " of "fish &
            // chips". QUrlQuery keeps a bare plus as a plus, so "a+b" compares equal only if the
            // plus survived.
            if (match.hasMatch())
                queries << QUrlQuery(match.captured(1)).queryItemValue(u"query"_qs, QUrl::FullyDecoded);
        }
        return queries;
    }
};

TEST_F(SearchAgainstSampleBackend, SearchTextsReachTheBackendIntact)
{
    search::SearchDestinationStore store(*client, location, std::nullopt, clock);
    for (const QString& text : {u"fish & chips"_qs, u"a+b"_qs, u"Town Hall"_qs}) {
        // The check below expects exactly one query, so the lines of the round before have to go.
        lines.clear();
        store.setSearchText(text);
        scheduler.runOneTurn();
        scheduler.advance(search::SearchDestinationStore::debounceDelay);
        // An error ends the wait too, so a failed search is reported below with its description
        // and not as a wait that ran out.
        ASSERT_TRUE(settle([&] { return store.hasPerformedSearch() || store.error(); }))
            << text.toStdString();
        EXPECT_FALSE(store.error()) << store.errorDescription().toStdString();
        EXPECT_EQ(queriesReceived(), QStringList{text});
        // The wait above ends as soon as hasPerformedSearch is true, so this round's search is put
        // away before the next text is typed.
        store.setSearchText(QString());
        scheduler.runUntilIdle();
    }
    // A real place of the sample city is found, with its distance unknown without a position.
    store.setSearchText(u"Town Hall"_qs);
    scheduler.runOneTurn();
    scheduler.advance(search::SearchDestinationStore::debounceDelay);
    ASSERT_TRUE(settle([&] { return store.hasPerformedSearch(); }));
    // Fatal, because first() below needs a list that is not empty.
    ASSERT_FALSE(store.searchResults().isEmpty());
    EXPECT_TRUE(store.searchResults().first()->name().contains(u"Town Hall"_qs));
}

} // namespace
