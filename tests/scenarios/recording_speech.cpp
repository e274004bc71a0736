#include "recording_speech.h"

#include <QTimer>

namespace scenarios {

RecordingSpeech::RecordingSpeech(std::shared_ptr<QStringList> spoken)
    : m_spoken(std::move(spoken))
{
}

void RecordingSpeech::speak(const QString& text, const QString&, float)
{
    m_spoken->append(text);
    m_speaking = true;
    const int utterance = ++m_utterance;
    QTimer::singleShot(0, [this, alive = std::weak_ptr<bool>(m_alive), utterance] {
        // Only the utterance still being spoken finishes; one cut off has reported itself.
        if (alive.expired() || utterance != m_utterance || !m_speaking)
            return;
        m_speaking = false;
        reportFinished();
    });
}

void RecordingSpeech::stopSpeaking()
{
    if (!m_speaking)
        return;
    m_speaking = false;
    reportCancelled();
}

} // namespace scenarios
