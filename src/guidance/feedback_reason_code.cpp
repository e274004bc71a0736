/*
 * Writes one feedback reason as JSON, under "code" and "codeDescription".
 */
#include "guidance/feedback_reason_code.h"

namespace guidance {

QJsonObject FeedbackReasonCode::toJson() const
{
    return QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("codeDescription"), codeDescription}};
}

} // namespace guidance
