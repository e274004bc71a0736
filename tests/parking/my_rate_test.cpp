/*
 * Tests the rate panel of a car park's details at two levels. The MyRate tests hand a built car
 * park, a stay and an estimate straight to myRateContent and compare the strings and flags it
 * returns. The MyRateView tests take the longer path: a JSON body answers the store's request, the
 * card state combines it with the stay, and the QML view is read back by object name. There the
 * view must be deleted before the card state it shows is replaced.
 */
#include "kit/ui/lumra_banner_store.h"
#include "kit/ui/system_maps_app.h"
#include "parking/parking_time_store.h"
#include "parking/my_rate_presenter.h"
#include "parking/poi_parking_details_card_state.h"
#include "parking/poi_parking_details_store.h"
#include "parking_view_fixture.h"
#include "platform/recording_url_opener.h"
#include "platform/url_opener.h"
#include "support/outside_analytics.h"
#include "support/qml_singletons.h"

using namespace parking_test;
using parking::MyRateContent;
using parking::MyRatePresenter;
using parking::POIParkingDetailsCardContent;

namespace {

// A fixed offset, so the expected texts do not depend on the zone data of the machine.
const QTimeZone plusEleven(11 * 3600);

// Days are those of December 2026, in which the 9th is a Wednesday and so matches the opening
// hours made by wednesday().
QDateTime dec(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), plusEleven);
}

// The cost is optional because a missing price, a negative one and zero are separate cases below.
model::POIParking carPark(std::optional<float> cost, QList<model::OpeningHour> hours,
                          model::POIParkingType type = model::POIParkingType::off_street)
{
    model::POIParking parking;
    parking.id = QStringLiteral("P-301");
    parking.name = QStringLiteral("Market Car Park");
    parking.type = type;
    parking.cost = cost;
    parking.openingHours = std::move(hours);
    return parking;
}

model::OpeningHour wednesday(const char* open, const char* close)
{
    model::OpeningHour hour;
    hour.openingHourType = model::OpeningHourType::wed;
    hour.hour.openTime = QString::fromLatin1(open);
    hour.hour.closeTime = QString::fromLatin1(close);
    return hour;
}

// With the default of -1 the estimate brings no price of its own. The text ends in a space, which
// the view's travel line is expected to keep.
parking::ParkingETAInfo eta(float cost = -1)
{
    parking::ParkingETAInfo info;
    info.cost = cost;
    info.text = QStringLiteral("2.5km ");
    return info;
}

// Wednesday 9 December 2026, 10:00 at +11:00 (the car parks' summer time).
class MyRate : public ::testing::Test {
protected:
    Device device{dec(9, 10, 0), plusEleven};
};

