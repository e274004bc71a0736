/*
 * Checks the values the app reads from its info list, such as edition, links and version numbers,
 * and then the flags it keeps in user defaults. The info list is shared by the whole process, and
 * LumraStaticContent and Bundle cache what they read from it. StaticContentTest therefore installs
 * a list and clears both caches together, and the parameterised fixtures build on it. The user
 * defaults test needs no such care, because it passes its own in-memory store to each call.
 */
#include "kit/bundle.h"
#include "kit/lumra_static_content.h"

#include "platform/info_list.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

using kit::Bundle;
using kit::LumraStaticContent;

namespace {

class StaticContentTest : public ::testing::Test {
protected:
    // Use this instead of InfoList::install when a test needs fresh values: without the two
    // resets, accessors could still return what an earlier test had them cache.
    void install(QVariantMap values)
    {
        platform::InfoList::install(std::move(values));
        LumraStaticContent::resetCacheForTesting();
        Bundle::resetCacheForTesting();
    }
    void TearDown() override { install({}); }
};

// One raw APP_FLAVOUR value and the flags it should give. At most one flag is true in the cases
// below.
struct FlavourCase {
    QVariant value; // invalid: key missing
    bool lumra, vesk, qorin;
};

// StaticContentTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class EditionFlags : public StaticContentTest, public ::testing::WithParamInterface<FlavourCase> {};

TEST_P(EditionFlags, FollowTheExactRawValue)
{
    const auto& c = GetParam();
    QVariantMap values;
    // An invalid QVariant leaves the key out altogether, which is a different case from a key that
    // is present with an empty text.
    if (c.value.isValid())
        values.insert(QStringLiteral("APP_FLAVOUR"), c.value);
    install(values);
    EXPECT_EQ(LumraStaticContent::isLumraFlavour(), c.lumra);
    EXPECT_EQ(LumraStaticContent::isVESKAFlavour(), c.vesk);
    EXPECT_EQ(LumraStaticContent::isQorinFlavour(), c.qorin);
}

// The comparison is exact: a capital letter or a blank on either side matches no edition, and
// neither does a number. A misspelt value thus turns all three flags off instead of falling back
// to a default edition.
INSTANTIATE_TEST_SUITE_P(Cases, EditionFlags,
                         ::testing::Values(FlavourCase{QVariant(), false, false, false},
                                           FlavourCase{QStringLiteral("lumra"), true, false, false},
                                           FlavourCase{QStringLiteral("vesk"), false, true, false},
                                           FlavourCase{QStringLiteral("qorin"), false, false, true},
                                           FlavourCase{QStringLiteral("Lumra"), false, false, false},
                                           FlavourCase{QStringLiteral(" lumra"), false, false, false},
                                           FlavourCase{QStringLiteral("lumra "), false, false, false},
                                           FlavourCase{QStringLiteral(""), false, false, false},
                                           FlavourCase{QVariant(1), false, false, false}));

TEST_F(StaticContentTest, TextValuesReadOnceAndNonTextReadsEmpty)
{
    // The number 42 is there to show that a value which isn't text reads as empty and is not
    // converted to "42".
    install({{QStringLiteral("TERMS_URL"), QStringLiteral("https://example.org/terms")},
             {QStringLiteral("SUPPORT_EMAIL"), 42},
             {QStringLiteral("FARE_PROVIDER_URL"), QStringLiteral("https://fare.example")},
             {QStringLiteral("VODARIR_PRIVACY_POLICY"), QStringLiteral("987")}});
    EXPECT_EQ(LumraStaticContent::termsUrlString(), QStringLiteral("https://example.org/terms"));
    EXPECT_EQ(LumraStaticContent::supportEmail(), QString());
    // The accessor's name and its key differ: mykiUrlString() reads FARE_PROVIDER_URL, and
    // intercomPrivacyPolicy() below reads VODARIR_PRIVACY_POLICY.
    EXPECT_EQ(LumraStaticContent::mykiUrlString(), QStringLiteral("https://fare.example"));
    EXPECT_EQ(LumraStaticContent::intercomPrivacyPolicy(), QStringLiteral("987"));
    EXPECT_EQ(LumraStaticContent::faqUrlString(), QString());
    EXPECT_EQ(LumraStaticContent::appFlavourString(), QString());

    // Kept for the life of the process, whatever the list holds later.
    platform::InfoList::install({{QStringLiteral("TERMS_URL"), QStringLiteral("changed")}});
    // The list was replaced directly, without the fixture's resets, so the value cached by the
    // first call above must still be returned.
    EXPECT_EQ(LumraStaticContent::termsUrlString(), QStringLiteral("https://example.org/terms"));
    // getValue() goes to the list on each call and so sees the change at once.
    EXPECT_EQ(LumraStaticContent::getValue(QStringLiteral("TERMS_URL")), QStringLiteral("changed"));
}

// Info list values and the three results expected from them. ciBuild is empty when the list holds
// no usable CI build number.
struct BundleCase {
    QVariantMap values;
    QString version;
    std::optional<QString> ciBuild;
    QString build;
};

class BundleStrings : public StaticContentTest, public ::testing::WithParamInterface<BundleCase> {};

TEST_P(BundleStrings, FallBackAsDocumented)
{
    const auto& c = GetParam();
    install(c.values);
    EXPECT_EQ(Bundle::versionNumberString(), c.version);
    EXPECT_EQ(Bundle::ciBuildNumber(), c.ciBuild);
    EXPECT_EQ(Bundle::buildNumberString(), c.build);
}

// CFBundleVersion "311" serves as both the CI build and the build number, and GitBranchNumber is
// ignored. A "0" there means no CI build, so the build number falls back to GitBranchNumber, "77".
// With neither, version and build read "0". The last case stores numbers instead of text, and they
// count as missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BundleStrings,
    ::testing::Values(BundleCase{{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.4.1")},
                                  {QStringLiteral("CFBundleVersion"), QStringLiteral("311")},
                                  {QStringLiteral("GitBranchNumber"), QStringLiteral("77")}},
                                 QStringLiteral("2.4.1"),
                                 QStringLiteral("311"),
                                 QStringLiteral("311")},
                      BundleCase{{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.4.1")},
                                  {QStringLiteral("CFBundleVersion"), QStringLiteral("0")},
                                  {QStringLiteral("GitBranchNumber"), QStringLiteral("77")}},
                                 QStringLiteral("2.4.1"),
                                 std::nullopt,
                                 QStringLiteral("77")},
                      BundleCase{{}, QStringLiteral("0"), std::nullopt, QStringLiteral("0")},
                      BundleCase{{{QStringLiteral("CFBundleShortVersionString"), 3},
                                  {QStringLiteral("CFBundleVersion"), 12}},
                                 QStringLiteral("0"),
                                 std::nullopt,
                                 QStringLiteral("0")}));

} // namespace

