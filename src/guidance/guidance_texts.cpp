/*
 * Builds the texts for remaining time, arrival and distance, plus the spoken prompt. The displayed
 * texts take their units and formats from the kit helpers, while the prompt is put together from
 * fixed English words.
 */
#include "guidance/guidance_texts.h"

#include "kit/duration_formatter.h"
#include "kit/localized_string.h"
#include "kit/lumra_date_formatters.h"
#include "model/number_text.h"

#include <cmath>

namespace guidance {

QString GuidanceTexts::remainTime(double seconds)
{
    // Zero and negative times land here too, so the text never falls below one minute.
    if (seconds < 60)
        return QStringLiteral("1") + kit::LocalizedString::TbTNavigation::remain_time_unit_minute();
    return kit::DurationFormatter::convertToHM(int(seconds));
}

QString GuidanceTexts::arrivalTime(double seconds, const platform::Clock& device)
{
    const qint64 ms = seconds > 0 ? qint64(seconds * 1000) : 0;
    return kit::LumraDateFormatters::Output::timeOutHmm(device.now().addMSecs(ms), device.timeZone(),
                                                        device.locale());
}

GuidanceTexts::Distance GuidanceTexts::remainDistance(double meters)
{
    // The unit is chosen before rounding, so 999.6 m stays in metres and reads 1000.
    if (meters >= 1000)
        return {model::NumberText::fixed(double(float(meters / 1000)), 1),
                kit::LocalizedString::TbTNavigation::unit_km()};
    return {model::NumberText::fixed(double(float(meters)), 0),
            kit::LocalizedString::TbTNavigation::unit_m()};
}

QString GuidanceTexts::roundUpAnnoumentDistance(double meters)
{
    // Despite the name this rounds to the nearest step: 14 m becomes 10, 15 m becomes 20, and 995
    // m becomes 1000 meters.
    if (meters >= 1000) {
        return model::NumberText::fixed(meters / 1000, 1) + QStringLiteral(" kilometer") +
               (meters >= 2000 ? QStringLiteral("s") : QString());
    }
    // std::round takes halves away from zero.
    const qint64 m = qint64(std::round(meters / 10)) * 10;
    return QString::number(m) + QStringLiteral(" meter") + (m >= 2 ? QStringLiteral("s") : QString());
}

QString GuidanceTexts::leavingPrompt(double meters, const QString& instruction)
{
    return QStringLiteral("In ") + roundUpAnnoumentDistance(meters) + QLatin1Char(' ') + instruction;
}

} // namespace guidance
