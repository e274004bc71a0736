#include "accessible_nodes.h"
#include "backend/analytics_manager.h"
#include "kit/localized_string.h"
#include "kit/ui/lumra_banner_store.h"
#include "kit/ui/system_maps_app.h"
#include "map/poi_parking_annotation.h"
#include "model/location_search_result.h"
#include "parking/parking_time_store.h"
#include "parking/poi_parking_details_card_state.h"
#include "parking/poi_parking_details_store.h"
#include "parking_view_fixture.h"
#include "platform/recording_url_opener.h"
#include "platform/url_opener.h"
#include "rx/current_value_subject.h"
#include "support/keyboard_walk.h"
#include "support/outside_analytics.h"
#include "support/qml_singletons.h"

#include "support/wcag_contrast.h"

#include <QQmlProperty>
#include <QTest>

using namespace parking_test;
using parking::POIParkingDetailsCardState;
using parking::POIParkingDetailsStore;

namespace {

const QTimeZone plusEleven(11 * 3600);

QDateTime wed(int hour, int minute)
{
    return QDateTime(QDate(2026, 12, 9), QTime(hour, minute), plusEleven);
}

// A car park's details answer with the given Wednesday hours (none for an empty text).
QByteArray carPark(const char* type, const char* wednesdayOpen, const char* wednesdayClose,
                   const char* extra = "")
{
    const QString hours =
        QString::fromLatin1(wednesdayOpen).isEmpty()
            ? QStringLiteral("{}")
            : QStringLiteral(R"({"mon": {"openTime": "08:00", "closeTime": "18:00"},
                                   "wed": {"openTime": "%1", "closeTime": "%2"},
                                   "sun": {"openTime": "00:00", "closeTime": "00:00"}})")
                  .arg(QString::fromLatin1(wednesdayOpen), QString::fromLatin1(wednesdayClose));
    return QStringLiteral(R"({"id": "P-301", "description": "Queen Victoria Market Car Park", "type": "%1",
        "address": "Peel St", "latitude": -37.8076, "longitude": 144.9568, "numberOfBays": 120,
        "freeBays": 12, "cost": 18.5, "parkingAvailability": "vacancies", "phoneNumber": "03 9658 9658",
        "clearance": {"type": "maxHeight", "height": 2.1},
        "parkingOptions": [
          {"name": "Early bird", "days": ["MON", "FRI"], "notes": "Enter before 9:30am", "startTime": "07:00",
           "endTime": "19:00", "prices": [{"label": "Flat rate", "price": 14}]},
          {"name": "Hourly", "days": ["SAT", "SUN"], "notes": null, "startTime": "18:00", "endTime": "00:00",
           "prices": [{"label": "1 hour", "price": 0}, {"label": "2 hours", "price": 8.5}]},
          {"name": "Night", "days": ["DAILY"], "notes": "", "startTime": "08:00", "endTime": "08:00",
           "prices": [{"label": "Flat", "price": 12}]}],
        "openingHours": %2, "facilities": [{"name": "EV charging"}, {"name": "Toilets"}]%3})")
        .arg(QString::fromLatin1(type), hours, QString::fromLatin1(extra))
        .toUtf8();
}

