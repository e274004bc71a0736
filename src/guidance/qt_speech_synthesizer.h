#pragma once

#include "guidance/speech_synthesizer.h"

#include <QLocale>
#include <QObject>

#include <memory>

class QTextToSpeech;

namespace guidance {

// Speech through Qt TextToSpeech, preferring the flite engine. flite has no Australian English voice, so
// the nearest English one is taken. Qt's rate runs from -1 to 1 with 0 as the normal pace; the 0 to 1
// scale of the prompts (0.5 normal) is mapped onto it. There is no audio session to manage here: its
// calls succeed and do nothing.
class QtSpeechSynthesizer final : public QObject, public SpeechSynthesizer {
    Q_OBJECT
public:
    static constexpr const char* preferredEngine = "flite";

    explicit QtSpeechSynthesizer(QObject* parent = nullptr);
    ~QtSpeechSynthesizer() override;

    void speak(const QString& text, const QString& language, float rate) override;
    void stopSpeaking() override;
    void pauseSpeaking() override;
    void continueSpeaking() override;
    bool isSpeaking() const override;
    std::optional<QString> setAudioCategory() override { return std::nullopt; }
    std::optional<QString> activateAudioSession() override { return std::nullopt; }
    std::optional<QString> deactivateAudioSession() override { return std::nullopt; }

    // The rate handed to Qt for a rate on the 0 to 1 scale.
    static double qtRate(float rate);

    QString engine() const;
    // The locale and voice chosen for the last language asked for; usable() is false when the engine
    // could not be loaded.
    QLocale currentLocale() const;
    QString currentVoiceName() const;
    bool usable() const;

private:
    void selectLanguage(const QString& language);
    void stateChanged(int state);

    std::unique_ptr<QTextToSpeech> m_speech;
    QString m_language;
    bool m_stopPending = false;
    bool m_speaking = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace guidance
