#pragma once

#include "platform/speech_synthesizer.h"

#include <QLocale>
#include <QObject>

#include <memory>

class QTextToSpeech;

namespace platform {

// Speech through Qt TextToSpeech, preferring the flite engine. flite has no Australian English voice, so
// the nearest English one is taken. Qt's rate runs from -1 to 1 with 0 as the normal pace; the 0 to 1
// scale of the prompts (0.5 normal) is mapped onto it. There is no audio session to manage here: its
// calls succeed and do nothing. Every utterance ends exactly once: finished, cancelled, or failed when
// the engine cannot say it (no engine, no audio output), for the engine stays in its error state and
// reports nothing more than an error for the next one. The engine is loaded on first use, so a run
// without guidance never starts it; one engine serves the process, for two alive at once are not safe.
class QtSpeechSynthesizer final : public QObject, public SpeechSynthesizer {
    Q_OBJECT
public:
    static constexpr const char* preferredEngine = "flite";

    // engine: exactly this engine; without it the preferred one where installed, else Qt's default.
    explicit QtSpeechSynthesizer(const std::optional<QString>& engine = std::nullopt,
                                 QObject* parent = nullptr);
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

    // What the engine reports, connected when made; open for tests.
    void engineStateChanged(int state);
    void engineErrorOccurred(const QString& errorString);

private:
    enum class Outcome { finished, cancelled, failed };

    void selectLanguage(const QString& language);
    bool engineLoaded() const;
    // Ends the utterance that is out, if any.
    void endUtterance(Outcome outcome, const QString& reason = QString());
    // The outcome heard on a later turn of the loop, never inside a call to the engine.
    // Heard only by the callbacks that were current when the utterance was handed over.
    void deliver(Outcome outcome, quint64 listener, const QString& reason = QString());
    QTextToSpeech& speech() const;

    std::optional<QString> m_engine;
    mutable std::unique_ptr<QTextToSpeech> m_speech;
    QString m_language;
    bool m_stopPending = false;
    bool m_speaking = false;
    quint64 m_utteranceListener = 0;
    quint64 m_stopListener = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform
