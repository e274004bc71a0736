#include "kit-ui/drawn_contrast.h"
#include "kit/ui/kit_theme.h"
#include "model/departure_timetable.h"
#include "model/json_reader.h"
#include "model/scheduled_departures.h"
#include "platform/recording_url_opener.h"
#include "shell/app_hosting_controller.h"
#include "stop_card_fixture.h"
#include "support/keyboard_walk.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace stops_test;

namespace {

const QTimeZone plusTen(10 * 3600);

QStringList ids(const QList<model::Route>& routes)
{
    QStringList list;
    for (const auto& r : routes)
        list << r.id;
    return list;
}

// The fixture's answer with more of the stop's routes: on time, early, late, an hour ahead and a
// night service, as the card would show them a little after 5:30pm.
model::ScheduledDepartures departuresAnswer()
{
    auto answer =
        model::decode<model::ScheduledDepartures>(fixture("departures/flinders_street.json"), plusTen);
    EXPECT_TRUE(answer.ok());
    model::ScheduledDepartures a = answer.value();
    a.routes.append(model::Route{u"R-NB"_qs, u"Night Bus"_qs, u"1D1D1B"_qs, true});
    a.routes.append(model::Route{u"R-2"_qs, u"2"_qs, u"00A7E5"_qs, false});
    auto early = departure(u"dep-3"_qs, u"R-2"_qs, 40, origin().addSecs(100), -60, plusTen);
    early.departureArea = u"Stop 1"_qs;
    early.routeDescription = u"St Kilda Beach"_qs;
    auto later = departure(u"dep-4"_qs, u"R-NB"_qs, 4200, origin().addSecs(4200), 0, plusTen);
    later.routeDescription = u"Frankston"_qs;
    a.departures.append(early);
    a.departures.append(later);
    return a;
}

class StopCardViewTest : public StopCardFixture {
protected:
    StopCardViewTest() = default;
    ~StopCardViewTest() override
    {
        delete harness.root();
        settle();
        testsupport::appTheme().setIsDark(false);
    }

    bool loadCard()
    {
        const bool loaded = harness.load(
            QUrl(u"qrc:/Lumra/Stops/PointOfInterestDetailsCardView.qml"_qs),
            {{u"viewState"_qs, QVariant::fromValue<QObject*>(card.get())}, {u"topPadding"_qs, 100}});
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        if (loaded)
            size(QSize(390, 844));
        settle();
        return loaded;
    }
    bool load(const QString& view, const QVariantMap& properties, QSize window)
    {
        const bool loaded = harness.load(QUrl(u"qrc:/Lumra/Stops/"_qs + view + u".qml"_qs), properties);
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        if (loaded)
            size(window);
        settle();
        return loaded;
    }
    void size(QSize window)
    {
        harness.window()->resize(window);
        qobject_cast<QQuickItem*>(harness.root())->setSize(QSizeF(window));
        harness.window()->setColor(
            testsupport::appTheme().colors()->value(u"modalBackground"_qs).value<QColor>());
    }
    void settle()
    {
        harness.settle([this] { device.scheduler.runUntilIdle(); });
    }
    // The object name of what has the keyboard's focus; empty for nothing.
    QString focusedName()
    {
        QQuickItem* item = harness.window()->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    // A key press, and what it sets going run to its end.
    void pressKey(Qt::Key key)
    {
        QTest::keyClick(harness.window(), key);
        settle();
    }
    // Clicks the close button of the named card header.
    bool clickClose(const QString& header)
    {
        QQuickItem* item = harness.find(header);
        auto* close = item ? item->findChild<QQuickItem*>(u"card-close-button"_qs) : nullptr;
        if (!close || !close->isVisible())
            return false;
        const QPointF centre = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, centre.toPoint());
        return true;
    }
    // The card on a screen under the app's alert layer, as the window stacks them.
    bool loadUnderAlerts(shell::AppHostingController& host)
    {
        const bool loaded = harness.loadData(R"(
        import QtQuick
        import Lumra.Stops
        import Lumra.Shell
        Item {
            id: root
            width: 390; height: 844
            required property StopCardViewState viewState
            required property AppHostingController host
            required property DepartureRowPresenter departureRows
            required property TimetableStepActions timetableSteps
            Item {
                id: screen
                objectName: "screen-under-alerts"
                anchors.fill: parent
                PointOfInterestDetailsCardView {
                    viewState: root.viewState
                    departureRows: root.departureRows
                    timetableSteps: root.timetableSteps
                    topPadding: 100
                }
            }
            AlertView {
                anchors.fill: parent
                controller: root.host
                beneath: screen
            }
        })",
                                             {{u"viewState"_qs, QVariant::fromValue<QObject*>(card.get())},
                                              {u"host"_qs, QVariant::fromValue<QObject*>(&host)}});
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        if (loaded)
            size(QSize(390, 844));
        settle();
        return loaded;
    }
    // The card in a fenced slot, as the map screen holds it.
    bool loadFenced()
    {
        const bool loaded = harness.loadData(R"(
        import QtQuick
        import Lumra.Kit
        import Lumra.Stops
        Item {
            id: root
            width: 390; height: 844
            required property StopCardViewState viewState
            required property DepartureRowPresenter departureRows
            required property TimetableStepActions timetableSteps
            PointOfInterestDetailsCardView {
                viewState: root.viewState
                departureRows: root.departureRows
                timetableSteps: root.timetableSteps
                topPadding: 100
            }
            FocusFence {}
        })",
                                             {{u"viewState"_qs, QVariant::fromValue<QObject*>(card.get())}});
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        if (loaded)
            size(QSize(390, 844));
        settle();
        return loaded;
    }
    // An alert with only a cancel button, which Escape presses.
    void presentAlert()
    {
        kit::LumraAlert::Alert alert;
        alert.id = kit::LumraAlert::LumraAlertId::settings;
        alert.title = u"Log out?"_qs;
        alert.cancelAction =
            kit::LumraAlert::Alert::AlertAction{u"Cancel"_qs, kit::LumraAlert::ActionStyle::cancel, {}};
        testsupport::appAlerts().presentAlertPublisher().send(alert);
        settle();
    }
    bool visible(const QString& name) const { return harness.isVisible(name); }
    // The card loaded with its stop and departures.
    void openCard()
    {
        make();
        ASSERT_TRUE(loadCard());
        answerDetails();
        answerDepartures(departuresAnswer());
        settle();
    }
    static QString scheme(bool dark) { return dark ? u"dark"_qs : u"light"_qs; }

    platform::RecordingUrlOpener opener;
    testsupport::RouteUrlOpener routeUrls{opener};
    testsupport::QmlHarness harness;
};

