/*
 * Each speak() takes a new utterance number and, unless the log holds utterances, queues a zero
 * timer that reports the finish. stopSpeaking() clears m_speaking before it reports, so a timer
 * still queued finds nothing to finish.
 */
#include "recording_speech.h"

#include <QTimer>

namespace scenarios {

RecordingSpeech::RecordingSpeech(std::shared_ptr<Log> log)
    : m_log(std::move(log))
{
    ++m_log->engines;
}

RecordingSpeech::~RecordingSpeech()
{
    *m_alive = false;
}

void RecordingSpeech::speak(const QString& text, const QString&, float)
{
    m_log->spoken.append(text);
    m_log->events.append(QStringLiteral("speak ") + text);
    m_speaking = true;
    const int utterance = ++m_utterance;
    if (m_log->holdUtterances)
        return;
    // The timer has no context object and may fire after the engine is gone, so the weak pointer
    // is tested before any member is read.
    QTimer::singleShot(0, [this, alive = std::weak_ptr<bool>(m_alive), utterance, text] {
        // Only the utterance still being spoken finishes; one cut off has reported itself.
        if (alive.expired() || utterance != m_utterance || !m_speaking)
            return;
        m_speaking = false;
        m_log->events.append(QStringLiteral("finish ") + text);
        reportFinished();
    });
}

void RecordingSpeech::stopSpeaking()
{
    if (!m_speaking)
        return;
    m_speaking = false;
    m_log->events.append(QStringLiteral("stop"));
    reportCancelled();
}

} // namespace scenarios
