#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

namespace model {

// One reason offered on the end-of-trip form; the last of the list asks for a free text.
struct FeedbackReasonCode {
    QString code;
    QString codeDescription;

    // {"code", "codeDescription"}
    QJsonObject toJson() const;

    friend bool operator==(const FeedbackReasonCode&, const FeedbackReasonCode&) = default;
};

inline size_t qHash(const FeedbackReasonCode& r, size_t seed = 0)
{
    return qHashMulti(seed, r.code, r.codeDescription);
}

} // namespace model