TEST_F(StopCardViewTest, WhileTheDetailsLoadTheHeaderShimmersAndOffersNoFavouriteNorCapsules)
{
    make();
    ASSERT_TRUE(loadCard());
    EXPECT_TRUE(visible(u"stop-card-header-loading"_qs));
    QQuickItem* favourite = harness.find(u"stop-card-favourite"_qs);
    ASSERT_TRUE(favourite);
    EXPECT_EQ(favourite->opacity(), 0);
    EXPECT_FALSE(favourite->isEnabled());
    EXPECT_FALSE(visible(u"route-filter-all"_qs));
    EXPECT_EQ(harness.find(u"departures-loading"_qs)->childItems().size() - 1, 5) << "five placeholder rows";
    EXPECT_EQ(marketing.trackedStates(), QStringList{u"lumra:map:poi_details"_qs});

    answerDetails();
    settle();
    EXPECT_FALSE(visible(u"stop-card-header-loading"_qs));
    EXPECT_EQ(harness.text(u"stop-card-name"_qs), u"Flinders Street Station"_qs);
    EXPECT_EQ(harness.text(u"stop-card-alerts-title"_qs), u"Station alerts (2)"_qs);
    EXPECT_EQ(favourite->opacity(), 1);
    EXPECT_TRUE(favourite->isEnabled());
}

TEST_F(StopCardViewTest, DeparturesWithTheirCountdownsAndTheRouteFilter)
{
    for (bool dark : {false, true}) {
        SCOPED_TRACE(scheme(dark).toStdString());
        testsupport::appTheme().setIsDark(dark);
        openCard();
        EXPECT_TRUE(visible(u"departures-list"_qs));
        EXPECT_EQ(harness.property(u"departures-list"_qs, "count").toInt(), 4);
        harness.saveScreenshot(u"stop-card-departures-"_qs + scheme(dark));
        delete harness.root();
        settle();
    }

    // Show all is filled, the routes outlined; a tap on a route filters the departures by it.
    testsupport::appTheme().setIsDark(false);
    openCard();
    EXPECT_TRUE(harness.property(u"route-filter-all"_qs, "selected").toBool());
    EXPECT_FALSE(harness.property(u"route-filter-R-86"_qs, "selected").toBool());
    const auto before = departureSource.requests.size();
    ASSERT_TRUE(harness.click(u"route-filter-R-86"_qs));
    settle();
    EXPECT_EQ(ids(store->selectedRoutesFilters()), QStringList{u"R-86"_qs});
    EXPECT_TRUE(harness.property(u"route-filter-R-86"_qs, "selected").toBool());
    EXPECT_FALSE(harness.property(u"route-filter-all"_qs, "selected").toBool());
    ASSERT_EQ(departureSource.requests.size(), before + 1);
    EXPECT_EQ(departureSource.requests.back().routeIds, QStringList{u"R-86"_qs});

    ASSERT_TRUE(harness.click(u"route-filter-all"_qs));
    settle();
    EXPECT_TRUE(store->selectedRoutesFilters().isEmpty());
    EXPECT_EQ(departureSource.requests.size(), before + 2);
}

