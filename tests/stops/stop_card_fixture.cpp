/*
 * Sets up the stop card for its tests: the details store is made first, the card's view state over
 * it, and the requests they cause are resolved by hand through the fake sources. The card's
 * actions and the app-wide modal and alert requests are gathered into the fixture's counters and
 * lists for the tests to read.
 */
#include "stop_card_fixture.h"

#include "kit/ui/modal_presenter.h"
#include "stops/favourite_stops.h"
#include "support/qml_singletons.h"

#include <QFile>

namespace stops_test {

QByteArray fixture(const char* path)
{
    QFile file(QStringLiteral(LUMRA_FIXTURES_DIR "/") + QString::fromLatin1(path));
    // A file that cannot be opened is reported as a failure, but the test goes on and the caller
    // gets an empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

StopCardFixture::StopCardFixture()
{
    network.set(true);
    presentation.setPointOfInterestDetailsCardPresented(true);
    testsupport::appModals()
        .presentModalPublisher()
        .publisher()
        .sink([this](const kit::Modal& modal) { modals.append(modal); })
        .storeIn(subscriptions);
    testsupport::appModals()
        .dismissModalPublisher()
        .publisher()
        .sink([this] { ++dismissals; })
        .storeIn(subscriptions);
    testsupport::appAlerts()
        .presentAlertPublisher()
        .publisher()
        .sink([this](const kit::LumraAlert::Alert& alert) { alerts.append(alert); })
        .storeIn(subscriptions);
}

StopCardFixture::~StopCardFixture()
{
    // The card is built on a reference to the store, so it goes first. The run afterwards lets
    // queued work finish while the fixture's other members still exist.
    card.reset();
    store.reset();
    device.scheduler.runUntilIdle();
}

void StopCardFixture::makeStore()
{
    card.reset();
    store = std::make_unique<stops::PointOfInterestDetailsStore>(
        u"19843"_qs,
        stops::PointOfInterestDetailsStore::Services{details, departureSource, configuration, timetables,
                                                     stops::FavouriteStops::none(), analytics, device.clock},
        QList<model::Route>{}, QList<model::Route>{});
}

void StopCardFixture::makeCard(const stops::JourneySearchEnds* search)
{
    stops::StopCardViewState::Actions actions;
    actions.close = [this] { ++closes; };
    actions.route = [this](auto origin, auto destination) { routes.append({origin, destination}); };
    actions.favourite = [this] { ++favouriteTaps; };
    card = std::make_unique<stops::StopCardViewState>(
        *store, banner, presentation, cards::CardPresentationViewState::Animation{}, features, analytics,
        testsupport::appAlerts(), testsupport::appModals(), disruptionAlerts, actions, search);
}

void StopCardFixture::answerDetails(const QByteArray& body)
{
    // The newest request is the one answered, so after a retry that is the retry; at least one
    // must have been made.
    details.requests.back().resolve(body);
    device.scheduler.runUntilIdle();
}

void StopCardFixture::answerDepartures(const model::ScheduledDepartures& answer)
{
    // The departures request may still be queued, and back() needs it to exist, so the loop runs
    // before resolving as well as after.
    device.scheduler.runUntilIdle();
    departureSource.requests.back().resolve(answer);
    device.scheduler.runUntilIdle();
}

} // namespace stops_test
