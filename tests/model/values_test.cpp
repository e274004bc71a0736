/*
 * Checks small value types and their text forms: users, display records, favourites, sort types
 * and number formatting. Most tests build a value in place and compare it with a literal; the
 * favourites body is compared with a golden file. Several of them pin down the difference between
 * an absent text and an empty one. The number tests fix the exact output, including rounding,
 * exponents and rejected input.
 */
#include "canonical.h"
#include "model/favouritable.h"
#include "model/number_text.h"
#include "model/offer_discount_model.h"
#include "model/sort_type.h"
#include "model/user.h"
#include "model/web_view_item.h"
#include "platform/console_capture.h"

#include <QJsonDocument>
#include <cmath>
#include <gtest/gtest.h>

using namespace model;

namespace {

TEST(User, DetailsEqualityAndTextForm)
{
    EXPECT_FALSE((User{"u", "+61", "", "Ann"}).hasDetails());
    EXPECT_FALSE((User{"u", "+61", std::nullopt, "Ann"}).hasDetails());
    EXPECT_TRUE((User{"u", "+61", "a@b.c", "Ann"}).hasDetails());
    // Absent and empty texts are unequal here, although hasDetails() above treats an absent and an
    // empty email alike.
    EXPECT_NE((User{"u", "+61", "a@b.c", std::nullopt}), (User{"u", "+61", "a@b.c", ""}));
    EXPECT_EQ((User{"u", "+61", std::nullopt, std::nullopt}).description(),
              "\nUser Id         : u\nPhone Number    : +61\nEmail Address   : \nDisplay Name    : \n");
}

TEST(User, BuiltOnlyFromAnIdentityRecordWithAPhoneNumber)
{
    platform::ConsoleCapture console;
    EXPECT_FALSE(User::fromIdentityRecord(std::nullopt));
    // A missing record is refused silently. Only a record without a phone number writes the error
    // line, so the list checked next holds exactly one entry.
    EXPECT_TRUE(console.lines().isEmpty());
    EXPECT_FALSE(User::fromIdentityRecord(User::IdentityRecord{"u", std::nullopt, "a@b.c", "Ann"}));
    EXPECT_EQ(console.lines(), QStringList{"ERROR: Firebase User Phone Number Nil"});
    const auto user =
        User::fromIdentityRecord(User::IdentityRecord{"u", "+61400000000", std::nullopt, std::nullopt});
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->hasDetails());
}

TEST(DisplayRecords, IdentityAndEquality)
{
    // The id does not depend on the title: two items with the same address count as one.
    EXPECT_EQ((WebViewItem{"A", QUrl("https://x.example/p")}).id(),
              (WebViewItem{"B", QUrl("https://x.example/p")}).id());
    const OfferDiscountModel offer{"offer_1", "img", "logo", "Title", std::nullopt, "https://x.example"};
    OfferDiscountModel withSubtitle = offer;
    withSubtitle.subTitle = "";
    EXPECT_NE(offer, withSubtitle);
}

TEST(Favourites, WholeListBodyMatchesTheGoldenForm)
{
    model::FavouriteAddress home;
    home.label = "Home";
    home.type = model::FavouriteType::home;
    home.order = 0;
    // Set only to prove that it is left out of the written body, as checked below.
    home.id = "ignored";
    home.address = "";
    home.coordinate = Coordinate{-37.8136, 144.9631, 5, 5};
    model::FavouriteTransport stop;
    stop.label = "Central";
    stop.id = "123";
    // The stored order is not what gets written. The stop is second in the list, so its order
    // becomes its index, 1.
    stop.order = 7;
    const QList<model::Favouritable> list{home, stop};
    const QJsonArray body = model::toJsonArray(list);
    canonical::expectGolden(QJsonObject{{"body", body}}, "favourites/put_body.expected.json");
    EXPECT_FALSE(body[0].toObject().contains("id"));
    EXPECT_EQ(body[1].toObject().value("order"), 1);
}