TEST_F(StopCardViewTest, TappingADepartureOpensItsTimetableAndItsCloseButtonReturns)
{
    for (bool dark : {false, true}) {
        SCOPED_TRACE(scheme(dark).toStdString());
        testsupport::appTheme().setIsDark(dark);
        openCard();
        ASSERT_TRUE(harness.click(u"departure-dep-1"_qs));
        settle();
        ASSERT_TRUE(card->focusedDeparture());
        EXPECT_EQ(card->focusedDeparture()->departureId(), u"dep-1"_qs);
        EXPECT_TRUE(visible(u"stop-card-focused"_qs));
        EXPECT_FALSE(visible(u"stop-card-stop"_qs));
        EXPECT_EQ(harness.find(u"timetable-loading"_qs)->childItems().size() - 1, 7);
        EXPECT_FALSE(visible(u"timetable-transport-icon"_qs));

        ASSERT_EQ(timetables.requests.size(), dark ? 2u : 1u);
        EXPECT_EQ(timetables.requests.back().path, u"/runs/run-951/timetable"_qs);
        auto run = model::decode<model::DepartureTimetable>(fixture("timetable/run_951.json"), plusTen);
        ASSERT_TRUE(run.ok());
        timetables.requests.back().resolve(run.value());
        settle();
        device.scheduler.advance(300ms);
        settle();
        EXPECT_TRUE(visible(u"timetable-transport-icon"_qs));
        EXPECT_EQ(harness.property(u"timetable-list"_qs, "count").toInt(), 3);
        harness.saveScreenshot(u"stop-card-timetable-"_qs + scheme(dark));

        ASSERT_TRUE(clickClose(u"stop-card-focused-header"_qs));
        settle();
        EXPECT_TRUE(visible(u"stop-card-stop"_qs));
        EXPECT_EQ(card->focusedDeparture(), nullptr);
        EXPECT_TRUE(presentation.pointOfInterestDetailsCardPresented());
        delete harness.root();
        settle();
    }
}

TEST_F(StopCardViewTest, AFailingRunIsRequestedOnceWhileTheBannerComesAndGoes)
{
    openCard();
    ASSERT_TRUE(harness.click(u"departure-dep-1"_qs));
    settle();
    ASSERT_EQ(timetables.requests.size(), 1u);
    timetables.requests.back().reject(platform::UrlError(platform::UrlError::NotConnectedToInternet));
    settle();
    ASSERT_TRUE(banner.isShowBanner());

    // The offline banner comes and goes; the card redraws; the run is not requested again.
    for (int i = 0; i < 3; ++i) {
        banner.setIsShowBanner(false);
        settle();
        banner.showGenericBanner({}, {}, kit::Banner::BannerType::retry);
        settle();
        device.scheduler.advance(30s);
        settle();
    }
    EXPECT_EQ(timetables.requests.size(), 1u);
    EXPECT_TRUE(visible(u"stop-card-focused"_qs));

    // The banner's close button dismisses the modal and hides the banner, even offline.
    network.set(false);
    timetables.requests.clear();
    ASSERT_TRUE(clickClose(u"stop-card-focused-header"_qs));
    settle();
    ASSERT_TRUE(harness.click(u"departure-dep-1"_qs));
    settle();
    ASSERT_EQ(timetables.requests.size(), 1u) << "a new focus is a new run";
    timetables.requests.back().reject(statusError(500));
    settle();
    ASSERT_EQ(banner.type(), kit::Banner::BannerType::close);
    banner.handleBannerAction();
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(banner.isShowBanner());
}

TEST_F(StopCardViewTest, DeparturesAreaShowsOneStateByTheFirstRuleThatHolds)
{
    openCard();
    using Query = stops::ScheduledDeparturesStore::Query;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* shown;
        QString text;
    };
    const Case cases[] = {
        {"loading over a list", [&] { departures().setQuery(Query::loading()); }, "departures-loading", {}},
        {"offline",
         [&] {
             departures().setQuery(
                 Query::failed(platform::UrlError(platform::UrlError::NotConnectedToInternet)));
         },
         "departures-error", u"This stop is taking too long to load."_qs},
        {"server error", [&] { departures().setQuery(Query::failed(statusError(500))); }, "departures-error",
         u"We couldn't load this stop."_qs},
        {"nothing",
         [&] {
             departures().setQuery(Query::loaded());
             departures().setScheduledDepartures({});
         },
         "departures-none", u"No departures available right now."_qs},
    };
    const QStringList all{u"departures-loading"_qs, u"departures-error"_qs, u"departures-none"_qs,
                          u"departures-list"_qs};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        settle();
        for (const QString& name : all)
            EXPECT_EQ(visible(name), name == QString::fromLatin1(c.shown)) << name.toStdString();
        if (!c.text.isEmpty()) {
            EXPECT_EQ(harness.text(QString::fromLatin1(c.shown) + u"-text-title"_qs), c.text);
        }
    }
}

TEST_F(StopCardViewTest, RetryHidesTheBannerAndFetchesWithTheLastRoutes)
{
    openCard();
    store->setSelectedRoutesFilters({route(u"R-10"_qs)});
    device.scheduler.runUntilIdle();
    departureSource.requests.back().reject(statusError(500));
    settle();
    ASSERT_TRUE(visible(u"departures-error"_qs));
    banner.showGenericBanner({}, {}, std::nullopt);
    const auto before = departureSource.requests.size();

    ASSERT_TRUE(harness.click(u"departures-retry"_qs));
    EXPECT_FALSE(banner.isShowBanner());
    settle();
    EXPECT_TRUE(visible(u"departures-loading"_qs));
    ASSERT_EQ(departureSource.requests.size(), before + 1);
    EXPECT_EQ(departureSource.requests.back().routeIds, QStringList{u"R-10"_qs});
}