TEST_F(MyRate, ThePriceShowsOnlyWhileTheCarParkIsOpenForTheStay)
{
    // Measured against the stay from 10:00 to 10:30: the first covers it whole, the second ends
    // ten minutes before the stay does, and the third starts after it.
    const auto open = QList{wednesday("08:00", "18:00")};
    const auto closingSoon = QList{wednesday("08:00", "10:20")};
    const auto closed = QList{wednesday("12:00", "18:00")};
    const struct {
        const char* name;
        // A negative cost counts as no price: -1 gives way to the estimate's 4.5, and -3 with no
        // estimate reads as no price information. Zero is a real price and shows as Total $0.0.
        std::optional<float> cost;
        float etaCost;
        QList<model::OpeningHour> hours;
        const char* second;
        // In these cases the note depends on the price and not on the hours. It stays for a priced
        // car park that is closed and goes when there is no price.
        bool note;
    } cases[] = {
        {"open", 12, -1, open, "Total $12.0", true},
        {"the estimate's price", -1, 4.5f, open, "Total $4.5", true},
        {"no price", std::nullopt, -1, open, "No price information", false},
        {"free", 0, -1, open, "Total $0.0", true},
        {"closes soon", 12, -1, closingSoon, "No information available", true},
        {"no hours", 12, -1, {}, "No information available", true},
        {"closed", 12, -1, closed, "No information available", true},
        {"closed without a price", -3, -1, closed, "No price information", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MyRateContent panel = POIParkingDetailsCardContent::myRateContent(
            carPark(c.cost, c.hours), dec(9, 10, 0), dec(9, 10, 30), eta(c.etaCost), device.clock);
        EXPECT_FALSE(panel.isOnStreet);
        EXPECT_EQ(panel.title, "Your rate");
        EXPECT_EQ(panel.debugInfo, "(P-301)");
        EXPECT_EQ(panel.firstAmount, "30 min ");
        EXPECT_EQ(panel.secondAmount, c.second);
        EXPECT_EQ(panel.showsNote, c.note);
        EXPECT_EQ(panel.startDateStr, "9 Dec 10:00");
        EXPECT_EQ(panel.endDateStr, "9 Dec 10:30");
        EXPECT_FALSE(panel.hasBookingButton);
    }
}

TEST_F(MyRate, OnStreetReadsAsOneLine)
{
    // Opening and closing both at 00:00 count as open around the clock, which is why the price
    // shows for a stay from 10:00 to 11:30.
    auto parking = carPark(2.5f, {wednesday("00:00", "00:00")}, model::POIParkingType::on_street);
    // Set so that the missing booking button below comes from the street type and not from a
    // missing link.
    parking.bookingUrl = QStringLiteral("https://book.example/1");
    const MyRateContent panel = POIParkingDetailsCardContent::myRateContent(
        parking, dec(9, 10, 0), dec(9, 11, 30), eta(), device.clock);
    EXPECT_TRUE(panel.isOnStreet);
    EXPECT_EQ(panel.title, "Your on-street rate");
    // Price and length share this one string, so the second amount and the start date are left
    // empty.
    EXPECT_EQ(panel.firstAmount, "$2.5 per 1 hr 30 min ");
    EXPECT_TRUE(panel.secondAmount.isEmpty());
    EXPECT_TRUE(panel.startDateStr.isEmpty());
    EXPECT_FALSE(panel.showsNote);
    EXPECT_FALSE(panel.hasBookingButton);

    // Only a price takes the sign.
    parking.cost = -1;
    EXPECT_EQ(POIParkingDetailsCardContent::myRateContent(parking, dec(9, 10, 0), dec(9, 11, 30), eta(),
                                                          device.clock)
                  .firstAmount,
              "No price information per 1 hr 30 min ");
    parking.cost = 2.5f;
    // Opens at noon, after the stay has ended at 11:30, so the price gives way to the text while
    // the length still follows it.
    parking.openingHours = {wednesday("12:00", "18:00")};
    EXPECT_EQ(POIParkingDetailsCardContent::myRateContent(parking, dec(9, 10, 0), dec(9, 11, 30), eta(),
                                                          device.clock)
                  .firstAmount,
              "No information available per 1 hr 30 min ");
}

TEST_F(MyRate, TheLengthIsThatOfTheMinutesShown)
{
    // Seconds are dropped from both ends before the length is taken. 10:00:45 to 10:30 is 29
    // minutes 15 seconds, yet reads 30 min, the gap between the two times on show. 10:00:00 to
    // 10:00:30 leaves no gap and reads 1 min, without the trailing space of the others.
    const struct {
        QDateTime start;
        QDateTime end;
        const char* total;
    } cases[] = {
        {dec(9, 10, 0, 45), dec(9, 10, 30), "30 min "},
        {dec(9, 10, 0), dec(9, 11, 0, 59), "1 hr "},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 30), plusEleven),
         QDateTime(QDate(2027, 1, 1), QTime(0, 30), plusEleven), "1 hr "},
        {dec(9, 10, 0), dec(9, 10, 0, 30), "1 min"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            POIParkingDetailsCardContent::myRateContent(carPark(1, {}), c.start, c.end, eta(), device.clock)
                .totalTime,
            c.total)
            << c.total;
}

