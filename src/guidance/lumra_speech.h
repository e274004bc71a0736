#pragma once

#include "platform/speech_synthesizer.h"

#include <QStringList>

#include <memory>

namespace guidance {

// The spoken prompts of one guidance run: a queue of texts said one after the other, in English at a
// slow pace. A prompt may cut off what is being said, or be dropped when something already waits. A
// prompt the engine cannot say, as without an audio output, is let go like a said one.
class LumraSpeech {
public:
    static constexpr float speechRate = 0.45F;
    static inline const QString language = QStringLiteral("en-AU");

    explicit LumraSpeech(std::unique_ptr<platform::SpeechSynthesizer> speaker);
    ~LumraSpeech();
    LumraSpeech(const LumraSpeech&) = delete;
    LumraSpeech& operator=(const LumraSpeech&) = delete;

    void textToSpeech(const QString& text, bool isSpeechImmediately, bool isCanSkip);
    void stopSound();
    void pauseSound();
    void resumeSound();

    bool isPlaySoundOpen() const { return m_isPlaySoundOpen; }
    void setIsPlaySoundOpen(bool open) { m_isPlaySoundOpen = open; }
    // The first is being said; the others wait in arrival order.
    const QStringList& speechTextList() const { return m_speechTextList; }
    void clearSpeechTextList() { m_speechTextList.clear(); }
    platform::SpeechSynthesizer& speaker() { return *m_speaker; }

private:
    void speakFirst();
    void didFinish();
    void didFail(const QString& reason);
    void speakNext();
    void didCancel();

    bool m_isPlaySoundOpen = true;
    // The reason of the failure logged last; cleared when a prompt is said again.
    QString m_loggedFailure;
    QStringList m_speechTextList;
    std::unique_ptr<platform::SpeechSynthesizer> m_speaker;
};

} // namespace guidance
