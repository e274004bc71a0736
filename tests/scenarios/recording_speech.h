#pragma once

#include "platform/speech_synthesizer.h"

#include <QStringList>

#include <memory>

namespace scenarios {

// A speech engine that writes down what it is asked to say and finishes each utterance on the next turn
// of the event loop, as a quick speaker would; or, while the log holds utterances, only when cut off,
// as a slow one still speaking when its user acts. The log outlives it.
class RecordingSpeech final : public platform::SpeechSynthesizer {
public:
    struct Log {
        // The texts handed over, in order.
        QStringList spoken;
        // "speak <text>", "finish <text>", "stop", and the marks a scenario adds between them.
        QStringList events;
        // How many engines were made.
        int engines = 0;
        bool holdUtterances = false;
    };

    explicit RecordingSpeech(std::shared_ptr<Log> log);
    ~RecordingSpeech() override;

    void speak(const QString& text, const QString& language, float rate) override;
    void stopSpeaking() override;
    void pauseSpeaking() override {}
    void continueSpeaking() override {}
    bool isSpeaking() const override { return m_speaking; }
    std::optional<QString> setAudioCategory() override { return std::nullopt; }
    std::optional<QString> activateAudioSession() override { return std::nullopt; }
    std::optional<QString> deactivateAudioSession() override { return std::nullopt; }

private:
    std::shared_ptr<Log> m_log;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_utterance = 0;
    bool m_speaking = false;
};

} // namespace scenarios
