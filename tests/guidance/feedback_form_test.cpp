/*
 * Drives the feedback form's store through choosing a reason, typing a comment and submitting,
 * then checks what reached the fake backend and what the form shows. The fixture gives each test a
 * fresh store with three reasons; two further tests build their own with a repeated code or with
 * no reasons. handleSubmit sends the score set before it together with the chosen code and text,
 * while submitPerfect sends its rating at once. The fake records a rating during the call, so
 * backend.feedbacks can be read without running a scheduler.
 */
#include "guidance/feedback_reason_submission_view_store.h"
#include "guidance_fakes.h"

using guidance::FeedbackReasonSubmissionViewStore;
using guidance::FeedbackScore;

namespace {

QList<model::FeedbackReasonCode> abc()
{
    // Order matters: the code of the last entry opens the text input, so C does and B does not.
    return {{"A", "Too busy"}, {"B", "Too slow"}, {"C", "Other"}};
}

struct FeedbackFixture : ::testing::Test {
    guidance_test::FakeGuidanceBackend backend;
    // Declared after backend, because the store is built with it and must be destroyed first.
    FeedbackReasonSubmissionViewStore store{abc(), backend};
};

TEST_F(FeedbackFixture, CatchAllReasonAsksForTextAndTheTextStaysForOtherReasons)
{
    EXPECT_FALSE(store.ableToSubmit());
    store.updateFocusReasonId("C");
    EXPECT_TRUE(store.showOtherReasonInput());
    EXPECT_FALSE(store.ableToSubmit());
    // A single space counts as text; the form does not trim it.
    store.updateOtherText(" ");
    EXPECT_TRUE(store.ableToSubmit());
    store.updateOtherText("");
    EXPECT_FALSE(store.ableToSubmit());
    store.updateOtherText("x");
    store.updateFocusReasonId("B");
    // Choosing B again keeps it chosen; a repeated choice is no toggle.
    store.updateFocusReasonId("B");
    EXPECT_FALSE(store.showOtherReasonInput());
    EXPECT_TRUE(store.ableToSubmit());

    store.setFeedbackScore(FeedbackScore::fine);
    store.handleSubmit();
    ASSERT_EQ(backend.feedbacks.size(), 1u);
    EXPECT_EQ(backend.feedbacks[0].score, 5);
    EXPECT_EQ(backend.feedbacks[0].code, "B");
    EXPECT_EQ(backend.feedbacks[0].comment, "x");
    EXPECT_TRUE(store.showThankyou());
    EXPECT_FALSE(store.showOtherReasonInput());
}

TEST_F(FeedbackFixture, DimmedSubmitSendsNothing)
{
    store.setFeedbackScore(FeedbackScore::bad);
    // No reason is chosen yet; the second attempt has reason C but lacks the text it needs.
    store.handleSubmit();
    store.updateFocusReasonId("C");
    store.handleSubmit();
    EXPECT_TRUE(backend.feedbacks.empty());
    EXPECT_FALSE(store.showThankyou());
}

TEST_F(FeedbackFixture, BadWithReasonAndNoTextSendsZeroAndAnEmptyComment)
{
    store.setFeedbackScore(FeedbackScore::bad);
    store.updateFocusReasonId("B");
    store.handleSubmit();
    ASSERT_EQ(backend.feedbacks.size(), 1u);
    EXPECT_EQ(backend.feedbacks[0].score, 0);
    EXPECT_EQ(backend.feedbacks[0].code, "B");
    EXPECT_EQ(backend.feedbacks[0].comment, "");
}

TEST_F(FeedbackFixture, PerfectSendsTenWithNothingElseAndLeavesNoTextInputOnTheThankYou)
{
    store.setFeedbackScore(FeedbackScore::bad);
    store.updateFocusReasonId("C");
    store.updateOtherText("typed");
    store.submitPerfect();
    ASSERT_EQ(backend.feedbacks.size(), 1u);
    EXPECT_EQ(backend.feedbacks[0].score, 10);
    // Reason C and its text were filled in above, yet neither goes out with a perfect rating.
    EXPECT_EQ(backend.feedbacks[0].code, "");
    EXPECT_EQ(backend.feedbacks[0].comment, "");
    EXPECT_EQ(store.feedbackScore(), FeedbackScore::perfect);
    EXPECT_TRUE(store.showThankyou());
    EXPECT_FALSE(store.showOtherReasonInput());
}

TEST(FeedbackFormTest, SharedLastCodeOpensTheInputFromEitherEntry)
{
    guidance_test::FakeGuidanceBackend backend;
    // Choosing Z could mean the second or the third entry; the comparison goes by code, so the
    // last entry's rule applies.
    FeedbackReasonSubmissionViewStore store({{"A", "one"}, {"Z", "two"}, {"Z", "other"}}, backend);
    store.updateFocusReasonId("Z");
    EXPECT_TRUE(store.showOtherReasonInput());
}

// With no reasons configured the button is drawn dimmed, as before any reason is chosen, and still
// sends a rating below perfect, with the empty code.
TEST(FeedbackFormTest, WithoutReasonsNothingOpensAndTheDimmedButtonSendsTheEmptyCode)
{
    guidance_test::FakeGuidanceBackend backend;
    FeedbackReasonSubmissionViewStore store({}, backend);
    EXPECT_TRUE(store.reasons().isEmpty());
    EXPECT_FALSE(store.ableToSubmit());
    EXPECT_TRUE(store.isSubmitTaken());

    store.setFeedbackScore(FeedbackScore::fine);
    EXPECT_FALSE(store.ableToSubmit());
    EXPECT_FALSE(store.showOtherReasonInput());
    store.handleSubmit();
    ASSERT_EQ(backend.feedbacks.size(), 1u);
    EXPECT_EQ(backend.feedbacks[0].score, 5);
    EXPECT_EQ(backend.feedbacks[0].code, "");
    EXPECT_EQ(backend.feedbacks[0].comment, "");
    EXPECT_TRUE(store.showThankyou());
}

TEST(FeedbackFormTest, ScoreReadsOnlyItsThreeValues)
{
    EXPECT_EQ(guidance::feedbackScore(0), FeedbackScore::bad);
    EXPECT_EQ(guidance::feedbackScore(5), FeedbackScore::fine);
    EXPECT_EQ(guidance::feedbackScore(10), FeedbackScore::perfect);
    // A number other than 0, 5 or 10 is not rounded to the nearest score.
    EXPECT_EQ(guidance::feedbackScore(1), std::nullopt);
    EXPECT_EQ(guidance::feedbackScore(15), std::nullopt);
}

} // namespace
