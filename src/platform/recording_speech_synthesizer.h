#pragma once

#include "platform/speech_synthesizer.h"

#include <QStringList>

#include <memory>

namespace platform {

// A speech synthesiser that says nothing and writes down what it was asked; the test ends utterances.
class RecordingSpeechSynthesizer final : public SpeechSynthesizer {
public:
    struct Log {
        QStringList calls; // "speak <text>", "stop", "pause", "continue", "activate", "deactivate"
        QStringList spoken;
        QString language;
        float rate = 0;
    };

    explicit RecordingSpeechSynthesizer(std::shared_ptr<Log> log = std::make_shared<Log>())
        : m_log(std::move(log))
    {
    }

    void speak(const QString& text, const QString& language, float rate) override
    {
        m_log->calls.append("speak " + text);
        m_log->spoken.append(text);
        m_log->language = language;
        m_log->rate = rate;
        speaking = true;
        m_utteranceListener = listener();
    }
    void stopSpeaking() override
    {
        m_log->calls.append(QStringLiteral("stop"));
        if (speaking) {
            stopPending = true;
            m_stoppedListener = m_utteranceListener;
        }
        speaking = false;
    }
    void pauseSpeaking() override { m_log->calls.append(QStringLiteral("pause")); }
    void continueSpeaking() override { m_log->calls.append(QStringLiteral("continue")); }
    bool isSpeaking() const override { return speaking; }
    std::optional<QString> setAudioCategory() override { return std::nullopt; }
    std::optional<QString> activateAudioSession() override
    {
        m_log->calls.append(QStringLiteral("activate"));
        return std::nullopt;
    }
    std::optional<QString> deactivateAudioSession() override
    {
        m_log->calls.append(QStringLiteral("deactivate"));
        return std::nullopt;
    }

    // The current utterance ends by itself. Like every outcome here, heard only by the callbacks that
    // handed the utterance over.
    void finishUtterance()
    {
        speaking = false;
        if (m_utteranceListener == listener())
            reportFinished();
    }
    // The engine cannot say the current utterance.
    void failUtterance(const QString& reason)
    {
        speaking = false;
        if (m_utteranceListener == listener())
            reportFailed(reason);
    }
    // The cut-off utterance reports its cancellation.
    void deliverCancellation()
    {
        stopPending = false;
        if (m_stoppedListener == listener())
            reportCancelled();
    }

    bool speaking = false;
    bool stopPending = false;

private:
    std::shared_ptr<Log> m_log;
    quint64 m_utteranceListener = 0;
    quint64 m_stoppedListener = 0;
};

} // namespace platform
