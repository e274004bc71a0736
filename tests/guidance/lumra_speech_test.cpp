#include "guidance/lumra_speech.h"
#include "guidance/qt_speech_synthesizer.h"
#include "guidance_fakes.h"
#include "rx/virtual_scheduler.h"

#include <QTextToSpeech>

using guidance::LumraSpeech;
using guidance_test::RecordingSpeechSynthesizer;

namespace {

struct SpeechFixture : ::testing::Test {
    SpeechFixture()
    {
        auto fake = std::make_unique<RecordingSpeechSynthesizer>(log);
        synthesizer = fake.get();
        speech = std::make_unique<LumraSpeech>(std::move(fake));
        log->calls.clear();
    }
    std::shared_ptr<RecordingSpeechSynthesizer::Log> log =
        std::make_shared<RecordingSpeechSynthesizer::Log>();
    RecordingSpeechSynthesizer* synthesizer = nullptr;
    std::unique_ptr<LumraSpeech> speech;
};

TEST_F(SpeechFixture, QueuedPromptsAreSpokenInArrivalOrderInEnglishAtTheSlowRate)
{
    speech->textToSpeech("one", false, false);
    speech->textToSpeech("two", false, false);
    EXPECT_EQ(log->spoken, QStringList{"one"});
    EXPECT_EQ(speech->speechTextList(), (QStringList{"one", "two"}));
    EXPECT_EQ(log->language, "en-AU");
    EXPECT_EQ(log->rate, 0.45F);

    synthesizer->finishUtterance();
    EXPECT_EQ(log->spoken, (QStringList{"one", "two"}));
    EXPECT_FALSE(log->calls.contains("deactivate"));

    synthesizer->finishUtterance();
    EXPECT_TRUE(speech->speechTextList().isEmpty());
    EXPECT_EQ(log->calls.last(), "deactivate");
}

TEST_F(SpeechFixture, MutedDropsEverythingAndUnmutingReplaysNothing)
{
    speech->setIsPlaySoundOpen(false);
    speech->textToSpeech("missed", false, false);
    speech->textToSpeech("missed too", true, false);
    EXPECT_TRUE(log->calls.isEmpty());
    speech->setIsPlaySoundOpen(true);
    EXPECT_TRUE(log->spoken.isEmpty());
    EXPECT_TRUE(speech->speechTextList().isEmpty());
}

TEST_F(SpeechFixture, SkippablePromptIsDroppedWhileAnythingIsQueued)
{
    speech->textToSpeech("first", false, false);
    speech->textToSpeech("skippable", false, true);
    EXPECT_EQ(speech->speechTextList(), QStringList{"first"});
    synthesizer->finishUtterance();
    speech->textToSpeech("skippable", false, true);
    EXPECT_EQ(log->spoken, (QStringList{"first", "skippable"}));
}

TEST_F(SpeechFixture, ImmediatePromptCutsOffAndSurvivesTheLateCancellation)
{
    speech->textToSpeech("leaving", false, false);
    speech->textToSpeech("waiting", false, false);
    speech->textToSpeech("turn now", true, false);
    EXPECT_EQ(log->calls,
              (QStringList{"activate", "speak leaving", "activate", "activate", "stop", "speak turn now"}));
    EXPECT_EQ(speech->speechTextList(), QStringList{"turn now"});

    // The cut-off utterance reports its end after the new one was handed over: the queue empties,
    // and the new utterance is not withdrawn.
    synthesizer->deliverCancellation();
    EXPECT_TRUE(speech->speechTextList().isEmpty());
    EXPECT_EQ(log->calls.last(), "speak turn now");
}

TEST_F(SpeechFixture, StopEmptiesTheQueuePauseAndResumeLeaveIt)
{
    speech->textToSpeech("one", false, false);
    speech->textToSpeech("two", false, false);
    speech->pauseSound();
    speech->resumeSound();
    EXPECT_EQ(speech->speechTextList().size(), 2);
    speech->stopSound();
    EXPECT_TRUE(speech->speechTextList().isEmpty());
    EXPECT_EQ(log->calls.mid(log->calls.size() - 3), (QStringList{"pause", "continue", "stop"}));
}

TEST(QtSpeechSynthesizerTest, RateMapsOntoQtScale)
{
    EXPECT_DOUBLE_EQ(guidance::QtSpeechSynthesizer::qtRate(0.5F), 0.0);
    EXPECT_NEAR(guidance::QtSpeechSynthesizer::qtRate(LumraSpeech::speechRate), -0.1, 1e-6);
    EXPECT_DOUBLE_EQ(guidance::QtSpeechSynthesizer::qtRate(0.0F), -1.0);
    EXPECT_DOUBLE_EQ(guidance::QtSpeechSynthesizer::qtRate(1.0F), 1.0);
}

TEST(QtSpeechSynthesizerTest, FliteEngineIsFoundWithAnEnglishVoiceAndTakesAnUtterance)
{
    if (!QTextToSpeech::availableEngines().contains("flite"))
        GTEST_SKIP() << "the flite engine is not installed";
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    guidance::QtSpeechSynthesizer speaker;
    EXPECT_EQ(speaker.engine(), "flite");
    speaker.speak("Turn left", LumraSpeech::language, LumraSpeech::speechRate);
    EXPECT_TRUE(speaker.usable());
    EXPECT_EQ(speaker.currentLocale().language(), QLocale::English);
    EXPECT_FALSE(speaker.currentVoiceName().isEmpty());
    speaker.stopSpeaking();
}

} // namespace
