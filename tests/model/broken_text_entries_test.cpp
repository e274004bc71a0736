#include "model/broken_text_entries.h"
#include "model/region_answer.h"
#include "platform/console_capture.h"

#include <gtest/gtest.h>

using model::BrokenTextEntries;

// An entry holding a lone surrogate escape, which stands for no character and fails the whole answer in
// the parser, is cut out with its separator; the rest of the answer is left as it is.
TEST(BrokenTextEntries, TheEntriesHoldingALoneSurrogateAreCutOutAndTheRestKept)
{
    struct Case {
        const char* what;
        const char* answer;
        const char* mended; // nullptr: nothing to mend
        QStringList passedOver;
    };
    const Case cases[] = {
        {"a lone high surrogate in a feature's name",
         R"({"type":"FeatureCollection","features":[{"id":"a"},{"id":"b","name":"Flinders \ud800St"},{"id":"c"}]})",
         R"({"type":"FeatureCollection","features":[{"id":"a"},{"id":"c"}]})",
         {"features[1]"}},
        {"the first and the last entry",
         R"({"features":[{"n":"\ud800"},{"n":"x"},{"n":"y"},{"n":"\udfff"}]})",
         R"({"features":[{"n":"x"},{"n":"y"}]})",
         {"features[0]", "features[3]"}},
        {"every entry",
         R"({"features":[{"n":"\uDBFF"},{"n":"\uDC00"}],"bbox":[1,2]})",
         R"({"features":[],"bbox":[1,2]})",
         {"features[0]", "features[1]"}},
        {"a high surrogate before another escape",
         R"([{"n":"\ud800\u0041"},{"n":"\u0041"}])",
         R"([{"n":"\u0041"}])",
         {"[0]"}},
        {"a pair in the wrong order", R"([{"n":"\udc00\ud800"},{"n":"ok"}])", R"([{"n":"ok"}])", {"[0]"}},
        {"deep inside an entry, in a key",
         R"({"data":{"stops":[{"p":{"r":[{"\ud801":1}]}},{"p":{}}]}})",
         R"({"data":{"stops":[{"p":{}}]}})",
         {"data.stops[0]"}},
        {"a pretty-printed answer",
         "{\n  \"features\": [\n    {\"n\": \"a\"},\n    {\"n\": \"\\ud800\"},\n    {\"n\": "
         "\"c\"}\n  ]\n}",
         "{\n  \"features\": [{\"n\": \"a\"},{\"n\": \"c\"}\n  ]\n}",
         {"features[1]"}},
        {"texts as entries", R"(["a","\ud800",3,null])", R"(["a",3,null])", {"[1]"}},
        // Nothing to mend.
        {"a whole pair and an escaped backslash", R"([{"n":"\ud83d\ude00 \\ud800"}])", nullptr, {}},
        {"outside every list", R"({"name":"\ud800","features":[{"n":"a"}]})", nullptr, {}},
        {"not JSON", R"({"features":[{"n":"\ud800)", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto mended = BrokenTextEntries::withoutThem(QByteArrayView(c.answer));
        if (!c.mended) {
            // An answer cut short inside its only entry is mended into one that still does not parse.
            if (mended) {
                EXPECT_FALSE(model::StopsAnswer::parse(mended->bytes).ok());
            }
            continue;
        }
        ASSERT_TRUE(mended);
        EXPECT_EQ(mended->bytes, QByteArray(c.mended));
        EXPECT_EQ(mended->passedOver, c.passedOver);
    }
}

// A stops answer with one bad entry reads without it; one the parser refuses for any other reason fails
// as before.
TEST(BrokenTextEntries, AStopsAnswerPassesOverTheEntryWithAConsoleLine)
{
    platform::ConsoleCapture console;
    const auto answer = model::StopsAnswer::parse(QByteArrayView(
        R"({"type":"FeatureCollection","features":[{"properties":{"id":"1"}},{"properties":{"id":"\ud800"}},{"properties":{"id":"3"}}]})"));
    ASSERT_TRUE(answer.ok()) << answer.error().description().toStdString();
    std::string_view id;
    ASSERT_FALSE(answer->root()["features"].at(1)["properties"]["id"].get(id));
    EXPECT_EQ(id, "3");
    EXPECT_EQ(answer->root()["features"].get_array().size(), 2u);
    EXPECT_EQ(console.lines(),
              QStringList{"Passed over an entry with a broken text (a lone surrogate escape): features[1]"});

    console.clear();
    const auto refused = model::StopsAnswer::parse(QByteArrayView(R"({"name":"\ud800","features":[]})"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, model::DecodingError::Kind::badJson);
    EXPECT_TRUE(console.lines().isEmpty());
}
