/*
 * Checks the texts and flags that the car park row, the opening hours line and the details card
 * show, and the telephone address made from a number. The content builders are called directly
 * with a stay, hours and a clock, mostly from tables of cases, and the returned values are
 * compared. Stays run from 10:00 to 10:30 on one Wednesday, and the clock stands at 10:00, so a
 * status follows from the hours alone. Expected wording is mostly taken from the localized
 * strings, which leaves the tests to check which text is chosen and how it is put together.
 */
#include "kit/localized_string.h"
#include "kit/ui/kit_theme.h"
#include "parking/offstreet_parking_cell_content.h"
#include "parking/opening_hours_line.h"
#include "parking/poi_parking_details_card_content.h"
#include "parking/poi_parking_details_card_state.h"
#include "parking/timable.h"
#include "parking_fixture.h"
#include "support/qml_singletons.h"

#include <QColor>
#include <QQmlPropertyMap>

using namespace parking_test;
using parking::OffstreetParkingCellContent;
using parking::OpeningHoursLine;
using parking::POIParkingDetailsCardContent;

namespace {

// A fixed offset of 39600 seconds, so no daylight saving change or time zone database can shift
// the expected times.
const QTimeZone plusEleven(11 * 3600);

// Wednesday 9 December 2026 in the car parks' summer time.
QDateTime wed(int hour, int minute)
{
    return QDateTime(QDate(2026, 12, 9), QTime(hour, minute), plusEleven);
}

model::OpeningHour day(model::OpeningHourType type, const char* open, const char* close)
{
    return {type, {QString::fromLatin1(open), QString::fromLatin1(close)}};
}

// Hours for the weekday of the stay. Entries for another day do not make the car park open.
model::OpeningHour wednesday(const char* open, const char* close)
{
    return day(model::OpeningHourType::wed, open, close);
}

class CarParkTexts : public ::testing::Test {
protected:
    // The device shares the stay's zone, and its clock reads the moment the stay starts.
    Device device{wed(10, 0), plusEleven};
};

TEST_F(CarParkTexts, HoursReadInTwelveHourFormDroppingASharedSuffix)
{
    // The opening time drops its suffix when both ends share it: 13:00 to 17:00 reads "1:00 -
    // 5:00pm", while 08:00 to 17:30 keeps both. Midnight as a closing time counts as am, so 07:00
    // to 00:00 shares a suffix and 20:00 to 00:00 does not. Equal ends mean the whole day,
    // whatever the hour.
    const struct {
        const char* open;
        const char* close;
        const char* openText;
        const char* times;
    } cases[] = {
        {"08:00", "17:30", "8:00am", "8:00am - 5:30pm"},
        {"13:00", "17:00", "1:00", "1:00 - 5:00pm"},
        {"07:00", "00:00", "7:00", "7:00 - 12:00am"},
        // The end of the day reads like "00:00", not as noon.
        {"08:00", "24:00", "8:00", "8:00 - 12:00am"},
        {"20:00", "00:00", "8:00pm", "8:00pm - 12:00am"},
        {"08:00", "11:30", "8:00", "8:00 - 11:30am"},
        {"00:00", "00:00", "12:00", "24hrs"},
        {"09:00", "09:00", "9:00", "24hrs"},
    };
    for (const auto& c : cases) {
        const model::Hour hour{QString::fromLatin1(c.open), QString::fromLatin1(c.close)};
        // The opening time is also checked alone. For equal ends it still gives a bare time such
        // as "9:00", although the full text is "24hrs".
        EXPECT_EQ(parking::timable::displayOpenTime(hour), c.openText) << c.open << "-" << c.close;
        EXPECT_EQ(parking::timable::displayTimes(hour), c.times) << c.open << "-" << c.close;
    }
}

TEST_F(CarParkTexts, TheStatusLineShowsTheStaysStatusAndTheStartDaysHours)
{
    const QString bullet = QStringLiteral(" \u2022 ");
    // Day names come from the model, so the expected text follows its wording.
    const QString wednesdayName = model::displayText(model::OpeningHourType::wed);
    const QString mondayName = model::displayText(model::OpeningHourType::mon);
    // The line comes in two parts: hoursText ends with the dash and closeText holds the closing
    // time alone. Around the clock there is no closing time, so "24hrs" goes into the first part
    // and the second is empty. A closing time of 10:20 falls within the stay, which ends at 10:30,
    // and so gives closes_soon and not open.
    const struct {
        const char* name;
        QList<model::OpeningHour> hours;
        const char* status;
        const char* color;
        QString hoursText;
        const char* closeText;
    } cases[] = {
        {"open",
         {wednesday("08:00", "18:00")},
         "open",
         "#157E64",
         bullet + wednesdayName + " 8:00am - ",
         "6:00pm"},
        {"closes soon",
         {wednesday("08:00", "10:20")},
         "closes_soon",
         "#BA9259",
         bullet + wednesdayName + " 8:00 - ",
         "10:20am"},
        {"closed",
         {wednesday("12:00", "18:00")},
         "closed",
         "#BF1722",
         bullet + wednesdayName + " 12:00 - ",
         "6:00pm"},
        {"around the clock",
         {wednesday("00:00", "00:00")},
         "open",
         "#157E64",
         bullet + wednesdayName + bullet + "24hrs",
         ""},
        {"until midnight",
         {wednesday("07:00", "00:00")},
         "open",
         "#157E64",
         bullet + wednesdayName + " 7:00 - ",
         "12:00am"},
        // No entry for Wednesday: Monday's hours show, and the stay is closed.
        {"another day's hours",
         {day(model::OpeningHourType::mon, "08:00", "18:00")},
         "closed",
         "#BF1722",
         bullet + mondayName + " 8:00am - ",
         "6:00pm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stay's start and end are passed apart from the current time, though here the start
        // and now are the same moment.
        const OpeningHoursLine line =
            OpeningHoursLine::make(wed(10, 0), wed(10, 30), c.hours, device.clock.now());
        EXPECT_TRUE(line.hasHours);
        EXPECT_EQ(line.status, c.status);
        EXPECT_EQ(line.statusColor, c.color);
        EXPECT_EQ(line.hoursText, c.hoursText);
        EXPECT_EQ(line.closeText, c.closeText);
    }
    // With no hours at all there is no day to fall back on, so the status text says that the times
    // are not available.
    const OpeningHoursLine none = OpeningHoursLine::make(wed(10, 0), wed(10, 30), {}, device.clock.now());
    EXPECT_FALSE(none.hasHours);
    EXPECT_EQ(none.statusText, kit::LocalizedString::ParkingDetail::parking_time_not_available());
}

TEST_F(CarParkTexts, TheRowShowsAPriceOnlyWhileTheCarParkIsOpenForTheStay)
{
    // Only a price takes the sign.
    const QString noCost = kit::LocalizedString::NewParking::not_any_cost_info_text();
    const QString noInfo = kit::LocalizedString::NewParking::not_any_info_text();
    // A missing cost is decided first: -1 gives the no-cost text whether the car park is open or
    // closed. With a cost, the hours must cover the stay; closing at 10:20, being closed or having
    // no hours each replace the price with the no-information text.
    const struct {
        const char* name;
        float cost;
        QList<model::OpeningHour> hours;
        QString price;
    } cases[] = {
        {"open", 3, {wednesday("08:00", "18:00")}, "$3.0"},
        {"one decimal", 4.5f, {wednesday("08:00", "18:00")}, "$4.5"},
        {"no cost, open", -1, {wednesday("08:00", "18:00")}, noCost},
        {"no cost, closed", -1, {wednesday("12:00", "18:00")}, noCost},
        {"closing in 20 minutes", 3, {wednesday("08:00", "10:20")}, noInfo},
        {"closed", 3, {wednesday("12:00", "18:00")}, noInfo},
        {"no hours", 3, {}, noInfo},
    };
    for (const auto& c : cases) {
        // The estimate is left empty, as it plays no part in the price.
        const auto row = OffstreetParkingCellContent::make("Market", "Peel St", c.cost, c.hours, {},
                                                           wed(10, 0), wed(10, 30), true, device.clock.now());
        EXPECT_EQ(row.priceText, c.price) << c.name;
    }
}

TEST_F(CarParkTexts, TheRowLeavesOutARepeatedAddressAndAnEstimateItCannotMeasure)
{
    // An estimate measured from the user. The ones copied from it differ by being measured from a
    // nearby destination, and the last also by having no text.
    parking::ParkingETAInfo fromUser;
    fromUser.text = QStringLiteral("5 min");
    parking::ParkingETAInfo fromPlace = fromUser;
    fromPlace.nearbyDestination = true;
    fromPlace.transportType = model::JourneyLegType::walk;
    parking::ParkingETAInfo empty = fromPlace;
    empty.text.clear();

    // Hours are left out and the cost is fixed, so that the address, the estimate and whether the
    // user is located are the only things that vary.
    const auto make = [this](const QString& address, const parking::ParkingETAInfo& eta, bool located) {
        return OffstreetParkingCellContent::make("Market", address, 3, {}, eta, wed(10, 0), wed(10, 30),
                                                 located, device.clock.now());
    };
    // An address equal to the name would show the same words twice, so it is hidden just like an
    // empty one.
    EXPECT_FALSE(make("Market", fromUser, true).showsAddress);
    EXPECT_FALSE(make("", fromUser, true).showsAddress);
    EXPECT_TRUE(make("Peel St", fromUser, true).showsAddress);

    EXPECT_TRUE(make("Peel St", fromUser, true).showsEstimate);
    // An estimate from the user means nothing without the user's position, whereas one from the
    // chosen destination, checked next, does not depend on it.
    EXPECT_FALSE(make("Peel St", fromUser, false).showsEstimate);
    EXPECT_TRUE(make("Peel St", fromPlace, false).showsEstimate);
    EXPECT_TRUE(make("Peel St", fromPlace, false).walks);
    // The position is known here, so the empty text alone hides the estimate.
    EXPECT_FALSE(make("Peel St", empty, true).showsEstimate);
}

TEST_F(CarParkTexts, AvailabilityCountsTheFreeOfTheTotalElseNamesTheState)
{
    using Type = model::ParkingAvailabilityType;
    using Texts = kit::LocalizedString::TransportType;
    const QString spaces = Texts::title_parking_parking_price_space();
    // A positive free count outweighs the state: 12 free of 40 reads as a count even when the type
    // says full. A total of 0 or -1 is left out. With no free spaces, or an unknown number (-1),
    // the state is named, followed by the total if there is one. Numbers carry no thousands
    // separator, as 1234 of 5000 shows.
    const struct {
        qint64 free;
        qint64 total;
        Type type;
        QString text;
    } cases[] = {
        {12, 40, Type::full, "12 of 40 " + spaces},
        {5, -1, Type::vacancies, "5 " + spaces},
        {3, 0, Type::vacancies, "3 " + spaces},
        {0, 40, Type::full, Texts::title_parking_parking_full() + " \u2022 40 spaces"},
        {-1, 40, Type::vacancies, Texts::title_parking_parking_price() + " \u2022 40 spaces"},
        {-1, -1, Type::full, Texts::title_parking_parking_full()},
        {0, 0, Type::not_provided, Texts::title_parking_not_provided()},
        {1234, 5000, Type::vacancies, "1234 of 5000 " + spaces},
    };
    for (const auto& c : cases)
        EXPECT_EQ(POIParkingDetailsCardContent::getTitle(c.free, c.total, c.type), c.text)
            << c.free << "/" << c.total;
}

TEST_F(CarParkTexts, DaysAndPricesOfOptions)
{
    // The text runs from the first day to the last and does not list those between, so MON, TUE,
    // FRI reads "Mon-Fri".
    EXPECT_EQ(POIParkingDetailsCardContent::daysText({"MON", "TUE", "FRI"}), "Mon-Fri");
    EXPECT_EQ(POIParkingDetailsCardContent::daysText({"SAT"}), "Sat");
    // The same day at both ends collapses to one name and not to "Sun-Sun".
    EXPECT_EQ(POIParkingDetailsCardContent::daysText({"SUN", "SUN"}), "Sun");
    EXPECT_EQ(POIParkingDetailsCardContent::daysText({}), "");
    EXPECT_EQ(POIParkingDetailsCardContent::daysText({"PUBLIC HOLIDAY"}), "Public Holiday");

    const QString unit = kit::LocalizedString::Map::Parking::unit_price();
    // Zero is a price, shown as free, while -1 means none and gives empty text. Whole amounts drop
    // the decimals and others take two, unlike the row, which writes one decimal throughout.
    EXPECT_EQ(POIParkingDetailsCardContent::priceText(0), kit::LocalizedString::ParkingDetail::title_free());
    EXPECT_EQ(POIParkingDetailsCardContent::priceText(-1), "");
    EXPECT_EQ(POIParkingDetailsCardContent::priceText(12.5f), unit + "12.50");
    EXPECT_EQ(POIParkingDetailsCardContent::priceText(10), unit + "10");
}

// The same data serves both parking types, so any difference in the card's content comes from the
// type.
model::POIParking carPark(model::POIParkingType type)
{
    model::POIParking parking;
    parking.id = QStringLiteral("P-301");
    parking.name = QStringLiteral("Market Car Park");
    parking.address = QStringLiteral("Peel St");
    parking.type = type;
    parking.openingHours = {wednesday("08:00", "18:00")};
    // One price, and days at both ends of a range.
    model::ParkingOption early{QStringLiteral("Early bird"),   {"MON", "FRI"},
                               QStringLiteral("In by 9:30am"), QStringLiteral("06:00"),
                               QStringLiteral("09:30"),        {{QStringLiteral("All day"), 18}}};
    // Two prices, the second unknown, and an end at midnight.
    model::ParkingOption hourly{QStringLiteral("Hourly"),
                                {"SAT"},
                                std::nullopt,
                                QStringLiteral("18:00"),
                                QStringLiteral("00:00"),
                                {{QStringLiteral("1 hour"), 0}, {QStringLiteral("2 hours"), -1}}};
    // No days, no prices and equal start and end: the emptiest option, which the card still has to
    // list.
    model::ParkingOption night{QStringLiteral("Night"), {}, QString(), QStringLiteral("08:00"),
                               QStringLiteral("08:00"), {}};
    parking.parkingOptions = {early, hourly, night};
    return parking;
}

TEST_F(CarParkTexts, OffStreetShowsRatesAndOnStreetRestrictions)
{
    // Off-street options become rates and on-street ones restrictions. The other list stays empty,
    // so the card never shows both for one car park.
    const auto offStreet = POIParkingDetailsCardContent::make(carPark(model::POIParkingType::off_street),
                                                              wed(10, 0), wed(10, 30), device.clock);
    EXPECT_TRUE(offStreet.restrictions.isEmpty());
    ASSERT_EQ(offStreet.rates.size(), 3);
    EXPECT_TRUE(offStreet.rates[0].singlePrice);
    // A lone price is lifted onto the rate itself, so the view needs no list for it.
    EXPECT_EQ(offStreet.rates[0].priceText, kit::LocalizedString::Map::Parking::unit_price() + "18");
    EXPECT_FALSE(offStreet.rates[1].singlePrice);
    ASSERT_EQ(offStreet.rates[1].prices.size(), 2);
    EXPECT_EQ(offStreet.rates[1].prices[0].priceText, kit::LocalizedString::ParkingDetail::title_free());
    // The unknown price keeps its row with an empty text and is not dropped, so the row count
    // still matches the option's prices.
    EXPECT_EQ(offStreet.rates[1].prices[1].priceText, "");
    EXPECT_TRUE(offStreet.rates[2].prices.isEmpty());

    const auto onStreet = POIParkingDetailsCardContent::make(carPark(model::POIParkingType::on_street),
                                                             wed(10, 0), wed(10, 30), device.clock);
    EXPECT_TRUE(onStreet.rates.isEmpty());
    ASSERT_EQ(onStreet.restrictions.size(), 3);
    EXPECT_EQ(onStreet.restrictions[0].days, "Mon-Fri");
    // Restrictions use the 24-hour form, unlike the opening hours line. An end of 00:00 is written
    // 24:00, so that 18:00 to midnight does not seem to run backwards, and equal times read as the
    // whole day.
    EXPECT_EQ(onStreet.restrictions[0].hours, "06:00 - 09:30");
    EXPECT_EQ(onStreet.restrictions[1].hours, "18:00 - 24:00");
    EXPECT_EQ(onStreet.restrictions[2].hours, "24hrs");
    EXPECT_EQ(onStreet.restrictions[2].days, "");
    EXPECT_TRUE(onStreet.restrictions[0].hasSeparator);
    EXPECT_TRUE(onStreet.restrictions[1].hasSeparator);
    // The separator goes between entries, so the last one has none.
    EXPECT_FALSE(onStreet.restrictions[2].hasSeparator);
}

// The card reads its availability colour from the theme by this name, which no scan of the view sees.
TEST_F(CarParkTexts, EachAvailabilityHasAThemeColour)
{
    using Type = model::ParkingAvailabilityType;
    for (const Type type : {Type::vacancies, Type::full, Type::not_provided}) {
        model::POIParking parking = carPark(model::POIParkingType::off_street);
        parking.parkingAvailabilityType = type;
        const QString name =
            POIParkingDetailsCardContent::make(parking, wed(10, 0), wed(10, 30), device.clock)
                .availabilityColor;
        // A name the theme lacks gives an invalid QVariant, and from that an invalid QColor, so a
        // misspelt or removed colour fails here. The message prints the type and the name that was
        // looked up.
        EXPECT_TRUE(testsupport::appTheme().colors()->value(name).value<QColor>().isValid())
            << model::rawValue(type).toStdString() << ": \"" << name.toStdString() << '"';
    }
}

TEST_F(CarParkTexts, TheHeaderLeavesOutWhatTheCarParkLacks)
{
    // The shared car park has no clearance and no phone number, which makes it the case with the
    // parts left out.
    model::POIParking parking = carPark(model::POIParkingType::off_street);
    auto content = POIParkingDetailsCardContent::make(parking, wed(10, 0), wed(10, 30), device.clock);
    EXPECT_TRUE(content.showsAddress);
    EXPECT_EQ(content.entryHeightText, "");
    EXPECT_FALSE(content.hasPhone);
    EXPECT_TRUE(content.goodToKnow.isEmpty());

    // Repeating the name as the address must hide the address, as it does in the row.
    parking.address = parking.name;
    parking.clearance = model::Clearance{QStringLiteral("height"), 2};
    parking.phoneNumber = QStringLiteral("03 9658 9658");
    content = POIParkingDetailsCardContent::make(parking, wed(10, 0), wed(10, 30), device.clock);
    EXPECT_FALSE(content.showsAddress);
    // The clearance of 2 is written with one decimal and the unit.
    EXPECT_EQ(content.entryHeightText, kit::LocalizedString::ParkingDetail::entry_height() + " 2.0m");
    EXPECT_TRUE(content.hasPhone);
    // The time comes from the device's clock, 10:00, and not from the car park's data.
    EXPECT_EQ(content.updatedText,
              kit::LocalizedString::ParkingDetail::last_updated_information() + " 10:00am");
}

TEST(TelephoneAddress, KeepsOnlyWhatADiallerReads)
{
    using parking::POIParkingDetailsCardState;
    const struct {
        const char* number;
        const char* url;
    } cases[] = {
        {"03 9658 9658", "tel://0396589658"},
        {"+61 (3) 9658-9658", "tel:+61396589658"},
        {"1300 655 255,,2;ext", "tel:1300655255,,2;"},
        {"(03) 9658-9658", "tel://0396589658"},
        {"PARKING", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto url = POIParkingDetailsCardState::telephoneUrl(QString::fromLatin1(c.number));
        if (!c.url) {
            EXPECT_FALSE(url) << c.number;
            // There is no address to compare in this case, so the dereference below must be
            // skipped.
            continue;
        }
        // An assertion and not an expectation, because the next line dereferences the result.
        ASSERT_TRUE(url) << c.number;
        EXPECT_EQ(url->toString(), c.url);
    }
}

} // namespace