class ParkingCardView : public ParkingViewTest {
protected:
    ParkingCardView()
    {
        stay.setStartDate(wed(10, 0));
        stay.setEndDate(wed(10, 30));
    }
    ~ParkingCardView() override
    {
        delete harness.root();
        settle();
        cardState.reset();
        store.reset();
    }
    void open(model::POIParkingType type = model::POIParkingType::off_street,
              parking::ParkingETAInfo etaInfo = {})
    {
        store = std::make_unique<POIParkingDetailsStore>(QString::fromLatin1(carParkId), type,
                                                         QStringLiteral("/detail"), &stay, source, location,
                                                         opener, nullptr);
        POIParkingDetailsCardState::Actions actions;
        actions.close = [this] { ++closed; };
        actions.openParkingTimePicker = [this] { ++pickerOpened; };
        actions.planTo = [this](const auto& destination) { plannedTo.append(destination); };
        cardState = std::make_unique<POIParkingDetailsCardState>(*store, stay, banner, analytics, opener,
                                                                 *mapsApp, testsupport::appAlerts(),
                                                                 device.clock, etaInfo, std::move(actions));
        following = selectedMarker.publisher().sink(
            [this](const map::POIParkingAnnotationPtr& marker) { cardState->followPrice(marker); });
    }
    bool loadCard()
    {
        return loadQml(R"(
            import QtQuick
            import Lumra.Parking
            Item {
                required property POIParkingDetailsCardState cardState
                POIParkingDetailsCardView { anchors.fill: parent; cardState: parent.cardState; topPadding: 60 }
            })",
                       {{"cardState", QVariant::fromValue<QObject*>(cardState.get())}}, {390, 844});
    }
    void answer(const QByteArray& body)
    {
        source.requests.back().promise->resolve(body);
        settle();
        EXPECT_FALSE(store->hasError())
            << store->errorDescription().toStdString()
            << (store->error() ? store->error()->description().toStdString() : "");
    }
    // Both appearances of the loaded card.
    void screenshots(const QString& name)
    {
        for (bool dark : {false, true}) {
            setDark(dark);
            harness.saveScreenshot("parking-card-" + name + "-" + scheme(dark));
        }
        setDark(false);
    }

    platform::RecordingUrlOpener opener{{"tel", "maps", "https"}};
    std::unique_ptr<kit::SystemMapsApp> mapsApp = kit::SystemMapsApp::viaUrlOpener(opener);
    static constexpr const char* carParkId = "off_street_P-301";
    parking::ParkingTimeStore stay{device.clock};
    // The map's selected car park, as each area answer makes it afresh; the slot hands each to the card.
    rx::CurrentValueSubject<map::POIParkingAnnotationPtr> selectedMarker{nullptr};
    rx::Cancellable following;
    FakeParkingDetails source;
    FakeLocation location;
    // Never reports, as a machine whose network path is not known yet.
    kit::NetworkAvailabilitySubject network;
    kit::LumraBannerStore banner{false, std::nullopt, std::nullopt, {}, {}, std::nullopt, network};
    // The app's clients, writing to the console.
    testsupport::OutsideAnalytics analytics;
    std::unique_ptr<POIParkingDetailsStore> store;
    std::unique_ptr<POIParkingDetailsCardState> cardState;
    int closed = 0;
    int pickerOpened = 0;
    QList<std::shared_ptr<const model::LocationSearchResult>> plannedTo;
};

