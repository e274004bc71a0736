/*
 * Drives the speech queue against two synthesizers: a recording fake, whose log holds the calls
 * and the texts spoken, and the Qt one with a real or a missing engine. A prompt joins the queue,
 * is spoken when it reaches the head, and leaves when its end or failure is reported, which starts
 * the next. With the fake, the test itself triggers those reports and can place a late one
 * exactly; the Qt tests run the virtual scheduler to have them delivered. Several speech objects
 * can share one synthesizer, and the newest one holds it.
 */
#include "guidance/lumra_speech.h"
#include "guidance_fakes.h"
#include "platform/console_capture.h"
#include "platform/qt_speech_synthesizer.h"
#include "rx/virtual_scheduler.h"

#include <QSet>
#include <QTextToSpeech>

using guidance::LumraSpeech;
using guidance_test::RecordingSpeechSynthesizer;

namespace {

// The log is shared with the synthesizer, so tests read it directly. The speech object is made in
// the constructor body and the calls are cleared after it, so that exact call lists start with the
// test's own prompts. It is also destroyed before the synthesizer it refers to.
struct SpeechFixture : ::testing::Test {
    SpeechFixture()
    {
        speech = std::make_unique<LumraSpeech>(*synthesizer);
        log->calls.clear();
    }
    std::shared_ptr<RecordingSpeechSynthesizer::Log> log =
        std::make_shared<RecordingSpeechSynthesizer::Log>();
    std::unique_ptr<RecordingSpeechSynthesizer> synthesizer =
        std::make_unique<RecordingSpeechSynthesizer>(log);
    std::unique_ptr<LumraSpeech> speech;
};

TEST_F(SpeechFixture, QueuedPromptsAreSpokenInArrivalOrderInEnglishAtTheSlowRate)
{
    speech->textToSpeech("one", false, false);
    speech->textToSpeech("two", false, false);
    EXPECT_EQ(log->spoken, QStringList{"one"});
    // The prompt being spoken stays at the head of the list until its end is reported, so "one" is
    // both spoken and listed. The audio session is given up only once the list is empty, not
    // between two prompts.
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
    // Not even "activate" is logged, so a muted prompt is dropped before the synthesizer is
    // touched, and the immediate one is no exception.
    EXPECT_TRUE(log->calls.isEmpty());
    speech->setIsPlaySoundOpen(true);
    EXPECT_TRUE(log->spoken.isEmpty());
    EXPECT_TRUE(speech->speechTextList().isEmpty());
}

TEST_F(SpeechFixture, SkippablePromptIsDroppedWhileAnythingIsQueued)
{
    speech->textToSpeech("first", false, false);
    // The second argument asks for immediate speech, the third marks a prompt as skippable.
    // "first" is still being spoken and counts as queued, so this one is dropped; the same call
    // goes through once the list is empty.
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
    // By prompt: "leaving" activates and is spoken, "waiting" activates and only queues, and "turn
    // now" activates, stops the running utterance and is spoken. The stop has to come before the
    // new speak, or it would cut off the urgent prompt.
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
    // Pausing and resuming reach the synthesizer but leave both prompts listed. stopSound() ends
    // with "stop" and no "deactivate", unlike end().
    EXPECT_EQ(log->calls.mid(log->calls.size() - 3), (QStringList{"pause", "continue", "stop"}));
}

TEST_F(SpeechFixture, PromptsTheEngineCannotSayAreLetGoAndTheFailureIsLoggedOnce)
{
    platform::ConsoleCapture console;
    speech->textToSpeech("one", false, false);
    speech->textToSpeech("two", false, false);
    speech->textToSpeech("three", false, false);
    synthesizer->failUtterance("No audio device specified.");
    synthesizer->failUtterance("No audio device specified.");
    // Each failure removes the head and hands over the next prompt, so two failures leave "three".
    // Without that, one failed prompt would block the queue for good. The repeated failures add no
    // further console line.
    EXPECT_EQ(speech->speechTextList(), QStringList{"three"});
    synthesizer->failUtterance("No audio device specified.");
    EXPECT_TRUE(speech->speechTextList().isEmpty());
    EXPECT_EQ(log->spoken, (QStringList{"one", "two", "three"}));
    EXPECT_EQ(log->calls.last(), "deactivate");
    EXPECT_EQ(console.lines(), QStringList{"SPEECH TO TEXT ERROR: No audio device specified."});

    // Once a prompt is said again, a new failure is worth a line again.
    speech->textToSpeech("four", false, false);
    synthesizer->finishUtterance();
    speech->textToSpeech("five", false, false);
    synthesizer->failUtterance("No audio device specified.");
    EXPECT_EQ(console.lines().size(), 2);
}

// One speaker serves every guidance of the process. A run that ended, or that a later one took the
// speaker from, says nothing more however long its store lingers, and neither the end nor the late
// report of its cut-off prompt touches the run that speaks now.
TEST_F(SpeechFixture, AnEndedRunIsSilentForGoodAndLeavesTheSpeakerToTheNextRun)
{
    speech->textToSpeech("first trip", false, false);
    speech->textToSpeech("first trip, queued", false, false);
    speech->end();
    EXPECT_TRUE(speech->hasEnded());
    EXPECT_TRUE(speech->speechTextList().isEmpty());
    EXPECT_EQ(log->calls.mid(log->calls.size() - 2), (QStringList{"stop", "deactivate"}));
    EXPECT_FALSE(synthesizer->speaking);

    speech->textToSpeech("after the end", true, false);
    // The new run takes the speaker while the ended one still exists, as happens when an old store
    // lingers. The immediate prompt sent after the end must not be heard either.
    auto next = std::make_unique<LumraSpeech>(*synthesizer);
    next->textToSpeech("second trip", false, false);
    next->textToSpeech("second trip, queued", false, false);
    // The first trip's cut-off prompt reports late; the second trip's queue stands.
    synthesizer->deliverCancellation();
    EXPECT_EQ(next->speechTextList(), (QStringList{"second trip", "second trip, queued"}));
    // Its store goes only now: the second trip is not cut off.
    speech.reset();
    EXPECT_TRUE(synthesizer->speaking);
    synthesizer->finishUtterance();
    // Neither "first trip, queued" nor "after the end" appears: ending a run discards its queue
    // and refuses later prompts.
    EXPECT_EQ(log->spoken, (QStringList{"first trip", "second trip", "second trip, queued"}));

    // A run that was never ended is silenced by the one that takes the speaker over.
    auto third = std::make_unique<LumraSpeech>(*synthesizer);
    EXPECT_FALSE(synthesizer->speaking);
    next->textToSpeech("second trip, late", false, false);
    EXPECT_FALSE(synthesizer->speaking);
    next.reset();
    third->textToSpeech("third trip", false, false);
    EXPECT_EQ(log->spoken.last(), "third trip");
    EXPECT_TRUE(synthesizer->speaking);
}

// Qt's engine without an audio output: the first utterance turns it to its error state with two
// errors; every later one gets the two errors alone, with no change of state. Where the machine has no
// audio either, the engine's own reports come too; each utterance still ends once.
TEST(QtSpeechSynthesizerTest, AnEngineWithoutAudioFailsEachUtteranceOnceAndTheQueueEmpties)
{
    if (!QTextToSpeech::availableEngines().contains("flite"))
        GTEST_SKIP() << "the flite engine is not installed";
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    platform::ConsoleCapture console;
    auto owned = std::make_unique<platform::QtSpeechSynthesizer>();
    auto* engine = owned.get();
    LumraSpeech speech(*owned);
    speech.textToSpeech("one", false, false);
    speech.textToSpeech("two", false, false);
    speech.textToSpeech("three", false, false);
    // The state change and both errors belong to the first utterance and must count as one
    // failure. Counted twice, they would also remove "two" before it had its turn. The loop below
    // does the same for the other two, without the state change.
    engine->engineStateChanged(QTextToSpeech::Error);
    engine->engineErrorOccurred("No audio device specified.");
    engine->engineErrorOccurred("Audio device does not support format");
    scheduler.runUntilIdle();
    for (int i = 0; i < 2; ++i) {
        engine->engineErrorOccurred("No audio device specified.");
        engine->engineErrorOccurred("Audio device does not support format");
        scheduler.runUntilIdle();
    }
    EXPECT_TRUE(speech.speechTextList().isEmpty()) << speech.speechTextList().join(", ").toStdString();
    const QStringList failures = console.lines().filter("SPEECH TO TEXT ERROR");
    EXPECT_FALSE(failures.isEmpty());
    // The set and the list are equal in size only if no message was logged twice. The exact number
    // is left open, because the engine may add reports of its own.
    EXPECT_EQ(QSet<QString>(failures.begin(), failures.end()).size(), failures.size())
        << failures.join("\n").toStdString();
}

TEST(QtSpeechSynthesizerTest, AnEngineThatCannotBeLoadedFailsEveryUtteranceAtOnce)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    platform::ConsoleCapture console;
    // An engine name that does not exist gives the same failure on every machine, whether or not
    // speech engines are installed.
    platform::QtSpeechSynthesizer engine(QStringLiteral("no-such-engine"));
    LumraSpeech speech(engine);
    speech.textToSpeech("one", false, false);
    speech.textToSpeech("two", false, false);
    scheduler.runUntilIdle();
    EXPECT_TRUE(speech.speechTextList().isEmpty());
    EXPECT_EQ(console.lines().filter("SPEECH TO TEXT ERROR").size(), 1)
        << console.lines().join("\n").toStdString();
}

