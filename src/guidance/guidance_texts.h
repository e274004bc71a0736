#pragma once

#include "platform/clock.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace guidance {

// The remaining time, arrival and distance texts of guidance and its spoken distance phrase; numbers
// always in the C locale.
class GuidanceTexts {
public:
    struct Distance {
        QString number;
        QString unit;
    };

    // Under a minute reads "1" and the minute unit; from 60 s on hours and minutes.
    static QString remainTime(double seconds);
    // The clock time seconds from now (now itself when not positive).
    static QString arrivalTime(double seconds, const platform::Clock& device);
    // "%.1f" km from 1000 m, else "%.0f" m, in single precision.
    static Distance remainDistance(double meters);
    // English whatever the app's language: "1.0 kilometer", "2.0 kilometers", "10 meters".
    static QString roundUpAnnoumentDistance(double meters);
    // "In " + phrase + " " + instruction.
    static QString leavingPrompt(double meters, const QString& instruction);
};

} // namespace guidance