TEST_F(ParkingCardView, TheHeaderShowsTheStatusOfTheStayInEachState)
{
    const QString wednesday = model::displayText(model::OpeningHourType::wed);
    const struct {
        const char* name;
        const char* open;
        const char* close;
        const char* status;
        QString hours;
    } cases[] = {
        {"open", "08:00", "18:00", "Open", " \u2022 " + wednesday + " 8:00am - 6:00pm"},
        {"closes-soon", "08:00", "10:20", "Closes soon", " \u2022 " + wednesday + " 8:00 - 10:20am"},
        {"closed", "12:00", "24:00", "Closed", " \u2022 " + wednesday + " 12:00pm - 12:00am"},
        {"around-the-clock", "00:00", "00:00", "Open", " \u2022 " + wednesday + " \u2022 24hrs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        ASSERT_TRUE(loadCard());
        EXPECT_TRUE(visible("parking-card-loading"));
        answer(carPark("off_street", c.open, c.close));
        EXPECT_TRUE(visible("parking-card-loaded"));
        EXPECT_EQ(harness.text("parking-card-status"), c.status);
        EXPECT_EQ(harness.text("parking-card-hours"), c.hours);
        EXPECT_EQ(harness.text("parking-card-entry-height"), "Entry height 2.1m");
        EXPECT_TRUE(visible("parking-card-price"));
        screenshots(c.name);
        delete harness.root();
        settle();
    }
}

TEST_F(ParkingCardView, TheWeekListTogglesAndHoursShowWhenMissing)
{
    open();
    ASSERT_TRUE(loadCard());
    answer(carPark("off_street", "07:00", "00:00"));
    EXPECT_FALSE(harness.find("parking-card-week-0"));
    ASSERT_TRUE(clickAt("parking-card-hours-expander", {12, 10}));
    EXPECT_EQ(harness.text("parking-card-week-0-times"), "8:00am - 6:00pm");
    EXPECT_EQ(harness.text("parking-card-week-1-times"), "7:00 - 12:00am");
    EXPECT_EQ(harness.text("parking-card-week-2-times"), "24hrs");
    screenshots("week");
    ASSERT_TRUE(clickAt("parking-card-hours-expander", {12, 10}));
    EXPECT_FALSE(harness.find("parking-card-week-0"));

    delete harness.root();
    settle();
    open();
    ASSERT_TRUE(loadCard());
    answer(carPark("off_street", "", ""));
    EXPECT_EQ(harness.text("parking-card-status"),
              kit::LocalizedString::ParkingDetail::parking_time_not_available());
    EXPECT_FALSE(visible("parking-card-hours-expander"));
}

TEST_F(ParkingCardView, SectionsFollowTheKindOfParking)
{
    open();
    ASSERT_TRUE(loadCard());
    answer(carPark("off_street", "08:00", "18:00"));
    EXPECT_TRUE(visible("parking-rates"));
    EXPECT_FALSE(visible("parking-card-restrictions"));
    EXPECT_EQ(harness.text("parking-card-availability-text"),
              "12 of 120 " + kit::LocalizedString::TransportType::title_parking_parking_price_space());
    EXPECT_TRUE(visible("parking-card-live-icon"));
    EXPECT_TRUE(visible("parking-card-good-to-know"));
    // The rates table opens to every option and closes again.
    EXPECT_FALSE(visible("parking-rate-1"));
    ASSERT_TRUE(clickAt("parking-rates-more", {5, 5}));
    EXPECT_TRUE(visible("parking-rate-1"));
    EXPECT_TRUE(visible("parking-rate-2"));
    EXPECT_TRUE(visible("parking-rates-divider-1"));
    EXPECT_FALSE(visible("parking-rates-divider-2"));
    screenshots("rates");
    ASSERT_TRUE(clickAt("parking-rates-more", {5, 5}));
    EXPECT_FALSE(visible("parking-rate-1"));
    // "View more" by the keyboard: Tab reaches it, Return and Space open and close the table; a
    // screen reader has one press.
    QQuickWindow* window = harness.window();
    ASSERT_TRUE(testsupport::tabTo(window, "parking-rates-more", [this] { settle(); }));
    EXPECT_EQ(testsupport::accessibleActions(window->activeFocusItem()), testsupport::buttonActions());
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    EXPECT_TRUE(visible("parking-rate-1"));
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_FALSE(visible("parking-rate-1"));

    delete harness.root();
    settle();
    open(model::POIParkingType::on_street);
    ASSERT_TRUE(loadCard());
    answer(carPark("on_street", "08:00", "18:00"));
    EXPECT_FALSE(visible("parking-rates"));
    EXPECT_TRUE(visible("parking-card-restrictions"));
    EXPECT_EQ(harness.text("parking-restriction-0-days"), "Mon-Fri");
    EXPECT_EQ(harness.text("parking-restriction-1-hours"), "18:00 - 24:00");
    EXPECT_TRUE(visible("parking-restriction-1-separator"));
    EXPECT_FALSE(visible("parking-restriction-2-separator"));
    screenshots("on-street");
}

TEST_F(ParkingCardView, CallDialsTheStoredNumberAsAValidAddress)
{
    open();
    ASSERT_TRUE(loadCard());
    answer(carPark("off_street", "08:00", "18:00"));
    auto* scroller = harness.find("parking-card-scroll");
    ASSERT_TRUE(scroller);
    QQmlProperty::write(scroller, "contentY",
                        std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height()));
    settle();
    ASSERT_TRUE(clickAt("parking-call-button", {20, 15}));
    EXPECT_EQ(opener.openedUrls(), QList<QUrl>{QUrl("tel://0396589658")});
    EXPECT_TRUE(device.console.lines().contains("PhoneNumber 03 9658 9658"));
}

// Without a position the route has no start: the planner opens towards the car park for the user to
// choose one, and nothing leaves the app. With one, the maps app takes the route.
TEST_F(ParkingCardView, RouteWithoutAPositionOpensThePlannerTowardsTheCarPark)
{
    open();
    ASSERT_TRUE(loadCard());
    answer(carPark("off_street", "08:00", "18:00"));
    ASSERT_TRUE(clickAt("parking-route-button", {45, 13}));
    EXPECT_TRUE(opener.openedUrls().isEmpty());
    ASSERT_EQ(plannedTo.size(), 1);
    EXPECT_EQ(plannedTo[0]->name(), "Queen Victoria Market Car Park");
    EXPECT_EQ(plannedTo[0]->address(), "Peel St");
    EXPECT_DOUBLE_EQ(plannedTo[0]->geometry().latitude, -37.8076);
    EXPECT_DOUBLE_EQ(plannedTo[0]->geometry().longitude, 144.9568);

    location.location.send(model::Coordinate{-37.81, 144.96, -1, -1});
    ASSERT_TRUE(clickAt("parking-route-button", {45, 13}));
    EXPECT_EQ(opener.openedUrls().size(), 1);
    EXPECT_EQ(plannedTo.size(), 1);
}

