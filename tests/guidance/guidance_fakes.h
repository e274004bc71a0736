#pragma once

#include "backend/location_tracking_data_source.h"
#include "backend/tbt_feedback_data_source.h"
#include "guidance/speech_synthesizer.h"
#include "rx/passthrough_subject.h"
#include "rx/scheduler.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace guidance_test {

// A speech synthesiser that says nothing and writes down what it was asked; the test ends utterances.
class RecordingSpeechSynthesizer final : public guidance::SpeechSynthesizer {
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
    }
    void stopSpeaking() override
    {
        m_log->calls.append(QStringLiteral("stop"));
        if (speaking)
            stopPending = true;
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

    // The current utterance ends by itself.
    void finishUtterance()
    {
        speaking = false;
        reportFinished();
    }
    // The engine cannot say the current utterance.
    void failUtterance(const QString& reason)
    {
        speaking = false;
        reportFailed(reason);
    }
    // The cut-off utterance reports its cancellation.
    void deliverCancellation()
    {
        stopPending = false;
        reportCancelled();
    }

    bool speaking = false;
    bool stopPending = false;

private:
    std::shared_ptr<Log> m_log;
};

// A backend whose every upload and rating waits for the test to answer it.
class FakeGuidanceBackend final : public backend::LocationTrackingDataSource,
                                  public backend::TBTFeedbackDataSource {
public:
    struct Feedback {
        qint64 score;
        QString code;
        QString comment;
    };
    struct Upload {
        model::LocationBatch batch;
        std::shared_ptr<rx::PassthroughSubject<QByteArray, backend::BackendError>> answer;
    };

    rx::Publisher<QByteArray, backend::BackendError>
    trackUserLocation(const model::LocationBatch& locationBatch) override
    {
        auto subject = std::make_shared<rx::PassthroughSubject<QByteArray, backend::BackendError>>();
        uploads.push_back(Upload{locationBatch, subject});
        return subject->publisher();
    }
    rx::Publisher<QByteArray, backend::BackendError> feedback(qint64 score, const QString& code,
                                                              const QString& comment) override
    {
        feedbacks.push_back(Feedback{score, code, comment});
        return rx::PassthroughSubject<QByteArray, backend::BackendError>().publisher();
    }

    std::vector<Upload> uploads;
    std::vector<Feedback> feedbacks;
};

} // namespace guidance_test
