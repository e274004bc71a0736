/*
 * Checks what a departure row shows and says, and what its alerts button opens. The texts and
 * sizes come from static functions fed with the flags and titles of a list item, which is built
 * against the fixture's clock so that "now" is fixed. The button is followed from the presenter
 * through the disruption alerts to the modal request, which a subscriber collects for inspection.
 */
#include "stops/departure_row_presenter.h"

#include "kit/ui/modal_presenter.h"
#include "platform/recording_url_opener.h"
#include "stops/disruption_alerts.h"
#include "stops_fixture.h"

#include <gtest/gtest.h>

using stops::DepartureRowPresenter;
using stops::ScheduledDepartureListItem;
using namespace stops_test;

// The bullet appears only between two present parts. One part stands alone without it, and with
// neither the text is empty.
TEST(DepartureRowPresenter, PlatformAndDirection)
{
    struct Case {
        std::optional<QString> area;
        std::optional<QString> direction;
        QString expected;
    };
    const Case cases[] = {
        {u"Platform 4"_qs, u"Bundoora RMIT"_qs, u"Platform 4 \u2022 Bundoora RMIT"_qs},
        {u"Platform 4"_qs, std::nullopt, u"Platform 4"_qs},
        {std::nullopt, u"Bundoora RMIT"_qs, u"Bundoora RMIT"_qs},
        {std::nullopt, std::nullopt, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DepartureRowPresenter::platformDirection(c.area, c.direction), c.expected);
}

// Rows are made at offsets from the clock's origin, so 30 seconds ahead counts as now, 120 as a
// countdown, 30 seconds past as departed and 5400 as later. Each state is checked for its spoken
// text and its title size together.
TEST(DepartureRowPresenter, CountdownReadOutAndTitleSize)
{
    struct Case {
        qint64 inSec;
        QString spoken;
        int size;
    };
    // Under the injected clock: 9:30pm is an hour and a half after the origin at +10:00.
    const Case cases[] = {
        {30, u"Departing now"_qs, 22},
        {120, u"Departing in 2 mins"_qs, 26},
        {-30, u"Departed "_qs, 16},
        // A clock time reads as drawn, not "departing in 7:00 pm".
        {5400, u"7:00 pm"_qs, 22},
    };
    Device device(QTimeZone(10 * 3600));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inSec);
        const auto row = ScheduledDepartureListItem::make(
            departure(u"d"_qs, u"R-1"_qs, c.inSec, origin().addSecs(c.inSec), 0, QTimeZone(10 * 3600)),
            route(u"R-1"_qs), {}, device.clock.now(), device.clock);
        // The two functions take their flags in different orders: here departingNow comes before
        // hasDeparted, below it is the other way round. All are bools, so a swapped pair would
        // still compile. The spoken text is compared exactly, including the space that ends
        // "Departed ".
        EXPECT_EQ(DepartureRowPresenter::accessibilityText(row->departingNow(), row->hasDeparted(),
                                                           row->departingLater(), row->departingInTimeTitle(),
                                                           row->departingInTimeSubtitle()),
                  c.spoken);
        EXPECT_EQ(DepartureRowPresenter::titleFontSize(row->hasDeparted(), row->departingNow(),
                                                       row->departingLater()),
                  c.size);
    }
}

TEST(DepartureRowPresenter, AlertsButtonPresentsTheDeparturesDisruptions)
{
    Device device;
    platform::RecordingUrlOpener opener;
    QList<kit::Modal> modals;
    kit::ModalPresenter requests;
    // Subscribed before viewAlert is called, so the request is caught when it is sent.
    auto subscription = requests.presentModalPublisher().publisher().sink(
        [&modals](const kit::Modal& m) { modals.append(m); });
    // The two disruptions complement each other: the first has a title and a web link but no
    // description, the second a description but no title, and a link whose scheme the opener does
    // not accept.
    model::Disruption works{u"D-1"_qs, u"Works"_qs, std::nullopt, QUrl(u"https://example.lumra.app/d"_qs)};
    model::Disruption lift{u"D-2"_qs, std::nullopt, u"Lift out of service."_qs, QUrl(u"lumra-x:/d"_qs)};
    const auto row =
        ScheduledDepartureListItem::make(departure(u"d"_qs, u"R-86"_qs, 300, origin().addSecs(300)),
                                         route(u"R-86"_qs), {works, lift}, origin(), device.clock);
    EXPECT_EQ(DepartureRowPresenter::alertsButtonText(row->disruptionCount()), u"Alerts (2)"_qs);

    testsupport::OutsideAnalytics analytics;
    stops::DisruptionAlerts disruptions(analytics, requests, opener);
    DepartureRowPresenter presenter(analytics, disruptions);
    presenter.viewAlert(row.get());
    ASSERT_EQ(modals.size(), 1);
    EXPECT_EQ(modals[0].viewProperties.value(u"actions"_qs).value<QObject*>(), &disruptions)
        << "the list's view calls back on them";
    EXPECT_EQ(modals[0].viewProperties.value(u"title"_qs), u"Alerts"_qs);
    // The subtitle opens with the route's name, "86", not its id "R-86", and puts the scheduled
    // time on a second line.
    EXPECT_EQ(modals[0].viewProperties.value(u"subtitle"_qs),
              u"86\nScheduled "_qs + row->scheduledDepartureTime());
    const QVariantList entries = modals[0].viewProperties.value(u"disruptions"_qs).toList();
    // An ASSERT, because the two entries are indexed right after it.
    ASSERT_EQ(entries.size(), 2);
    const QVariantMap first = entries[0].toMap();
    const QVariantMap second = entries[1].toMap();
    EXPECT_EQ(first.value(u"title"_qs), u"Works"_qs);
    EXPECT_EQ(first.value(u"description"_qs), QString()) << "an absent description reads empty";
    EXPECT_EQ(first.value(u"link"_qs).toUrl(), *works.url);
    // An absent title leaves no valid value in the map, unlike an absent description, which is an
    // empty string. Code that reads the entries can tell the two apart.
    EXPECT_FALSE(second.value(u"title"_qs).isValid());
    EXPECT_FALSE(second.value(u"link"_qs).isValid()) << "nothing on the device opens that scheme";
}