TEST_F(ParkingCardView, AFailedLoadShowsTheErrorWithARetry)
{
    open();
    ASSERT_TRUE(loadCard());
    source.requests.back().promise->reject(platform::UrlError(platform::UrlError::NotConnectedToInternet));
    settle();
    EXPECT_TRUE(visible("parking-card-error"));
    EXPECT_EQ(harness.text("parking-card-error-text"), kit::LocalizedString::Error::poi_api_timeout());
    EXPECT_TRUE(banner.isShowBanner());
    screenshots("error");
    ASSERT_TRUE(clickAt("parking-card-retry", {5, 5}));
    EXPECT_FALSE(banner.isShowBanner());
    EXPECT_EQ(source.requests.size(), 2u);
    EXPECT_TRUE(visible("parking-card-loading"));
    answer(carPark("off_street", "08:00", "18:00"));
    EXPECT_TRUE(visible("parking-card-loaded"));
}

TEST_F(ParkingCardView, TheStatusFollowsTheStay)
{
    open();
    ASSERT_TRUE(loadCard());
    answer(carPark("off_street", "08:00", "18:00"));
    EXPECT_EQ(harness.text("parking-card-status"), "Open");
    // Thursday has no hours of its own: Monday's show, and the car park is closed for the stay.
    stay.setStartDate(wed(10, 0).addDays(1));
    stay.setEndDate(wed(10, 30).addDays(1));
    settle();
    EXPECT_EQ(harness.text("parking-card-status"), "Closed");
    EXPECT_EQ(harness.text("parking-card-hours"),
              " \u2022 " + model::displayText(model::OpeningHourType::mon) + " 8:00am - 6:00pm");
}

// The map's answer for a new stay brings the car park's price for it: a car park whose details carry no
// price shows that one in its your-rate panel, not the one it had when its card opened.
TEST_F(ParkingCardView, YourRateFallsBackOnTheMapsPriceForTheStayNow)
{
    const auto marker = [](const char* id, float cost) {
        auto parking = std::make_shared<map::POIParkingAnnotation>(model::POIParkingType::on_street,
                                                                   QString::fromLatin1(id));
        parking->cost = cost;
        return map::POIParkingAnnotationPtr(parking);
    };
    selectedMarker.send(marker(carParkId, 2));
    parking::ParkingETAInfo atOpening;
    atOpening.cost = 2;
    open(model::POIParkingType::on_street, atOpening);
    ASSERT_TRUE(loadCard());
    answer(carPark("on_street", "08:00", "18:00").replace("\"cost\": 18.5, ", ""));
    EXPECT_EQ(harness.text("my-rate-first-amount"), "$2.0 per 30 min ");

    stay.setStartDate(wed(11, 0));
    stay.setEndDate(wed(12, 0));
    settle();
    EXPECT_EQ(harness.text("my-rate-first-amount"), "$2.0 per 1 hr ");
    // Another car park's price is not this one's.
    selectedMarker.send(marker("on_street_K-12", 9));
    settle();
    EXPECT_EQ(harness.text("my-rate-first-amount"), "$2.0 per 1 hr ");
    selectedMarker.send(marker(carParkId, 4.5f));
    settle();
    EXPECT_EQ(harness.text("my-rate-first-amount"), "$4.5 per 1 hr ");
    // Nor does a price for the old stay outlive an answer without one.
    selectedMarker.send(marker(carParkId, -1));
    settle();
    EXPECT_EQ(harness.text("my-rate-first-amount"),
              kit::LocalizedString::NewParking::not_any_cost_info_text() + " per 1 hr ");
}

