#include "kit/lumra_date_formatters.h"

#include "kit/icu_date_format.h"
#include "platform/clock.h"

namespace kit {

namespace {

QString devicePattern(const QDateTime& date, const QTimeZone& zone, const char* pattern,
                      const std::optional<IcuDateFormat::AmPm>& amPm = std::nullopt)
{
    return IcuDateFormat::format(date, zone, platform::Clock::current().locale(),
                                 QString::fromLatin1(pattern), amPm);
}

} // namespace

RequestTimeFormatter LumraDateFormatters::API::requestOut(const std::optional<QTimeZone>& timezone)
{
    return RequestTimeFormatter(timezone.value_or(platform::Clock::current().timeZone()));
}

QString LumraDateFormatters::Output::timeOutHmm(const QDateTime& from, const QTimeZone& withTimeZone)
{
    return devicePattern(from, withTimeZone, "h:mma",
                         IcuDateFormat::AmPm{QStringLiteral("am"), QStringLiteral("pm")});
}

QString LumraDateFormatters::Output::timeOut(const QDateTime& from, const QTimeZone& withTimeZone)
{
    return timeOutHmm(from, withTimeZone);
}

QString LumraDateFormatters::Output::relativeTimeDateOutput(const QDateTime& from,
                                                            const QTimeZone& withTimeZone)
{
    const QString time = timeOutHmm(from, withTimeZone);
    const auto& clock = platform::Clock::current();
    const QTimeZone deviceZone = clock.timeZone();
    if (from.toTimeZone(deviceZone).date() == clock.now().toTimeZone(deviceZone).date())
        return time;
    return time + QStringLiteral(", ") + dayMonthOut(from, withTimeZone);
}

QString LumraDateFormatters::Output::dayMonthOut(const QDateTime& from, const QTimeZone& withTimeZone)
{
    return devicePattern(from, withTimeZone, "EEE MMM d");
}

QString LumraDateFormatters::Output::dateTimeParkingOut(const QDateTime& from, const QTimeZone& withTimeZone)
{
    return devicePattern(from, withTimeZone, "d MMM HH:mm");
}

QString LumraDateFormatters::Output::timeParkingOut(const QDateTime& from, const QTimeZone& withTimeZone)
{
    return devicePattern(from, withTimeZone, "HH:mm");
}

} // namespace kit
