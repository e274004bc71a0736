/*
 * Replaces the backend in guidance tests and lets GoogleTest print Qt strings readably when a
 * check fails. Uploads and ratings are recorded as soon as the method is called, in call order.
 * Each upload keeps its subject beside the batch, so a test can look at what was sent and answer
 * it later.
 */
#pragma once

#include "backend/answer_decoder.h"
#include "backend/location_tracking_data_source.h"
#include "backend/tbt_feedback_data_source.h"
#include "platform/recording_speech_synthesizer.h"
#include "rx/passthrough_subject.h"
#include "rx/scheduler.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// GoogleTest finds this through argument-dependent lookup, so it stands in the global namespace
// beside QString.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace guidance_test {

using platform::RecordingSpeechSynthesizer;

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

    rx::Publisher<QString, backend::BackendError>
    trackUserLocation(const model::LocationBatch& locationBatch) override
    {
        auto subject = std::make_shared<rx::PassthroughSubject<QByteArray, backend::BackendError>>();
        uploads.push_back(Upload{locationBatch, subject});
        // The test answers with raw bytes; the decoder turns them into the text the caller
        // receives.
        return backend::AnswerDecoder::text(subject->publisher());
    }
    rx::Publisher<rx::Unit, backend::BackendError> feedback(qint64 score, const QString& code,
                                                            const QString& comment) override
    {
        feedbacks.push_back(Feedback{score, code, comment});
        // The subject is a temporary, so the test checks the recorded rating and has no handle for
        // answering it.
        return rx::PassthroughSubject<rx::Unit, backend::BackendError>().publisher();
    }

    std::vector<Upload> uploads;
    std::vector<Feedback> feedbacks;
};

} // namespace guidance_test