TEST_F(StopCardViewTest, ADepartedRowIsShadedAndTakesNoTaps)
{
    openCard();
    EXPECT_TRUE(visible(u"departure-dep-2-shade"_qs)) << "dep-2 left 45 s before the answer";
    ASSERT_TRUE(harness.click(u"departure-dep-2"_qs));
    settle();
    EXPECT_EQ(card->focusedDeparture(), nullptr);
    EXPECT_FALSE(visible(u"departure-dep-1-shade"_qs));
}

// A long route name's capsule may run to the screen's width less 132 points, not its column's: on a
// 390-point phone a name cut at about 168 points would lose a third of what fits.
TEST_F(StopCardViewTest, ARouteCapsuleIsBoundedByTheScreensWidth)
{
    openCard();
    const QList<QQuickItem*> capsules = harness.root()->findChildren<QQuickItem*>(u"departure-route"_qs);
    ASSERT_FALSE(capsules.isEmpty());
    for (QQuickItem* capsule : capsules)
        EXPECT_EQ(capsule->property("maxWidth").toDouble(), 390 - 132);
}

// A screen reader hears each row as one element in reading order: what the row shows on its left,
// then the countdown as the departing-in block says it.
TEST_F(StopCardViewTest, EachDepartureRowIsHeardAsOneElement)
{
    openCard();
    const auto heard = [this](const QString& name) {
        QQuickItem* item = harness.find(name);
        return item ? QQmlProperty(item, u"Accessible.name"_qs, qmlContext(item)).read().toString()
                    : QString();
    };
    EXPECT_EQ(heard(u"departure-dep-1"_qs),
              u"86, Platform 4 • Bundoora RMIT, Scheduled 5:30pm, 2 minutes late, Departing in 5 minutes"_qs)
        << "late, with its platform and direction";
    EXPECT_EQ(heard(u"departure-dep-2"_qs), u"10, Scheduled 5:29pm, Departed"_qs)
        << "departed a moment ago: no platform, direction nor subtitle";
    EXPECT_EQ(heard(u"departure-dep-3"_qs),
              u"2, Stop 1 • St Kilda Beach, Scheduled 5:31pm, 1 minute early, Departing now"_qs)
        << "early";
    EXPECT_EQ(heard(u"departure-dep-4"_qs),
              u"Night Bus, Night Service, Frankston, Scheduled 6:40pm, 6:40 pm"_qs)
        << "a night service an hour ahead";
}

TEST_F(StopCardViewTest, DisruptionAlertsFromTheStopCard)
{
    for (bool dark : {false, true}) {
        SCOPED_TRACE(scheme(dark).toStdString());
        testsupport::appTheme().setIsDark(dark);
        openCard();
        modals.clear();
        ASSERT_TRUE(harness.click(u"stop-card-alerts"_qs));
        ASSERT_EQ(modals.size(), 1);
        const kit::Modal modal = modals.first();
        delete harness.root();
        settle();

        ASSERT_TRUE(load(u"DisruptionAlertsView"_qs, modal.viewProperties, QSize(390, 844)));
        EXPECT_EQ(harness.text(u"disruption-alerts-title"_qs), u"Station alerts"_qs);
        EXPECT_EQ(harness.text(u"disruption-alerts-subtitle"_qs), u"Flinders Street Station"_qs);
        EXPECT_TRUE(visible(u"disruption-0-link"_qs));
        EXPECT_FALSE(visible(u"disruption-1-link"_qs)) << "a relative address opens nothing";
        EXPECT_FALSE(visible(u"disruption-1-title"_qs));
        harness.saveScreenshot(u"disruption-alerts-"_qs + scheme(dark));

        ASSERT_TRUE(harness.click(u"disruption-alerts-ok"_qs));
        EXPECT_EQ(dismissals, dark ? 2 : 1);
        delete harness.root();
        settle();
    }
    EXPECT_TRUE(marketing.trackedStates().contains(u"lumra:disruption:home"_qs));
}

// A departure's "Alerts" button, the alert's "Learn more" link and its OK: each reached by Tab, pressed
// by Return or Space, and offered to a screen reader with one press.
TEST_F(StopCardViewTest, TheKeyboardOpensADeparturesAlertsAndWorksTheAlert)
{
    using namespace testsupport;
    openCard();
    QQuickWindow* window = harness.window();
    const auto wait = [this] { settle(); };
    modals.clear();
    ASSERT_TRUE(tabTo(window, u"departure-alerts"_qs, wait));
    EXPECT_EQ(accessibleActions(window->activeFocusItem()), buttonActions());
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    ASSERT_EQ(modals.size(), 1);
    const kit::Modal modal = modals.first();
    delete harness.root();
    settle();

    ASSERT_TRUE(load(u"DisruptionAlertsView"_qs, modal.viewProperties, QSize(390, 844)));
    window = harness.window();
    ASSERT_TRUE(tabTo(window, u"disruption-0-link"_qs, wait));
    EXPECT_EQ(accessibleActions(window->activeFocusItem()), buttonActions());
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_EQ(opener.openedUrls().size(), 1);
    ASSERT_TRUE(tabTo(window, u"disruption-alerts-ok"_qs, wait));
    EXPECT_EQ(accessibleActions(window->activeFocusItem()), buttonActions());
    const int before = dismissals;
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    EXPECT_EQ(dismissals, before + 1);
}

