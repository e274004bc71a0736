/*
 * Fetches texts from the platform's string table by key and passes those with placeholders through
 * LocalizedFormat. The local helpers must come before the included members that use them.
 */
#include "kit/localized_string.h"

#include "platform/string_table.h"

namespace kit {

namespace {

// The helpers of the generated members: a plain entry, and the singular form of a plural one.
QString entry(const QString& key)
{
    return platform::StringTable::text(key);
}

QString singular(const QString& key)
{
    return LocalizedString::countFormat(key, 1);
}

} // namespace

#include "kit/generated/localized_string.inc"

QString LocalizedString::text(const QString& key)
{
    return platform::StringTable::text(key);
}

QString LocalizedString::format(const QString& key, const QList<LocalizedFormat::Arg>& args)
{
    return LocalizedFormat::format(platform::StringTable::text(key), args);
}

QString LocalizedString::countFormat(const QString& key, long long n)
{
    // The count is used twice: to choose the plural form and to fill a placeholder, if the form
    // has one.
    return LocalizedFormat::format(platform::StringTable::plural(key, n), {n});
}

QString LocalizedString::Walkthrough::page_count(int page, int of)
{
    // The page is argument 1 and the total argument 2, so "%2$@" in the entry picks the total
    // whatever the word order.
    return LocalizedFormat::format(platform::StringTable::text(QStringLiteral("onboarding_page_count")),
                                   {QString::number(page), QString::number(of)});
}

} // namespace kit