TEST(Favourites, TypeRawValues)
{
    using model::FavouriteType;
    EXPECT_EQ(model::favouriteTypeFromRawValue(u"public-transport"), FavouriteType::public_transport);
    // The raw value is spelt with a hyphen, unlike the enumerator, and the case must match too.
    EXPECT_EQ(model::favouriteTypeFromRawValue(u"public_transport"), std::nullopt);
    EXPECT_EQ(model::favouriteTypeFromRawValue(u"Home"), std::nullopt);
    EXPECT_EQ(model::rawValue(FavouriteType::education), "education");
}

TEST(SortType, RawValuesOnly)
{
    using model::SortType;
    EXPECT_EQ(model::sortTypeFromRawValue(u"time"), SortType::sortByFastest);
    EXPECT_EQ(model::sortTypeFromRawValue(u"safety"), SortType::sortBySafest);
    EXPECT_EQ(model::sortTypeFromRawValue(u"flat"), SortType::sortByLeastEffort);
    // The enumerator's own name is no raw value.
    EXPECT_EQ(model::sortTypeFromRawValue(u"sortByFastest"), std::nullopt);
}

TEST(NumberText, ShortestFixedAndParsedForms)
{
    struct Shortest {
        double value;
        const char* text;
    };
    // Whole numbers keep a ".0", so 145 gives "145.0", while very small and very large values
    // switch to an exponent of at least two digits.
    for (const Shortest c :
         {Shortest{145, "145.0"}, Shortest{-37.8136, "-37.8136"}, Shortest{0.00001, "1e-05"},
          Shortest{0.1, "0.1"}, Shortest{1e16, "1e+16"}, Shortest{100000, "100000.0"}, Shortest{0, "0.0"}}) {
        EXPECT_EQ(NumberText::shortest(c.value), c.text);
    }
    EXPECT_EQ(NumberText::shortest(std::nan("")), "nan");
    // Single precision has texts of its own: 1.1f is not 1.100000023841858.
    for (const auto& [value, text] :
         {std::pair{1.1f, "1.1"}, std::pair{16777215.0f, "16777215.0"},
          std::pair{16777216.0f, "1.6777216e+07"}, std::pair{0.00005f, "5e-05"}, std::pair{-2.5f, "-2.5"}}) {
        EXPECT_EQ(NumberText::shortestSingle(value), text);
    }
    // Exact ties round to the even digit, so 2.5 gives "2" and 0.125 gives "0.12". A negative
    // number of places acts like zero: 1.5 gives "2". NaN loses its sign, but infinity keeps it.
    EXPECT_EQ(NumberText::fixed(2.5, 0), "2");
    EXPECT_EQ(NumberText::fixed(0.125, 2), "0.12");
    EXPECT_EQ(NumberText::fixed(1.25e3, 1), "1250.0");
    EXPECT_EQ(NumberText::fixed(-std::nan(""), 2), "nan");
    EXPECT_EQ(NumberText::fixed(-INFINITY, 1), "-inf");
    EXPECT_EQ(NumberText::fixed(1.5, -3), "2");
    // Groups of three are counted from the right and the sign is not a digit, so "-123456" gets no
    // separator after the minus.
    for (const auto& [digits, text] : {std::pair{"1234567", "1,234,567"}, std::pair{"-123456", "-123,456"},
                                       std::pair{"999", "999"}, std::pair{"", ""}}) {
        EXPECT_EQ(NumberText::grouped(QString::fromLatin1(digits), QLatin1Char(',')), text);
    }
    struct Parse {
        const char* text;
        std::optional<double> value;
    };
    // The whole text must be a number: spaces at either end, a comma or a lone sign are refused. A
    // value too large for a double, such as 1e999, gives nothing instead of infinity.
    for (const Parse c :
         {Parse{"1520.5", 1520.5}, Parse{"+2.1", 2.1}, Parse{"-3", -3.0}, Parse{"1e3", 1000.0},
          Parse{" 2.1", std::nullopt}, Parse{"2.1 ", std::nullopt}, Parse{"", std::nullopt},
          Parse{"1,5", std::nullopt}, Parse{"abc", std::nullopt}, Parse{"1e999", std::nullopt},
          Parse{"+-3", std::nullopt}, Parse{"+", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberText::parseDouble(QString::fromLatin1(c.text)), c.value);
    }
}

} // namespace