TEST_F(StopCardViewTest, DisruptionAlertsCardFitsItsContentBetweenItsMargins)
{
    struct Case {
        const char* name;
        int entries;
        QSize window;
        qreal expectedWidth;
        bool fillsHeight;
    };
    const Case cases[] = {
        {"none", 0, {390, 844}, 390 - 64, false},
        {"thirty on a small screen", 30, {320, 568}, 320 - 64, true},
        {"wide screen", 2, {1024, 768}, 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantList entries;
        for (int i = 0; i < c.entries; ++i) {
            entries.append(
                QVariantMap{{u"id"_qs, QString::number(i)},
                            {u"title"_qs, u"Buses replace trains"_qs},
                            {u"description"_qs, u"Buses replace trains between Flinders Street and "
                                                u"Richmond from 20:00 until the last service."_qs},
                            {u"link"_qs, QVariant()}});
        }
        ASSERT_TRUE(load(u"DisruptionAlertsView"_qs,
                         {{u"title"_qs, u"Disruption alerts"_qs}, {u"disruptions"_qs, entries}}, c.window));
        QQuickItem* cardItem = harness.find(u"disruption-alerts-card"_qs);
        ASSERT_TRUE(cardItem);
        EXPECT_DOUBLE_EQ(cardItem->width(), c.expectedWidth);
        EXPECT_DOUBLE_EQ(cardItem->x(), (c.window.width() - c.expectedWidth) / 2);
        if (c.fillsHeight)
            EXPECT_DOUBLE_EQ(cardItem->height(), c.window.height() - 80);
        else
            EXPECT_GE(cardItem->height(), 200);
        EXPECT_FALSE(visible(u"disruption-alerts-subtitle"_qs));
        delete harness.root();
        settle();
    }
}

} // namespace

namespace {

TEST_F(StopCardViewTest, TheHeadersCloseButtonAndTheBackButtonCloseTheCard)
{
    openCard();
    ASSERT_TRUE(clickClose(u"stop-card-header-view"_qs));
    settle();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(presentation.pointOfInterestDetailsCardPresented());

    presentation.setPointOfInterestDetailsCardPresented(true);
    ASSERT_TRUE(harness.click(u"stop-card-back"_qs));
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(presentation.pointOfInterestDetailsCardPresented());
}

// The back button over the map belongs to the card, whichever face it shows: from a departure's
// timetable it closes the card too, while the timetable's own close button returns to the departures.
TEST_F(StopCardViewTest, FromATimetableTheBackButtonStillClosesTheCard)
{
    openCard();
    ASSERT_TRUE(harness.click(u"departure-dep-1"_qs));
    settle();
    ASSERT_TRUE(visible(u"stop-card-focused"_qs));
    ASSERT_TRUE(harness.click(u"stop-card-back"_qs));
    settle();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(presentation.pointOfInterestDetailsCardPresented());
}

} // namespace

namespace {

TEST_F(StopCardViewTest, TheTimetableFadesPassedStopsAndScrollsToTheCurrentOneWhenItShows)
{
    openCard();
    ASSERT_TRUE(harness.click(u"departure-dep-1"_qs));
    settle();
    // Forty stops a minute apart from ten minutes before the departure's 5:32pm: scheduled at 5:30pm,
    // the run is two minutes late.
    model::DepartureTimetable run;
    for (int i = 0; i < 40; ++i) {
        model::DepartureStop stop;
        stop.stopId = u"S"_qs + QString::number(i);
        stop.stopName = u"Stop "_qs + QString::number(i);
        stop.departureTime = {origin().addSecs(60 * (i - 10) + 120), plusTen};
        run.stops.append(stop);
    }
    timetables.requests.back().resolve(run);
    settle();
    QQuickItem* list = harness.find(u"timetable-list"_qs);
    ASSERT_TRUE(list);
    const qreal top = list->property("contentY").toReal();
    device.scheduler.advance(299ms);
    settle();
    EXPECT_EQ(list->property("contentY").toReal(), top) << "not before 0.3 s";
    device.scheduler.advance(1ms);
    settle();
    EXPECT_GT(list->property("contentY").toReal(), top + 9 * 34) << "stop 10 at the top";
    EXPECT_TRUE(harness.find(u"stop_10"_qs)->property("fill").toBool());
    EXPECT_TRUE(harness.find(u"stop_9"_qs)->property("isInPast").toBool());
    harness.saveScreenshot(u"stop-card-timetable-scrolled-light"_qs);
}

// Where each item under `root` lies on the screen, by name and position in the tree.
QStringList layoutOf(QQuickItem* root)
{
    QStringList layout;
    const std::function<void(QQuickItem*, const QString&)> walk = [&](QQuickItem* item, const QString& path) {
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        layout << path + u' ' + item->objectName() + u' ' + QString::number(r.x()) + u',' +
                      QString::number(r.y()) + u' ' + QString::number(r.width()) + u'x' +
                      QString::number(r.height());
        const auto children = item->childItems();
        for (int i = 0; i < children.size(); ++i)
            walk(children[i], path + u'/' + QString::number(i));
    };
    walk(root, u""_qs);
    return layout;
}

// The first item that lies elsewhere than before, or "" when every one is where it was.
QString firstMoved(const QStringList& before, const QStringList& after)
{
    for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i) {
        if (before[i] != after[i])
            return before[i] + u" -> "_qs + after[i];
    }
    return before.size() == after.size() ? QString() : u"items came or went"_qs;
}

} // namespace

