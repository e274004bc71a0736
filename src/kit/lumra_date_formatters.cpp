/*
 * Turns instants into display texts by handing a fixed pattern, a zone and a locale to
 * IcuDateFormat, and makes the formatter for request times. The display functions go through
 * devicePattern; relativeTimeDateOutput joins two of them and alone reads a clock, to decide
 * whether the date is needed. Zone and locale come in with each call, so a change on the device
 * shows at the next one.
 */
#include "kit/lumra_date_formatters.h"

#include "kit/icu_date_format.h"
#include "platform/clock.h"

namespace kit {

namespace {

QString devicePattern(const QDateTime& date, const QTimeZone& zone, const QLocale& locale,
                      const char* pattern, const std::optional<IcuDateFormat::AmPm>& amPm = std::nullopt)
{
    return IcuDateFormat::format(date, zone, locale, QString::fromLatin1(pattern), amPm);
}

} // namespace

RequestTimeFormatter LumraDateFormatters::API::requestOut(const QTimeZone& timezone)
{
    return RequestTimeFormatter(timezone);
}

QString LumraDateFormatters::Output::timeOutHmm(const QDateTime& from, const QTimeZone& withTimeZone,
                                                const QLocale& deviceLocale)
{
    // The day-period texts are passed in, so they stay "am" and "pm" whatever the locale.
    return devicePattern(from, withTimeZone, deviceLocale, "h:mma",
                         IcuDateFormat::AmPm{QStringLiteral("am"), QStringLiteral("pm")});
}

QString LumraDateFormatters::Output::timeOut(const QDateTime& from, const QTimeZone& withTimeZone,
                                             const QLocale& deviceLocale)
{
    return timeOutHmm(from, withTimeZone, deviceLocale);
}

QString LumraDateFormatters::Output::relativeTimeDateOutput(const QDateTime& from,
                                                            const QTimeZone& withTimeZone,
                                                            const platform::Clock& device)
{
    const QString time = timeOutHmm(from, withTimeZone, device.locale());
    const QTimeZone deviceZone = device.timeZone();
    // The day is compared in the device's zone, but the text is written in withTimeZone. With the
    // device on UTC at 23:30 on 5 March, an instant one hour later shown at UTC+10 reads "10:30am,
    // Wed Mar 6" in English, although it is already 6 March in that zone.
    if (from.toTimeZone(deviceZone).date() == device.now().toTimeZone(deviceZone).date())
        return time;
    return time + QStringLiteral(", ") + dayMonthOut(from, withTimeZone, device.locale());
}

QString LumraDateFormatters::Output::dayMonthOut(const QDateTime& from, const QTimeZone& withTimeZone,
                                                 const QLocale& deviceLocale)
{
    return devicePattern(from, withTimeZone, deviceLocale, "EEE MMM d");
}

QString LumraDateFormatters::Output::dateTimeParkingOut(const QDateTime& from, const QTimeZone& withTimeZone,
                                                        const QLocale& deviceLocale)
{
    // HH counts hours from 00 to 23, so no day-period texts are needed.
    return devicePattern(from, withTimeZone, deviceLocale, "d MMM HH:mm");
}

QString LumraDateFormatters::Output::timeParkingOut(const QDateTime& from, const QTimeZone& withTimeZone,
                                                    const QLocale& deviceLocale)
{
    return devicePattern(from, withTimeZone, deviceLocale, "HH:mm");
}

} // namespace kit