#include "kit/lumra_user_defaults.h"

#include "platform/memory_user_defaults.h"

namespace {

TEST(LumraUserDefaults, FreshInstallationReadsZeroAndFalseThenKeepsWrites)
{
    platform::MemoryUserDefaults defaults;
    using D = kit::LumraUserDefaults;
    EXPECT_EQ(D::showPulse(defaults), 0);
    EXPECT_EQ(D::isShownParkingLegend(defaults), 0);
    EXPECT_FALSE(D::isAppOpenAtLeastOne(defaults));

    // Declared before the subscription, whose callback holds a reference to it, so the list is
    // destroyed after the subscription.
    QList<qint64> pulses;
    auto subscription = D::observeShowPulse([&](qint64 v) { pulses.append(v); }, defaults);
    D::setShowPulse(2, defaults);
    D::setIsShownParkingLegend(1, defaults);
    D::setIsAppOpenAtLeastOne(true, defaults);
    // The observer is called with the current value, 0, on subscribing and then with 2 on the
    // write. Writing the other two settings adds nothing to the list.
    EXPECT_EQ(pulses, (QList<qint64>{0, 2}));
    // Reads the store by raw key to pin the names under which values are saved. The spelling is
    // part of the stored data: with a changed key, an existing installation would read 0 or false
    // again. Note that showPulse is kept under HAS_OPEN_PARKING_LENGEND_ONCE.
    EXPECT_EQ(defaults.integer(QStringLiteral("HAS_OPEN_PARKING_LENGEND_ONCE")), 2);
    EXPECT_EQ(defaults.integer(QStringLiteral("HAS_SHOWN_PARKING_LEGEND_ONCE")), 1);
    EXPECT_TRUE(defaults.boolean(QStringLiteral("IS_OPENED_AT_LEAST_ONE_TIME")));
}

} // namespace
