#include "app_under_test.h"
#include "first_steps.h"
#include "live_nmea_feed.h"
#include "scenario.h"

#include "guidance/nmea_trip_writer.h"
#include "model/encoded_polyline.h"
#include "model/journey_routes.h"
#include "model/json_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <cmath>

namespace scenarios {
namespace {

// How the walk drives the app: keys through the X server, or a screen reader's actions on the
// accessibility bus.
enum class Driving { byKeys, byScreenReader };

// A guided ride by the keyboard alone, or by the screen reader alone: from the planner's bicycle chip to
// the end of the trip, twice in one run, the focus on a named control at every screen on the way. The end
// is the rating sheet's Submit in the "vesk" edition, which asks for the rating after a trip, and the
// arrival card's DONE back to the map in the main edition, which never asks. Only on the real window, in
// either edition and appearance.
class GuidedTripWalk : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {
protected:
    void SetUp() override
    {
        if (!Scenario::onRealWindow())
            GTEST_SKIP() << "only on the real window, with its X server and accessibility bus";
        qputenv("LUMRA_APPEARANCE", std::get<1>(GetParam()));
    }
    void TearDown() override { qunsetenv("LUMRA_APPEARANCE"); }

    static QString edition() { return QString::fromLatin1(std::get<0>(GetParam())); }
    static bool asksForTheRating() { return edition() != QLatin1String("lumra"); }
    void takeTwoGuidedRides(Driving driving);
};

INSTANTIATE_TEST_SUITE_P(InEditionAndAppearance, GuidedTripWalk,
                         ::testing::Combine(::testing::Values("lumra", "vesk"),
                                            ::testing::Values("light", "dark")),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, const char*>>& info) {
                             return std::string(std::get<0>(info.param)) + '_' + std::get<1>(info.param);
                         });

// Where the phone stands before each ride: a street corner across town from the town hall.
const model::Coordinate corner{-37.80010, 144.98120, -1, -1};
constexpr double rideSpeed = 5; // metres a second

QString latLon(const model::Coordinate& c)
{
    return QString::number(c.latitude, 'f', 6) + u',' + QString::number(c.longitude, 'f', 6);
}

// The sentences of one fix, `second` seconds after the app's start, heading to `next`.
QByteArray fixAt(const model::Coordinate& at, const model::Coordinate& next, int second, double speed)
{
    const double north = next.latitude - at.latitude;
    const double east = (next.longitude - at.longitude) * std::cos(at.latitude * M_PI / 180);
    const double course = std::fmod(std::atan2(east, north) * 180 / M_PI + 360, 360);
    const QDateTime when = AppUnderTest::startInstant().toUTC().addSecs(second);
    return guidance::NmeaTripWriter::sentences(at, when, speed, course).toLatin1();
}

// The line of the backend's fastest ride from the corner to the town hall.
QList<model::Coordinate> rideToTheTownHall(SampleBackendProcess& backend)
{
    const auto places = backend.apiGet(QStringLiteral("/places/search?location=&query=Town%20Hall"));
    if (!places)
        return {};
    std::optional<model::Coordinate> hall;
    for (const QJsonValue& feature : QJsonDocument::fromJson(*places).object().value(u"features").toArray()) {
        const QJsonObject place = feature.toObject();
        if (place.value(u"properties").toObject().value(u"name").toString() != QLatin1String("Town Hall"))
            continue;
        const QJsonArray lonLat = place.value(u"geometry").toObject().value(u"coordinates").toArray();
        hall = model::Coordinate{lonLat.at(1).toDouble(), lonLat.at(0).toDouble(), -1, -1};
    }
    if (!hall)
        return {};
    const auto answer = backend.apiGet(
        QStringLiteral("/journeys?from=") + latLon(corner) + QStringLiteral("&to=") + latLon(*hall) +
        QStringLiteral("&departAt=") +
        QString::fromLatin1(QUrl::toPercentEncoding(AppUnderTest::startInstant().toString(Qt::ISODate))) +
        QStringLiteral("&favourPaths=paths&profile=maas_fastest&transportTypes=bicycle"));
    QList<model::Coordinate> line;
    if (!answer)
        return line;
    const auto routes = model::decode<model::JourneyRoutes>(*answer);
    if (!routes || routes.value().journeys.isEmpty())
        return line;
    for (const auto& leg : routes.value().journeys.first().legs)
        line.append(model::EncodedPolyline::decode(leg.encodedPolyline).value_or(QList<model::Coordinate>()));
    return line;
}

void GuidedTripWalk::takeTwoGuidedRides(Driving driving)
{
    const bool byKeys = driving == Driving::byKeys;
    AppUnderTest app(edition());
    LiveNmeaFeed& positions = app.feedPositionsLive();
    ASSERT_TRUE(app.startBackend()) << app.error().toStdString();
    const QList<model::Coordinate> line = rideToTheTownHall(app.backend());
    ASSERT_GE(line.size(), 2) << app.backend().error().toStdString();
    ASSERT_TRUE(app.startApp(app.backend().apiBase(), app.backend().identityBase()))
        << app.error().toStdString();
    Scenario s(QString::fromLatin1(byKeys ? "guided-trip-walk-" : "guided-trip-bus-walk-") + edition() + u'-' +
                   QString::fromLatin1(std::get<1>(GetParam())),
               [&app] { return app.window(); });
    const QString button = QStringLiteral("push button");
    // The focus as the way of driving tells it: the item with the keyboard's focus, or the bus's node.
    const auto focusOn = [&s, byKeys](const QString& step, const QString& name) {
        if (byKeys)
            return s.waitUntil(step, "the focus on " + name,
                               [&] { return s.focusName().compare(name, Qt::CaseInsensitive) == 0; });
        return s.busFocus(step, "on \"" + name + "\"", [&](const QJsonObject& node) {
            return node.value(QLatin1String("name")).toString().compare(name, Qt::CaseInsensitive) == 0;
        });
    };

    // The phone stands at the corner, a fix every 0.2 s, while its user plans.
    int second = 0;
    QTimer standing;
    QObject::connect(&standing, &QTimer::timeout,
                     [&] { positions.send(fixAt(corner, line.at(1), second++, 0)); });
    standing.start(200);
    // The main edition opens on its walkthrough and the choice of signing in; "vesk" on the map, after
    // its animated splash.
    if (edition() == QLatin1String("lumra")) {
        ASSERT_TRUE(byKeys ? continueAsGuestByKeys(s) : continueAsGuestByBus(s));
    } else {
        ASSERT_TRUE(s.waitUntil("splash", "the edition's animated splash drawn on a frame",
                                [&] { return app.drewSplash(); }));
    }

    for (int ride = 1; ride <= 2; ++ride) {
        SCOPED_TRACE("ride " + std::to_string(ride));
        const QString n = QStringLiteral(" (ride ") + QString::number(ride) + u')';
        // To the planner; the walk by keys starts at its chips, the screen reader's at the map.
        if (byKeys) {
            ASSERT_TRUE(s.tap("open the search" + n, "dashboard-search-bar"));
            ASSERT_TRUE(s.type("type the place" + n, "search-bar-text-field-input", "Town Hall"));
            ASSERT_TRUE(s.tap("choose it" + n, "search-result-row-0"));
            ASSERT_TRUE(s.tap("plan a journey there" + n, "search-result-card-route"));
        } else {
            ASSERT_TRUE(s.busPress("open the search" + n, BusNode::named({}, QStringLiteral("Where to?"))));
            // Typed once the search has opened: until then the name leads to the home card's bar.
            ASSERT_TRUE(s.see("the search screen" + n, "search-destination-view"));
            ASSERT_TRUE(
                s.busType("type the place" + n, QStringLiteral("Where to?"), QStringLiteral("Town Hall")));
            ASSERT_TRUE(
                s.busPress("choose it" + n, BusNode::matching(button, QStringLiteral("Town Hall.*"))));
            ASSERT_TRUE(s.busPress("plan a journey there" + n,
                                   BusNode::matching(button, QStringLiteral("(Route|Directions).*"))));
        }
        ASSERT_TRUE(s.see("the planner" + n, "journey-planner"));

        if (byKeys) {
            ASSERT_TRUE(s.keyTo("to the bike chip" + n, QStringLiteral("Tab"), QStringLiteral("Bike")));
            ASSERT_TRUE(s.key("cycling only" + n, QStringLiteral("space"), QStringLiteral("Bike")));
        } else {
            ASSERT_TRUE(s.busPress("cycling only" + n, BusNode::named({}, QStringLiteral("Bike"))));
        }
        // The chip first narrows the list it has (one ride) and then asks for rides alone, which come
        // three: the walk goes on once they are listed, not on a row about to be replaced.
        ASSERT_TRUE(s.waitUntil("the rides" + n, "the cycling answer's rides listed", [&s] {
            const QQuickItem* second = s.item(QStringLiteral("journey-result-1"));
            return second && second->isVisible();
        }));
        const QString aRide = QStringLiteral(".*Cycle for .*");
        if (byKeys) {
            ASSERT_TRUE(s.keyTo("to a ride" + n, QStringLiteral("Tab"), QRegularExpression(aRide)));
            ASSERT_TRUE(s.key("open it" + n, QStringLiteral("Return")));
        } else {
            ASSERT_TRUE(s.busPress("open a ride" + n, BusNode::matching({}, aRide)));
        }
        ASSERT_TRUE(s.see("its card" + n, "journey-details"));
        if (byKeys) {
            ASSERT_TRUE(s.keyTo("to START" + n, QStringLiteral("Tab"), QStringLiteral("START")));
            ASSERT_TRUE(s.key("start guidance" + n, QStringLiteral("Return"), QStringLiteral("END")));
        } else {
            ASSERT_TRUE(s.busPress("start guidance" + n, BusNode::named({}, QStringLiteral("START"))));
            ASSERT_TRUE(focusOn("guidance's focus" + n, QStringLiteral("END")));
        }
        ASSERT_TRUE(s.see("guidance" + n, "guidance-view"));
        standing.stop();

        // Spoken directions muted and back on: by keys Tab reaches Mute, Space mutes, Return unmutes and
        // Shift+Tab goes back to END; the screen reader presses the button, which reads its new state.
        const QString mute = QStringLiteral("Mute spoken directions");
        const QString unmute = QStringLiteral("Unmute spoken directions");
        if (byKeys) {
            ASSERT_TRUE(s.keyTo("to mute" + n, QStringLiteral("Tab"), mute));
            ASSERT_TRUE(s.key("mute" + n, QStringLiteral("space"), unmute));
            ASSERT_TRUE(s.key("unmute" + n, QStringLiteral("Return"), mute));
            ASSERT_TRUE(s.keyTo("back to END" + n, QStringLiteral("shift+Tab"), QStringLiteral("END")));
        } else {
            ASSERT_TRUE(s.busPress("mute" + n, BusNode::named({}, mute)));
            ASSERT_TRUE(s.busPress("unmute" + n, BusNode::named({}, unmute)));
            ASSERT_TRUE(s.busRead("spoken again" + n, BusNode::named({}, mute), "showing",
                                  [](const QJsonObject&) { return true; }));
        }

        // The ride, one fix a second of its own time, up to the arrival card, which takes the focus.
        const QList<model::Coordinate> trip = guidance::NmeaTripWriter::positions(line, rideSpeed);
        const auto arrived = [&s] {
            const QQuickItem* card = s.item(QStringLiteral("guidance-arrived"));
            return card && card->isVisible();
        };
        for (qsizetype i = 0; i < trip.size() && !arrived(); ++i) {
            positions.send(fixAt(trip.at(i), trip.at(std::min(i + 1, trip.size() - 1)), second++, rideSpeed));
            QTest::qWait(15);
        }
        ASSERT_TRUE(s.see("arrival" + n, "guidance-arrived"));
        ASSERT_TRUE(focusOn("arrival's focus" + n, QStringLiteral("DONE")));
        if (!asksForTheRating()) {
            // DONE ends the trip on the map, the focus on one of its controls that shows.
            if (byKeys) {
                ASSERT_TRUE(s.key("done" + n, QStringLiteral("Return")));
            } else {
                ASSERT_TRUE(s.busPress("done" + n, BusNode::named({}, QStringLiteral("DONE"))));
            }
            ASSERT_TRUE(s.see("back on the map" + n, "dashboard-search-bar"));
            ASSERT_TRUE(s.waitUntil("guidance gone" + n, "no guidance, the focus on a named control", [&s] {
                const QQuickItem* guidance = s.item(QStringLiteral("guidance-view"));
                return (!guidance || !guidance->isVisible()) && !s.focusName().isEmpty();
            })) << s.focusName().toStdString();
            standing.start(200);
            continue;
        }
        // The rating opens on its first score, where a person starts, not on its close button, which is a
        // way out, however DONE was pressed.
        if (byKeys) {
            ASSERT_TRUE(s.key("done" + n, QStringLiteral("Return"), QStringLiteral("Bad")));
        } else {
            ASSERT_TRUE(s.busPress("done" + n, BusNode::named({}, QStringLiteral("DONE"))));
        }
        ASSERT_TRUE(s.see("the rating" + n, "trip-feedback"));
        if (!byKeys) {
            ASSERT_TRUE(s.busFocus("the rating's focus" + n, "on \"Bad\"", [](const QJsonObject& node) {
                return node.value(QLatin1String("name")).toString() == QLatin1String("Bad");
            }));
        }

        // Tab goes round the scores, and a bad one raises the reasons with the focus on the first.
        if (byKeys) {
            ASSERT_TRUE(s.keyTo("to fine" + n, QStringLiteral("Tab"), QStringLiteral("Fine")));
            ASSERT_TRUE(s.keyTo("back to bad" + n, QStringLiteral("shift+Tab"), QStringLiteral("Bad")));
            ASSERT_TRUE(s.key("a bad trip" + n, QStringLiteral("Return")));
        } else {
            ASSERT_TRUE(s.busPress("a bad trip" + n, BusNode::named({}, QStringLiteral("Bad"))));
        }
        ASSERT_TRUE(s.see("the reasons" + n, "feedback-reason-0"));
        const QString reason = s.property(QStringLiteral("feedback-reason-0"), "title").toString();
        ASSERT_FALSE(reason.isEmpty());
        ASSERT_TRUE(s.waitUntil("the reasons' focus" + n, "the focus on the first reason", [&s] {
            const QQuickItem* first = s.item(QStringLiteral("feedback-reason-0"));
            return first && first->hasActiveFocus();
        }));
        if (byKeys) {
            ASSERT_TRUE(s.key("choose it" + n, QStringLiteral("space")));
            ASSERT_TRUE(s.keyTo("to submit" + n, QStringLiteral("Tab"), QStringLiteral("Submit")));
            ASSERT_TRUE(s.key("send it" + n, QStringLiteral("Return"), QStringLiteral("Close")));
        } else {
            ASSERT_TRUE(focusOn("the reasons' focus on the bus" + n, reason));
            ASSERT_TRUE(s.busPress("choose it" + n, BusNode::named(QStringLiteral("radio button"), reason)));
            ASSERT_TRUE(s.busPress("send it" + n, BusNode::named({}, QStringLiteral("Submit"))));
            ASSERT_TRUE(focusOn("the thanks' focus" + n, QStringLiteral("Close")));
        }
        ASSERT_TRUE(s.see("thanks" + n, "feedback-thank-you"));
        if (byKeys) {
            ASSERT_TRUE(s.key("close the thanks" + n, QStringLiteral("Return")));
        } else {
            ASSERT_TRUE(s.busPress("close the thanks" + n, BusNode::named(button, QStringLiteral("Close"))));
        }
        ASSERT_TRUE(s.waitUntil("back on the map" + n, "the rating gone", [&s] {
            const QQuickItem* sheet = s.item(QStringLiteral("trip-feedback"));
            return !sheet || !sheet->isVisible();
        }));

        // Back at the corner for the next ride.
        standing.start(200);
    }
    // Long after the first ride's end: the main edition never asked for a rating.
    if (!asksForTheRating()) {
        const QQuickItem* sheet = s.item(QStringLiteral("trip-feedback"));
        EXPECT_FALSE(sheet && sheet->isVisible());
    }
    const QStringList ratings =
        app.backend().dataLog(QStringLiteral("feedback.log")).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(ratings.size(), asksForTheRating() ? 2 : 0) << ratings.join(u'\n').toStdString();
}

TEST_P(GuidedTripWalk, AKeyboardUserTakesTwoGuidedRidesToTheirEnd)
{
    takeTwoGuidedRides(Driving::byKeys);
}

TEST_P(GuidedTripWalk, AScreenReadersUserTakesTwoGuidedRidesToTheirEnd)
{
    takeTwoGuidedRides(Driving::byScreenReader);
}

} // namespace
} // namespace scenarios
