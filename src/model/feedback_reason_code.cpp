/*
 * Writes a reason as a flat JSON object holding both texts.
 */
#include "model/feedback_reason_code.h"

namespace model {

QJsonObject FeedbackReasonCode::toJson() const
{
    return QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("codeDescription"), codeDescription}};
}

} // namespace model
