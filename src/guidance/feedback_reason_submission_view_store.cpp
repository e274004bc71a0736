#include "guidance/feedback_reason_submission_view_store.h"

#include "platform/console.h"

namespace guidance {

FeedbackReasonSubmissionViewStore::FeedbackReasonSubmissionViewStore(
    QList<model::FeedbackReasonCode> reasons, backend::TBTFeedbackDataSource& dataSource, QObject* parent)
    : QObject(parent)
    , m_reasons(std::move(reasons))
    , m_dataSource(dataSource)
{
}

FeedbackReasonSubmissionViewStore::~FeedbackReasonSubmissionViewStore()
{
    platform::Console::print("deinit FeedbackReasonSubmissionViewStore");
}

QStringList FeedbackReasonSubmissionViewStore::reasonCodes() const
{
    QStringList codes;
    for (const auto& reason : m_reasons)
        codes.append(reason.code);
    return codes;
}

QStringList FeedbackReasonSubmissionViewStore::reasonDescriptions() const
{
    QStringList texts;
    for (const auto& reason : m_reasons)
        texts.append(reason.codeDescription);
    return texts;
}

void FeedbackReasonSubmissionViewStore::updateFocusReasonId(const QString& id)
{
    setReasonID(id);
    setShowOtherReasonInput(!m_reasons.isEmpty() && m_reasons.last().code == id);
    updateSubmitPermission();
}

void FeedbackReasonSubmissionViewStore::updateOtherText(const QString& text)
{
    setOtherText(text);
    updateSubmitPermission();
}

void FeedbackReasonSubmissionViewStore::updateSubmitPermission()
{
    setAbleToSubmit(showOtherReasonInput() ? !otherText().isEmpty() : true);
}

bool FeedbackReasonSubmissionViewStore::isSubmitTaken() const
{
    // A dimmed button would otherwise send an empty code or an empty comment; with no reasons to
    // choose from, the dimmed button still sends the rating, with the empty code.
    return ableToSubmit() || m_reasons.isEmpty();
}

void FeedbackReasonSubmissionViewStore::handleSubmit()
{
    if (!isSubmitTaken())
        return;
    setShowThankyou(true);
    setShowOtherReasonInput(false);
    (void)m_dataSource.feedback(qint64(feedbackScore()), reasonID(), otherText());
}

void FeedbackReasonSubmissionViewStore::submitPerfect()
{
    setFeedbackScore(FeedbackScore::perfect);
    setShowThankyou(true);
    // The thank-you panel shows no text input, whatever an earlier visit of the reasons left open.
    setShowOtherReasonInput(false);
    (void)m_dataSource.feedback(qint64(FeedbackScore::perfect), QString(), QString());
}

} // namespace guidance
