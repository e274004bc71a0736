#pragma once

#include <QObject>

#include <optional>

namespace guidance {

Q_NAMESPACE

// The end-of-trip rating; the value is the number sent.
enum class FeedbackScore { bad = 0, fine = 5, perfect = 10 };
Q_ENUM_NS(FeedbackScore)

// Only 0, 5 and 10 make a score.
inline std::optional<FeedbackScore> feedbackScore(int rawValue)
{
    switch (rawValue) {
    case 0:
    case 5:
    case 10:
        return FeedbackScore(rawValue);
    default:
        return std::nullopt;
    }
}

} // namespace guidance
