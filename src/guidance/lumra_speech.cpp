#include "guidance/lumra_speech.h"

#include "platform/console.h"

namespace guidance {

LumraSpeech::LumraSpeech(std::unique_ptr<platform::SpeechSynthesizer> speaker)
    : m_speaker(std::move(speaker))
{
    m_speaker->setCallbacks([this] { didFinish(); }, [this] { didCancel(); },
                            [this](const QString& reason) { didFail(reason); });
    if (auto error = m_speaker->setAudioCategory()) {
        platform::Console::print(*error);
        return;
    }
    if (auto error = m_speaker->activateAudioSession())
        platform::Console::print(*error);
}

LumraSpeech::~LumraSpeech()
{
    m_speaker->setCallbacks({}, {});
}

void LumraSpeech::textToSpeech(const QString& text, bool isSpeechImmediately, bool isCanSkip)
{
    if (!m_isPlaySoundOpen)
        return;
    if (auto error = m_speaker->activateAudioSession())
        platform::Console::print("SPEECH TO TEXT ERROR: " + *error);
    if (isCanSkip && !m_speechTextList.isEmpty())
        return;
    if (isSpeechImmediately) {
        m_speaker->stopSpeaking();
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
    m_speaker->stopSpeaking();
    m_speechTextList.clear();
}

void LumraSpeech::pauseSound()
{
    m_speaker->pauseSpeaking();
}

void LumraSpeech::resumeSound()
{
    m_speaker->continueSpeaking();
}

void LumraSpeech::speakFirst()
{
    m_speaker->speak(m_speechTextList.first(), language, speechRate);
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
        m_speechTextList.removeFirst();
        if (!m_speechTextList.isEmpty()) {
            speakFirst();
            return;
        }
    }
    if (!m_speaker->isSpeaking())
        (void)m_speaker->deactivateAudioSession();
}

void LumraSpeech::didCancel()
{
    m_speechTextList.clear();
}

} // namespace guidance