// Every control of the card is reached by Tab and pressed by key; Escape goes back as the back button
// does.
TEST_F(ParkingCardView, TheKeyboardReachesEveryControl)
{
    open();
    ASSERT_TRUE(loadCard());
    answer(carPark("off_street", "08:00", "18:00", R"(, "bookingUrl": "https://book.example/p301")"));
    QQuickWindow* window = harness.window();
    harness.find("parking-card")->forceActiveFocus();
    QStringList reached;
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        settle();
        const QString name = window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString();
        if (reached.contains(name))
            break;
        reached << name;
    }
    QStringList ours;
    for (const QString& name : reached)
        if (name.startsWith("parking-") || name.startsWith("my-rate"))
            ours << name;
    QStringList expected{"parking-card-back", "parking-route-button", "parking-card-hours-expander",
                         "my-rate-edit-time"};
    if (visible("my-rate-book-now"))
        expected << "my-rate-book-now";
    // The rates' "View more", once left to a finger.
    if (visible("parking-rates-more"))
        expected << "parking-rates-more";
    expected << "parking-call-button";
    EXPECT_EQ(ours, expected) << reached.join(", ").toStdString();

    harness.find("parking-route-button")->forceActiveFocus();
    screenshots("focus-route");
    // The expander opens the week by key, and says what it would do next.
    harness.find("parking-card-hours-expander")->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_TRUE(visible("parking-card-week-0"));
    EXPECT_EQ(accessible(harness.find("parking-card-hours-expander"))->text(QAccessible::Name),
              kit::LocalizedString::text("accessibility_hide_week_hours"));

    harness.find("my-rate-edit-time")->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    EXPECT_EQ(pickerOpened, 1);
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    EXPECT_EQ(closed, 1);
}

// What a screen reader hears of the card: the name as a heading and nothing said of it that it is not,
// no support number, and each control's label once.
TEST_F(ParkingCardView, ItReadsAsAPersonWouldSayIt)
{
    open();
    ASSERT_TRUE(loadCard());
    answer(carPark("off_street", "08:00", "18:00"));
    ASSERT_TRUE(visible("my-rate-debug-info"));
    EXPECT_EQ(harness.text("my-rate-debug-info"), "(P-301)");
    QAccessibleInterface* name = accessible(harness.find("parking-card-name"));
    EXPECT_EQ(name->role(), QAccessible::Heading);
    EXPECT_EQ(name->text(QAccessible::Name), "Queen Victoria Market Car Park");
    EXPECT_EQ(name->text(QAccessible::Description), "");

    const QStringList heard = readings(harness.find("parking-card"));
    for (const QString& reading : heard)
        EXPECT_FALSE(reading.contains("P-301")) << reading.toStdString();
    const QString route = kit::LocalizedString::ParkingDetail::parking_detail_route().toUpper();
    EXPECT_EQ(heard.count(route), 1) << heard.join(" / ").toStdString();
    EXPECT_EQ(heard.count(kit::LocalizedString::ParkingDetail::call()), 1);
    // The name once, as the heading; the dots and gaps that lay the lines out are not read.
    EXPECT_EQ(heard.filter("Queen Victoria Market Car Park").size(), 1) << heard.join(" / ").toStdString();
    for (const QString& reading : heard) {
        EXPECT_FALSE(reading.contains(QChar(0x2022))) << reading.toStdString();
        EXPECT_FALSE(reading.contains("  ")) << reading.toStdString();
    }
}

// The header as drawn: 8 points above the main row, a faint light shadow, the expander on the app's
// background, and the loading placeholder's copy at 0.4.
TEST_F(ParkingCardView, TheHeaderIsDrawnAsGiven)
{
    open();
    ASSERT_TRUE(loadCard());
    EXPECT_DOUBLE_EQ(harness.property("parking-card-loading", "contentCopyOpacity").toDouble(), 0.4);
    EXPECT_EQ(harness.size("parking-card-loading").height(), 90 - 16);
    answer(carPark("off_street", "08:00", "18:00"));
    EXPECT_EQ(harness.size("parking-card-top-gap"), QSizeF(1, 8));
    for (bool dark : {false, true}) {
        setDark(dark);
        EXPECT_EQ(harness.property("parking-card-hours-expander", "color").value<QColor>(),
                  testsupport::appTheme().colors()->value("appSystemBackground").value<QColor>());
    }
    setDark(false);
    QQuickItem* shadow = harness.find("parking-card-header-shadow");
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->property("color").value<QColor>(), QColor::fromRgbF(1, 1, 1, 0.1));
    EXPECT_EQ(shadow->property("radius").toDouble(), 7);
    EXPECT_EQ(shadow->property("verticalOffset").toDouble(), 4);
    EXPECT_EQ(shadow->property("horizontalOffset").toDouble(), 0);
    EXPECT_EQ(shadow->property("source").value<QQuickItem*>(), harness.find("parking-card-loaded"));
}

// The availability line stands out from the card's background in each of its colours (ours), light and
// dark. The status colours and the support number's are given exactly and are kept.
TEST_F(ParkingCardView, TheAvailabilityIsReadableInEachState)
{
    open();
    ASSERT_TRUE(loadCard());
    answer(carPark("off_street", "08:00", "18:00"));
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        setDark(dark);
        const auto colour = [](const char* name) {
            return testsupport::appTheme().colors()->value(name).value<QColor>();
        };
        const QColor background = colour("listViewBackground");
        EXPECT_EQ(harness.property("parking-card-availability-text", "color").value<QColor>(),
                  colour("availability_likely"));
        for (const char* state : {"availability_likely", "busy", "not_provided"})
            EXPECT_GE(testsupport::contrast(colour(state), background), 4.5) << state;
    }
    setDark(false);
}

} // namespace
