#pragma once

#include "platform/speech_synthesizer.h"

#include <QStringList>

namespace guidance {

// The spoken prompts of one guidance run: a queue of texts said one after the other, in English at a
// slow pace. A prompt may cut off what is being said, or be dropped when something already waits. A
// prompt the engine cannot say, as without an audio output, is let go like a said one. The engine is
// the process's one speaker: the run takes it over when made and lets go of it when it ends, and an
// ended run says nothing more, even while its store lingers.
class LumraSpeech {
public:
    static constexpr float speechRate = 0.45F;
    static inline const QString language = QStringLiteral("en-AU");

    // The speaker must outlive this object.
    explicit LumraSpeech(platform::SpeechSynthesizer& speaker);
    ~LumraSpeech();
    LumraSpeech(const LumraSpeech&) = delete;
    LumraSpeech& operator=(const LumraSpeech&) = delete;

    void textToSpeech(const QString& text, bool isSpeechImmediately, bool isCanSkip);
    void stopSound();
    void pauseSound();
    void resumeSound();
    // Stops what is being said, empties the queue and lets go of the speaker for good.
    void end();
    bool hasEnded() const { return m_ended; }

    bool isPlaySoundOpen() const { return m_isPlaySoundOpen; }
    void setIsPlaySoundOpen(bool open) { m_isPlaySoundOpen = open; }
    // The first is being said; the others wait in arrival order.
    const QStringList& speechTextList() const { return m_speechTextList; }
    void clearSpeechTextList() { m_speechTextList.clear(); }
    platform::SpeechSynthesizer& speaker() { return m_speaker; }

private:
    void speakFirst();
    void didFinish();
    void didFail(const QString& reason);
    void speakNext();
    void didCancel();
    // Whether the speaker still serves this run: not ended, and no later run has taken it over.
    bool ownsSpeaker() const;

    bool m_isPlaySoundOpen = true;
    // The reason of the failure logged last; cleared when a prompt is said again.
    QString m_loggedFailure;
    QStringList m_speechTextList;
    platform::SpeechSynthesizer& m_speaker;
    quint64 m_listener = 0;
    bool m_ended = false;
};

} // namespace guidance
