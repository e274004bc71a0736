#include "kit/localized_format.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

using kit::LocalizedFormat;

namespace {

struct FormatCase {
    const char* format;
    QList<LocalizedFormat::Arg> args;
    const char* expected;
};

class LocalizedFormatCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LocalizedFormatCases, FillsOnlyTheSafePlaceholders)
{
    const auto& c = GetParam();
    EXPECT_EQ(LocalizedFormat::format(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizedFormatCases,
    ::testing::Values(FormatCase{"%@ of %@", {"3", "5"}, "3 of 5"},
                      FormatCase{"%2$@ before %1$@", {"a", "b"}, "b before a"},
                      FormatCase{"Ride %d stops", {12}, "Ride 12 stops"},
                      FormatCase{"%ld, %lld, %i, %u", {1, 2LL, 3, 4u}, "1, 2, 3, 4"},
                      FormatCase{"%1$d and %1$d again", {7}, "7 and 7 again"},
                      // Integers given as text and texts given to %d are written as they are.
                      FormatCase{"%d", {"-4"}, "-4"}, FormatCase{"100%% sure", {}, "100% sure"},
                      // Conversions that could read memory or write through a pointer stay literal.
                      FormatCase{"%s %n %x %f %p", {"x", "y"}, "%s %n %x %f %p"},
                      // A placeholder without its argument stays visible; surplus arguments are ignored.
                      FormatCase{"%@ and %@", {"one"}, "one and %@"},
                      FormatCase{"plain", {"unused", 3}, "plain"}, FormatCase{"%3$@", {"a"}, "%3$@"},
                      FormatCase{"%0$@ %", {"a"}, "%0$@ %"}, FormatCase{"%lll", {1}, "%lll"},
                      FormatCase{"naïve %@ ✓", {"café"}, "naïve café ✓"}));

} // namespace