TEST(QtSpeechSynthesizerTest, AnOutcomeReachesOnlyTheCallbacksThatHandedTheUtteranceOver)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    platform::QtSpeechSynthesizer engine(QStringLiteral("no-such-engine"));
    QStringList heard;
    engine.setCallbacks([&] { heard << "first finished"; }, [&] { heard << "first cancelled"; },
                        [&](const QString&) { heard << "first failed"; });
    // The failure of "one" is delivered by the scheduler, not from within speak(), so the
    // callbacks can be replaced before it arrives. It must then reach neither set: the first was
    // withdrawn, and the second did not hand this utterance over. This is what keeps an old run's
    // outcome out of the next run's queue.
    engine.speak("one", LumraSpeech::language, LumraSpeech::speechRate);
    engine.setCallbacks([&] { heard << "second finished"; }, [&] { heard << "second cancelled"; },
                        [&](const QString&) { heard << "second failed"; });
    scheduler.runUntilIdle();
    EXPECT_TRUE(heard.isEmpty()) << heard.join(", ").toStdString();
    engine.speak("two", LumraSpeech::language, LumraSpeech::speechRate);
    scheduler.runUntilIdle();
    EXPECT_EQ(heard, QStringList{"second failed"});
}

TEST(QtSpeechSynthesizerTest, RateMapsOntoQtScale)
{
    EXPECT_DOUBLE_EQ(platform::QtSpeechSynthesizer::qtRate(0.5F), 0.0);
    // The values fit 2 * rate - 1, which spreads 0 to 1 over Qt's -1 to 1: 0.45 gives -0.1. A
    // tolerance is needed here because 0.45 has no exact float form.
    EXPECT_NEAR(platform::QtSpeechSynthesizer::qtRate(LumraSpeech::speechRate), -0.1, 1e-6);
    EXPECT_DOUBLE_EQ(platform::QtSpeechSynthesizer::qtRate(0.0F), -1.0);
    EXPECT_DOUBLE_EQ(platform::QtSpeechSynthesizer::qtRate(1.0F), 1.0);
}

TEST(QtSpeechSynthesizerTest, FliteEngineIsFoundWithAnEnglishVoiceAndTakesAnUtterance)
{
    if (!QTextToSpeech::availableEngines().contains("flite"))
        GTEST_SKIP() << "the flite engine is not installed";
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    platform::QtSpeechSynthesizer speaker;
    EXPECT_EQ(speaker.engine(), "flite");
    speaker.speak("Turn left", LumraSpeech::language, LumraSpeech::speechRate);
    // Checked after speak(), which is given the language; the locale and voice below show that it
    // was applied.
    EXPECT_TRUE(speaker.usable());
    EXPECT_EQ(speaker.currentLocale().language(), QLocale::English);
    EXPECT_FALSE(speaker.currentVoiceName().isEmpty());
    speaker.stopSpeaking();
}

} // namespace