TEST_F(MyRate, TheBookingLinkOpensOnlyWhatCanBeOpened)
{
    platform::RecordingUrlOpener opener;
    auto parking = carPark(1, {});
    for (const char* link : {"", "ftp://book.example/1", "https://book.example/1"}) {
        parking.bookingUrl = QString::fromLatin1(link);
        // The button depends on a link being set, even an empty one; whether it can be opened is
        // decided later, on the press.
        EXPECT_TRUE(POIParkingDetailsCardContent::myRateContent(parking, dec(9, 10, 0), dec(9, 11, 0), eta(),
                                                                device.clock)
                        .hasBookingButton);
        MyRatePresenter::handleBookParkingNow(parking, opener);
    }
    // A car park with no link at all must also be passed over quietly.
    parking.bookingUrl.reset();
    MyRatePresenter::handleBookParkingNow(parking, opener);
    // Four calls were made on the same opener, and just the https link got through.
    EXPECT_EQ(opener.openedUrls(), QList{QUrl(QStringLiteral("https://book.example/1"))});
}

class MyRateView : public ParkingViewTest {
protected:
    MyRateView()
    {
        // The stay is in place before a panel is built, and gives the 2 hr 30 min that the views
        // show.
        stay.setStartDate(dec(9, 10, 0));
        stay.setEndDate(dec(9, 12, 30));
    }
    ~MyRateView() override
    {
        // The body of a destructor runs before the members are destroyed, so the view goes while
        // the card state it is bound to still exists.
        delete harness.root();
        settle();
    }
    bool loadPanel(const QByteArray& body, const parking::ParkingETAInfo& info)
    {
        // The card state was built on the old store, so it has to go before the next line replaces
        // that store.
        cardState.reset();
        store = std::make_unique<parking::POIParkingDetailsStore>(
            QStringLiteral("off_street_P-301"), model::POIParkingType::off_street, QString(), &stay, source,
            location, opener, nullptr);
        cardState = std::make_unique<parking::POIParkingDetailsCardState>(
            *store, stay, banner, analytics, opener, *mapsApp, testsupport::appAlerts(), device.clock, info,
            parking::POIParkingDetailsCardState::Actions());
        // The last request belongs to the store just built, since earlier loads leave theirs in
        // the list. The list must not be empty here, as back() requires an element.
        source.requests.back().promise->resolve(body);
        settle();
        // The wrapper stands in for the card: it gives the panel a 16 pixel margin on both sides,
        // and counts calls to the time picker in edits, which the test reads from the root.
        return loadQml(R"(
            import QtQuick
            import Lumra.Kit
            import Lumra.Cards
            import Lumra.Parking
            Rectangle {
                id: card
                required property POIParkingDetailsCardState cardState
                property int edits: 0
                color: Theme.colors.appSystemBackground
                MyRateView {
                    x: 16; y: 0; width: card.width - 32
                    cardState: card.cardState
                    openParkingTimePicker: () => card.edits++
                }
            })",
                       {{"cardState", QVariant::fromValue<QObject*>(cardState.get())}}, {390, 260});
    }

    // Members are destroyed in reverse order, so the order here matters: the card state goes
    // before the store, and both go before the stay, source, opener and banner they were given.
    parking::ParkingTimeStore stay{device.clock};
    FakeParkingDetails source;
    FakeLocation location;
    platform::RecordingUrlOpener opener;
    std::unique_ptr<kit::SystemMapsApp> mapsApp = kit::SystemMapsApp::viaUrlOpener(opener);
    kit::NetworkAvailabilitySubject network;
    kit::LumraBannerStore banner{false, std::nullopt, std::nullopt, {}, {}, std::nullopt, network};
    testsupport::OutsideAnalytics analytics;
    std::unique_ptr<parking::POIParkingDetailsStore> store;
    std::unique_ptr<parking::POIParkingDetailsCardState> cardState;
};

