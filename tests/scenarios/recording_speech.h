#pragma once

#include "platform/speech_synthesizer.h"

#include <QStringList>

#include <memory>

namespace scenarios {

// A speech engine that writes down what it is asked to say and finishes each utterance on the next turn
// of the event loop, as a quick speaker would. The list it writes to outlives it.
class RecordingSpeech final : public platform::SpeechSynthesizer {
public:
    explicit RecordingSpeech(std::shared_ptr<QStringList> spoken);

    void speak(const QString& text, const QString& language, float rate) override;
    void stopSpeaking() override;
    void pauseSpeaking() override {}
    void continueSpeaking() override {}
    bool isSpeaking() const override { return m_speaking; }
    std::optional<QString> setAudioCategory() override { return std::nullopt; }
    std::optional<QString> activateAudioSession() override { return std::nullopt; }
    std::optional<QString> deactivateAudioSession() override { return std::nullopt; }

private:
    std::shared_ptr<QStringList> m_spoken;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_speaking = false;
    int m_utterance = 0;

public:
    ~RecordingSpeech() override { *m_alive = false; }
};

} // namespace scenarios
