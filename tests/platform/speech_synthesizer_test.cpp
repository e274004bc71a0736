/*
 * Drives a Qt speech engine wrapper and a recording double through whole utterances and checks how
 * each one ends. An Outcomes object hooks its callbacks to the speaker and writes down one word
 * per report, so a test can compare the list as a whole. For the Qt wrapper, the tests first
 * install a virtual scheduler as the main one, then run it until idle before they read the list.
 * The recording double needs no scheduler: the test itself ends each utterance.
 */
#include "platform/qt_speech_synthesizer.h"
#include "platform/recording_speech_synthesizer.h"
#include "rx/virtual_scheduler.h"

#include <QStringList>
#include <QTextToSpeech>
#include <gtest/gtest.h>

using platform::QtSpeechSynthesizer;

namespace {

// What a synthesiser reports, in order.
struct Outcomes {
    QStringList heard;
    void listen(platform::SpeechSynthesizer& speaker, bool withFailures = true)
    {
        // The callbacks write through this, so the object that listens has to stay in place while
        // reports can still come; a copy of it would receive none.
        speaker.setCallbacks([this] { heard << QStringLiteral("finished"); },
                             [this] { heard << QStringLiteral("cancelled"); },
                             withFailures ? std::function<void(const QString&)>(
                                                [this](const QString&) { heard << QStringLiteral("failed"); })
                                          : nullptr);
    }
};

TEST(QtSpeechSynthesizer, RatesOutsideTheScaleStopAtQtsEnds)
{
    // The three values fit 2 × rate − 1, held between −1 and 1: 0.75 gives 0.5, while 2.0 would
    // give 3 and −1.0 would give −3, so both stop at the nearest end.
    EXPECT_DOUBLE_EQ(QtSpeechSynthesizer::qtRate(0.75F), 0.5);
    EXPECT_DOUBLE_EQ(QtSpeechSynthesizer::qtRate(2.0F), 1.0);
    EXPECT_DOUBLE_EQ(QtSpeechSynthesizer::qtRate(-1.0F), -1.0);
}

// Each utterance ends once, on a later turn of the loop, never inside the call.
TEST(QtSpeechSynthesizer, AnEngineThatCannotBeLoadedFailsEachUtteranceOnceOnALaterTurn)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    QtSpeechSynthesizer speaker(QStringLiteral("no-such-engine"));
    EXPECT_FALSE(speaker.usable());
    Outcomes outcomes;
    outcomes.listen(speaker);
    speaker.speak(QStringLiteral("Turn left"), QStringLiteral("en-AU"), 0.45F);
    EXPECT_TRUE(outcomes.heard.isEmpty());
    scheduler.runUntilIdle();
    speaker.speak(QStringLiteral("Turn right"), QStringLiteral("en-AU"), 0.45F);
    speaker.stopSpeaking(); // nothing is being said
    scheduler.runUntilIdle();
    // The stop came after the second speak but before its failure was delivered. The failure is
    // neither dropped nor turned into a cancellation.
    EXPECT_EQ(outcomes.heard, (QStringList{"failed", "failed"}));

    // Without a listener for failures, a failure is heard as the end of the utterance.
    Outcomes quiet;
    quiet.listen(speaker, false);
    speaker.speak(QStringLiteral("Arrived"), QStringLiteral("en-AU"), 0.45F);
    scheduler.runUntilIdle();
    EXPECT_EQ(quiet.heard, QStringList{"finished"});
}

TEST(QtSpeechSynthesizer, TheEnginesReportsEndTheUtteranceOnceAndAStopEndsItAsCancelled)
{
    if (!QTextToSpeech::availableEngines().contains("flite"))
        GTEST_SKIP() << "the flite engine is not installed";
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    QtSpeechSynthesizer speaker;
    Outcomes outcomes;
    outcomes.listen(speaker);

    speaker.speak(QStringLiteral("   "), QStringLiteral("en-AU"), 0.5F);
    scheduler.runUntilIdle();
    EXPECT_EQ(outcomes.heard, QStringList{"finished"}) << "nothing to say is said at once";

    outcomes.heard.clear();
    speaker.speak(QStringLiteral("Turn left"), QStringLiteral("en-AU"), 0.5F);
    // The first error settles the utterance as failed. The second error and the Ready after it
    // find nothing left to end, so the list holds one entry and not three.
    speaker.engineErrorOccurred(QStringLiteral("No audio device specified."));
    speaker.engineErrorOccurred(QStringLiteral("Audio device does not support format"));
    speaker.engineStateChanged(QTextToSpeech::Ready);
    scheduler.runUntilIdle();
    EXPECT_EQ(outcomes.heard, QStringList{"failed"});

    outcomes.heard.clear();
    speaker.speak(QStringLiteral("Turn right"), QStringLiteral("en-AU"), 0.5F);
    speaker.stopSpeaking();
    // After a stop, Ready must not count as a normal finish, and a repeated Ready must add
    // nothing.
    speaker.engineStateChanged(QTextToSpeech::Ready);
    speaker.engineStateChanged(QTextToSpeech::Ready);
    scheduler.runUntilIdle();
    EXPECT_EQ(outcomes.heard, QStringList{"cancelled"});
}

TEST(RecordingSpeechSynthesizer, WritesDownEachCallAndEndsUtterancesWhenTheTestSays)
{
    auto log = std::make_shared<platform::RecordingSpeechSynthesizer::Log>();
    platform::RecordingSpeechSynthesizer speaker(log);
    Outcomes outcomes;
    outcomes.listen(speaker);
    speaker.activateAudioSession();
    speaker.speak(QStringLiteral("Turn left"), QStringLiteral("en-AU"), 0.45F);
    EXPECT_TRUE(speaker.isSpeaking());
    speaker.finishUtterance();
    speaker.speak(QStringLiteral("Turn right"), QStringLiteral("en-AU"), 0.45F);
    speaker.stopSpeaking();
    // The stop stays pending until the test delivers the cancellation, so the time between the two
    // can be checked.
    EXPECT_TRUE(speaker.stopPending);
    speaker.deliverCancellation();
    speaker.speak(QStringLiteral("Arrived"), QStringLiteral("en-AU"), 0.45F);
    speaker.failUtterance(QStringLiteral("no audio"));
    EXPECT_FALSE(speaker.isSpeaking());
    // The log holds only what was asked of the speaker. How each utterance ended shows in the
    // outcomes instead.
    EXPECT_EQ(log->calls,
              (QStringList{"activate", "speak Turn left", "speak Turn right", "stop", "speak Arrived"}));
    EXPECT_EQ(log->language, "en-AU");
    EXPECT_FLOAT_EQ(log->rate, 0.45F);
    EXPECT_EQ(outcomes.heard, (QStringList{"finished", "cancelled", "failed"}));
}

} // namespace