namespace {

QAccessibleInterface* accessible(QQuickItem* item)
{
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

// The names a screen reader walks through under an element, depth first.
void readOut(QAccessibleInterface* node, QStringList& heard)
{
    if (!node || node->state().invisible)
        return;
    const QString name = node->text(QAccessible::Name);
    if (!name.isEmpty())
        heard.append(name);
    for (int i = 0; i < node->childCount(); ++i)
        readOut(node->child(i), heard);
}

void press(QAccessibleInterface* node)
{
    ASSERT_TRUE(node && node->actionInterface());
    ASSERT_TRUE(node->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
        << node->text(QAccessible::Name).toStdString();
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// The screen reader's view of the stop card: each control named as a person would say it, read in the
// order it is drawn, and pressed through the bus as a tap presses it.
TEST_F(StopCardViewTest, AScreenReaderHearsTheCardInDrawingOrderAndPressesItsControls)
{
    openCard();
    QStringList heard;
    readOut(accessible(harness.find(u"expandable-card-drag-area"_qs)), heard);
    const auto at = [&heard](const QString& name) { return heard.indexOf(name); };
    ASSERT_GE(at(u"Add to favourites"_qs), 0) << heard.join(u" | "_qs).toStdString();
    ASSERT_GE(at(u"86"_qs), 0) << heard.join(u" | "_qs).toStdString();
    EXPECT_LT(at(u"Add to favourites"_qs), at(u"Flinders Street Station"_qs))
        << "drawn at the top, beside Close";
    EXPECT_LT(at(u"Flinders Street Station"_qs), at(u"86"_qs));
    EXPECT_EQ(heard.count(u"86"_qs), 1) << "a capsule is heard once, not again through its label";

    QAccessibleInterface* route = accessible(harness.find(u"route-filter-R-86"_qs));
    ASSERT_TRUE(route);
    EXPECT_EQ(route->role(), QAccessible::RadioButton);
    EXPECT_FALSE(route->state().checked);
    EXPECT_EQ(route->text(QAccessible::Description), u"Filter"_qs) << "the checked state says it is selected";
    press(route);
    settle();
    EXPECT_EQ(ids(store->selectedRoutesFilters()), QStringList{u"R-86"_qs});
    // The capsules are drawn anew for the new choice.
    route = accessible(harness.find(u"route-filter-R-86"_qs));
    ASSERT_TRUE(route);
    EXPECT_TRUE(route->state().checked);
    press(accessible(harness.find(u"route-filter-all"_qs)));
    settle();
    EXPECT_TRUE(store->selectedRoutesFilters().isEmpty());
    answerDepartures(departuresAnswer());
    settle();

    press(accessible(harness.find(u"stop-card-favourite"_qs)));
    EXPECT_EQ(favouriteTaps, 1);

    // A departure pressed opens its timetable; the timetable's close button returns.
    press(accessible(harness.find(u"departure-dep-1"_qs)));
    settle();
    ASSERT_TRUE(card->focusedDeparture());
    EXPECT_EQ(card->focusedDeparture()->departureId(), u"dep-1"_qs);
    QQuickItem* header = harness.find(u"stop-card-focused-header"_qs);
    press(accessible(header ? header->findChild<QQuickItem*>(u"card-close-button"_qs) : nullptr));
    settle();
    EXPECT_EQ(card->focusedDeparture(), nullptr);
    EXPECT_TRUE(visible(u"stop-card-stop"_qs));
}

TEST_F(StopCardViewTest, TheExpanderIsReadByTheStopAndByTheDepartureFocused)
{
    openCard();
    QAccessibleInterface* expander = accessible(harness.find(u"expandable-card-expander"_qs));
    ASSERT_TRUE(expander);
    EXPECT_EQ(expander->text(QAccessible::Name), u"Flinders Street Station"_qs);

    press(accessible(harness.find(u"departure-dep-1"_qs)));
    settle();
    ASSERT_TRUE(card->focusedDeparture());
    const QString focused = expander->text(QAccessible::Name);
    EXPECT_TRUE(focused.startsWith(card->focusedDeparture()->routeName() + u", "_qs))
        << focused.toStdString();
    EXPECT_GT(focused.size(), card->focusedDeparture()->routeName().size() + 2) << "with its direction";
}

TEST_F(StopCardViewTest, TheKeyboardWorksTheCapsulesTheDeparturesAndTheTimetable)
{
    openCard();
    QQuickWindow* window = harness.window();
    // Tab reaches the favourite star before the capsules, and the strip of capsules as one stop.
    QStringList reached;
    for (int i = 0; i < 12 && !focusedName().startsWith(u"departure-"_qs); ++i) {
        pressKey(Qt::Key_Tab);
        reached.append(focusedName());
    }
    const QString trail = reached.join(u" > "_qs);
    ASSERT_TRUE(reached.contains(u"stop-card-favourite"_qs)) << trail.toStdString();
    ASSERT_TRUE(reached.contains(u"route-filter-all"_qs)) << trail.toStdString();
    EXPECT_LT(reached.indexOf(u"stop-card-favourite"_qs), reached.indexOf(u"route-filter-all"_qs));
    EXPECT_FALSE(reached.contains(u"route-filter-R-86"_qs)) << trail.toStdString();
    EXPECT_EQ(focusedName(), u"departure-dep-1"_qs) << trail.toStdString();

    // Down and Up move along the departures; Return opens the one focused; Escape comes back to it.
    pressKey(Qt::Key_Down);
    const QString second = focusedName();
    EXPECT_TRUE(second.startsWith(u"departure-dep-"_qs) && second != u"departure-dep-1"_qs)
        << second.toStdString();
    pressKey(Qt::Key_Up);
    EXPECT_EQ(focusedName(), u"departure-dep-1"_qs);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(card->focusedDeparture());
    EXPECT_TRUE(visible(u"stop-card-focused"_qs));
    EXPECT_TRUE(harness.find(u"stop-card-focused"_qs)->hasActiveFocus())
        << "the focus went into the timetable";
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(card->focusedDeparture(), nullptr);
    EXPECT_EQ(closes, 0) << "Escape closed only the timetable";
    EXPECT_EQ(focusedName(), u"departure-dep-1"_qs) << "back on the departure that opened it";

    // Shift+Tab back to the strip; the arrows move along it and Return or Space chooses.
    QTest::keyClick(window, Qt::Key_Backtab);
    settle();
    EXPECT_EQ(focusedName(), u"route-filter-all"_qs);
    pressKey(Qt::Key_Right);
    const QString next = focusedName();
    ASSERT_TRUE(next.startsWith(u"route-filter-R-"_qs)) << next.toStdString();
    pressKey(Qt::Key_Space);
    EXPECT_EQ(ids(store->selectedRoutesFilters()), QStringList{next.mid(13)});
    EXPECT_EQ(focusedName(), next) << "the focus stays on the capsule chosen";
    pressKey(Qt::Key_Left);
    EXPECT_EQ(focusedName(), u"route-filter-all"_qs);
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(store->selectedRoutesFilters().isEmpty());

    // Escape on the stop's face closes the card, as its close button does.
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
}

// The row that has the keyboard's focus keeps it as its list lives on: through the countdown, through a
// poll that brings the same departures or others, and back from its timetable. Where its departure has
// gone, the row now at its place takes the focus; never the card's close button.
TEST_F(StopCardViewTest, TheFocusedDepartureKeepsTheFocusAsItsListIsRefreshed)
{
    make();
    ASSERT_TRUE(loadFenced());
    answerDetails();
    answerDepartures(departuresAnswer());
    settle();

    // The answer with these departures gone, and one more at the end where asked.
    const auto answerWith = [](const QStringList& gone, bool later) {
        model::ScheduledDepartures answer = departuresAnswer();
        answer.departures.removeIf(
            [&](const model::ScheduledDeparture& d) { return gone.contains(d.departureId); });
        if (later)
            answer.departures.append(
                departure(u"dep-5"_qs, u"R-NB"_qs, 5000, origin().addSecs(5000), 0, plusTen));
        return answer;
    };
    // The next poll, answered.
    const auto poll = [&](const model::ScheduledDepartures& answer) {
        const auto before = departureSource.requests.size();
        device.scheduler.advance(30s);
        settle();
        ASSERT_EQ(departureSource.requests.size(), before + 1);
        answerDepartures(answer);
        settle();
    };
    const QString night = u"departure-dep-4"_qs;

    for (int i = 0; i < 12 && !focusedName().startsWith(u"departure-"_qs); ++i)
        pressKey(Qt::Key_Tab);
    for (int i = 0; i < 4 && focusedName() != night; ++i)
        pressKey(Qt::Key_Down);
    ASSERT_EQ(focusedName(), night);

    device.scheduler.advance(20s);
    settle();
    EXPECT_EQ(focusedName(), night) << "through the countdown";

    poll(departuresAnswer());
    EXPECT_EQ(focusedName(), night) << "through a poll with the same departures";

    // A row before it has gone and one came after it: the list is made afresh, the departure a row up.
    poll(answerWith({u"dep-2"_qs}, true));
    EXPECT_EQ(focusedName(), night) << "through a poll with other departures";

    pressKey(Qt::Key_Return);
    ASSERT_TRUE(card->focusedDeparture());
    pressKey(Qt::Key_Escape);
    ASSERT_EQ(card->focusedDeparture(), nullptr);
    EXPECT_EQ(focusedName(), night) << "back from its timetable";

    // The list made afresh while its timetable shows.
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(card->focusedDeparture());
    poll(departuresAnswer());
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(focusedName(), night) << "back from its timetable, the list made afresh meanwhile";

    // Its departure gone: the row now where it stood.
    poll(answerWith({u"dep-4"_qs}, true));
    EXPECT_EQ(focusedName(), u"departure-dep-5"_qs) << "its departure gone";
}

// An alert over the screen hides it and shows it again as it goes; the timetable opened from the
// keyboard takes that for no new opening, and the alert hands the focus back to the control that had it.
TEST_F(StopCardViewTest, AfterAnAlertTheFocusIsBackOnTheTimetablesControlThatHadIt)
{
    make();
    shell::AppHostingController host{nullptr, testsupport::appAlerts(), testsupport::appModals()};
    ASSERT_TRUE(loadUnderAlerts(host));
    answerDetails();
    answerDepartures(departuresAnswer());
    settle();

    QQuickWindow* window = harness.window();
    const auto focused = [window] { return window->activeFocusItem(); };
    for (int i = 0; i < 12 && !(focused() && focused()->objectName().startsWith(u"departure-"_qs)); ++i)
        pressKey(Qt::Key_Tab);
    ASSERT_TRUE(focused() && focused()->objectName().startsWith(u"departure-"_qs));
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(card->focusedDeparture());
    QQuickItem* face = harness.find(u"stop-card-focused"_qs);
    ASSERT_TRUE(face->hasActiveFocus()) << "the focus went into the timetable";
    // On past the face's first control, which the opening gave the focus.
    QQuickItem* first = focused();
    pressKey(Qt::Key_Tab);
    QQuickItem* held = focused();
    ASSERT_TRUE(held && held != first) << (held ? held->objectName().toStdString() : "none");

    presentAlert();
    ASSERT_TRUE(host.hasAlert());
    pressKey(Qt::Key_Escape);
    ASSERT_FALSE(host.hasAlert());
    EXPECT_EQ(focused(), held) << (focused() ? focused()->objectName().toStdString() : "none");
    EXPECT_TRUE(card->focusedDeparture()) << "the timetable is still open";
}

// An alert hides the screen beneath it and draws a still of it: nothing on the card may move or fold
// while it lies over it, neither a departure row's late and alerts lines nor the timetable's line, and
// all is as it was once it goes.
TEST_F(StopCardViewTest, UnderAnAlertTheCardKeepsItsLayout)
{
    make();
    shell::AppHostingController host{nullptr, testsupport::appAlerts(), testsupport::appModals()};
    ASSERT_TRUE(loadUnderAlerts(host));
    answerDetails();
    answerDepartures(departuresAnswer());
    settle();
    QQuickItem* screen = harness.find(u"screen-under-alerts"_qs);
    ASSERT_TRUE(screen);
    const auto underAnAlert = [&](const char* what) {
        SCOPED_TRACE(what);
        const QStringList shown = layoutOf(screen);
        presentAlert();
        ASSERT_TRUE(host.hasAlert());
        ASSERT_FALSE(screen->isVisible()) << "the alert hides the screen";
        EXPECT_EQ(firstMoved(shown, layoutOf(screen)), QString()) << "under the alert";
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        settle();
        ASSERT_FALSE(host.hasAlert());
        EXPECT_EQ(firstMoved(shown, layoutOf(screen)), QString()) << "after it";
    };
    underAnAlert("departures");

    ASSERT_TRUE(harness.click(u"departure-dep-1"_qs));
    settle();
    auto run = model::decode<model::DepartureTimetable>(fixture("timetable/run_951.json"), plusTen);
    ASSERT_TRUE(run.ok());
    timetables.requests.back().resolve(run.value());
    settle();
    device.scheduler.advance(300ms);
    settle();
    ASSERT_TRUE(visible(u"timetable-transport-icon"_qs));
    underAnAlert("timetable");
}

} // namespace

// In the dark, each text of the card stands at 4.5:1 or more against what lies under it, as drawn: the
// header's alerts, the routes not shown, and a departure's alerts and late label, also in a row that
// has left (dimmed and shaded).
TEST_F(StopCardViewTest, InTheDarkTheCardsTextsStandOutFromWhatLiesUnderThem)
{
    testsupport::appTheme().setIsDark(true);
    make();
    ASSERT_TRUE(loadCard());
    answerDetails();
    model::ScheduledDepartures answer = departuresAnswer();
    // The row that has left runs late and has an alert too.
    answer.departures[1].disruptionIds = QStringList{u"D-1"_qs};
    answer.departures[1].estimatedDepartureTime.date =
        answer.departures[1].scheduledDepartureTime.date.addSecs(120);
    answerDepartures(answer);
    settle();
    harness.saveScreenshot(u"stop-card-contrast-dark"_qs);
    QQuickWindow& window = *harness.window();
    const auto inRow = [this](const QString& row, const QString& name) -> QQuickItem* {
        QQuickItem* item = harness.find(row);
        return item ? item->findChild<QQuickItem*>(name) : nullptr;
    };
    const QList<std::pair<const char*, QQuickItem*>> texts{
        {"the header's alerts", harness.find(u"stop-card-alerts-title"_qs)},
        {"a route not shown", harness.find(u"route-filter-R-86-capsule-name"_qs)},
        {"a departure's alerts", inRow(u"departure-dep-1"_qs, u"departure-alerts-title"_qs)},
        {"a departure's late label", inRow(u"departure-dep-1"_qs, u"departure-on-schedule-label"_qs)},
        {"a departure's early label", inRow(u"departure-dep-3"_qs, u"departure-on-schedule-label"_qs)},
        {"the alerts of a row that has left", inRow(u"departure-dep-2"_qs, u"departure-alerts-title"_qs)},
        {"the late label of a row that has left",
         inRow(u"departure-dep-2"_qs, u"departure-on-schedule-label"_qs)},
    };
    for (const auto& [what, item] : texts) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(item && item->isVisible());
        EXPECT_GE(kituitest::drawnContrast(window, *item), 4.5);
    }
}
