/*
 * Feeds a queue of prompts to one shared speech engine, an utterance at a time. The head of the
 * list is the text being said: textToSpeech() starts it when the list was empty, and the engine's
 * finish or failure callback drops it and starts the next. Stopping, pausing, resuming and ending
 * touch the engine only while this run still owns it.
 */
#include "guidance/lumra_speech.h"

#include "platform/console.h"

namespace guidance {

LumraSpeech::LumraSpeech(platform::SpeechSynthesizer& speaker)
    : m_speaker(speaker)
{
    // A run that was not ended goes quiet here: one guidance speaks at a time.
    if (m_speaker.isSpeaking())
        m_speaker.stopSpeaking();
    m_speaker.setCallbacks([this] { didFinish(); }, [this] { didCancel(); },
                           [this](const QString& reason) { didFail(reason); });
    // Taken once the callbacks are set; ownsSpeaker() compares it with the speaker's current
    // number to notice a later run.
    m_listener = m_speaker.listener();
    if (auto error = m_speaker.setAudioCategory()) {
        platform::Console::print(*error);
        return;
    }
    if (auto error = m_speaker.activateAudioSession())
        platform::Console::print(*error);
}

LumraSpeech::~LumraSpeech()
{
    end();
}

bool LumraSpeech::ownsSpeaker() const
{
    return !m_ended && m_speaker.listener() == m_listener;
}

void LumraSpeech::end()
{
    // Asked before m_ended is set, since ownsSpeaker() is false from then on and the speaker would
    // not be released. A second end(), as from the destructor, stops at the check below.
    const bool owned = ownsSpeaker();
    m_ended = true;
    m_speechTextList.clear();
    if (!owned)
        return;
    // Callbacks first: the cut-off utterance reports to no one.
    m_speaker.setCallbacks({}, {});
    m_speaker.stopSpeaking();
    (void)m_speaker.deactivateAudioSession();
}

void LumraSpeech::textToSpeech(const QString& text, bool isSpeechImmediately, bool isCanSkip)
{
    if (!m_isPlaySoundOpen || !ownsSpeaker())
        return;
    if (auto error = m_speaker.activateAudioSession())
        platform::Console::print("SPEECH TO TEXT ERROR: " + *error);
    // Tested before the immediate flag, so a prompt with both flags gives way instead of cutting
    // in.
    if (isCanSkip && !m_speechTextList.isEmpty())
        return;
    if (isSpeechImmediately) {
        m_speaker.stopSpeaking();
        m_speechTextList.clear();
    }
    if (!m_speechTextList.isEmpty()) {
        m_speechTextList.append(text);
        return;
    }
    m_speechTextList.append(text);
    speakFirst();
}

void LumraSpeech::stopSound()
{
    m_speechTextList.clear();
    if (ownsSpeaker())
        m_speaker.stopSpeaking();
}

void LumraSpeech::pauseSound()
{
    if (ownsSpeaker())
        m_speaker.pauseSpeaking();
}

void LumraSpeech::resumeSound()
{
    if (ownsSpeaker())
        m_speaker.continueSpeaking();
}

void LumraSpeech::speakFirst()
{
    m_speaker.speak(m_speechTextList.first(), language, speechRate);
}

void LumraSpeech::didFinish()
{
    m_loggedFailure.clear();
    speakNext();
}

void LumraSpeech::didFail(const QString& reason)
{
    // Without audio every prompt fails alike: one line says so, not one per prompt.
    if (reason != m_loggedFailure) {
        platform::Console::print("SPEECH TO TEXT ERROR: " + reason);
        m_loggedFailure = reason;
    }
    speakNext();
}

void LumraSpeech::speakNext()
{
    if (!m_speechTextList.isEmpty()) {
        // The head has just been said or has failed. The list may already have been cleared
        // meanwhile, hence the outer check.
        m_speechTextList.removeFirst();
        if (!m_speechTextList.isEmpty()) {
            speakFirst();
            return;
        }
    }
    if (!m_speaker.isSpeaking())
        (void)m_speaker.deactivateAudioSession();
}

void LumraSpeech::didCancel()
{
    m_speechTextList.clear();
}

} // namespace guidance