// Wednesday 07:00 to 22:00 covers the whole stay from 10:00 to 12:30, so the price of 18.5 may
// show.
const char* offStreetBody = R"({"id": "P-301", "description": "Market Car Park", "type": "off_street",
    "latitude": -37.8076, "longitude": 144.9568, "cost": 18.5, "parkingOptions": [], "bookingUrl": "https://book.example/P-301",
    "openingHours": {"wed": {"openTime": "07:00", "closeTime": "22:00"}}})";

TEST_F(MyRateView, AnOffStreetCarParkOpenForTheStay)
{
    for (bool dark : {false, true}) {
        setDark(dark);
        ASSERT_TRUE(loadPanel(offStreetBody, eta()));
        EXPECT_EQ(harness.text("my-rate-title"), "Your rate");
        EXPECT_EQ(harness.text("my-rate-first-amount"), "2 hr 30 min ");
        EXPECT_EQ(harness.text("my-rate-second-amount"), "Total $18.5");
        EXPECT_EQ(harness.text("my-rate-stay-text"), "9 Dec 10:00 to 9 Dec 12:30");
        EXPECT_TRUE(visible("my-rate-book-now"));
        EXPECT_TRUE(visible("my-rate-note"));
        EXPECT_EQ(harness.property("my-rate-edit-time", "opacity").toDouble(), 1);
        // No position known and no destination: no travel line.
        EXPECT_FALSE(visible("my-rate-travel"));
        harness.saveScreenshot("my-rate-off-street-" + scheme(dark));
        // Deleted here because the next loadPanel replaces the card state this view is bound to.
        delete harness.root();
        settle();
    }

    ASSERT_TRUE(loadPanel(offStreetBody, eta()));
    // The position makes the travel line appear in the view already loaded; its words are the ones
    // eta() supplied.
    location.location.send(model::Coordinate{-37.8, 144.9, -1, -1});
    settle();
    EXPECT_TRUE(visible("my-rate-travel"));
    EXPECT_EQ(harness.text("my-rate-travel-text"), "2.5km ");
    ASSERT_TRUE(harness.click("my-rate-edit-time"));
    EXPECT_EQ(harness.root()->property("edits").toInt(), 1);

    // The card's copy of the stay drives the panel.
    stay.setEndDate(dec(9, 11, 0));
    settle();
    // The stay now runs from 10:00 to 11:00, and the text follows without a reload.
    EXPECT_EQ(harness.text("my-rate-first-amount"), "1 hr ");
}

TEST_F(MyRateView, AnOnStreetStretchHidesTheOffStreetParts)
{
    const char* body = R"({"id": "77", "description": "Lygon St", "type": "on_street",
        "latitude": -37.8, "longitude": 144.96, "cost": 4, "parkingOptions": [],
        "openingHours": {"wed": {"openTime": "00:00", "closeTime": "00:00"}}})";
    parking::ParkingETAInfo info = eta();
    // With a destination nearby the travel line shows although no position has been sent, unlike
    // in the off-street test.
    info.nearbyDestination = true;
    info.transportType = model::JourneyLegType::walk;
    info.text = QStringLiteral("5 min ");
    for (bool dark : {false, true}) {
        setDark(dark);
        ASSERT_TRUE(loadPanel(body, info));
        EXPECT_EQ(harness.text("my-rate-title"), "Your on-street rate");
        EXPECT_EQ(harness.text("my-rate-first-amount"), "$4.0 per 2 hr 30 min ");
        EXPECT_FALSE(visible("my-rate-second-amount"));
        EXPECT_FALSE(visible("my-rate-stay"));
        EXPECT_EQ(harness.property("my-rate-edit-time", "opacity").toDouble(), 0);
        // An item with zero opacity can still take clicks in Qt Quick, so it has to be disabled as
        // well.
        EXPECT_FALSE(harness.find("my-rate-edit-time")->isEnabled());
        EXPECT_TRUE(visible("my-rate-travel"));
        harness.saveScreenshot("my-rate-on-street-" + scheme(dark));
        delete harness.root();
        settle();
    }
}

} // namespace
