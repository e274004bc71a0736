/*
 * Prints analytics calls to the console, under one tag for each service. Only the marketing class
 * holds state: a visitor id made at construction and the app id from configure. While the app id
 * is empty, trackState prints that nothing was sent and appendVisitorIdentifiers leaves the URL as
 * it is. Completions are posted to the main scheduler, not called in place.
 */
#include "platform/console_analytics.h"

#include "platform/console.h"
#include "platform/recorded_call.h"
#include "rx/scheduler.h"

#include <QStringList>
#include <QUrlQuery>

namespace platform {

namespace {

const QString measurementTag = QStringLiteral("[app-measurement]");
const QString marketingTag = QStringLiteral("[marketing-analytics]");
const QString socialTag = QStringLiteral("[social-network]");

QVariantMap toVariantMap(const MarketingAnalytics::TextMap& map)
{
    QVariantMap out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

} // namespace

void ConsoleAppMeasurement::logEvent(const QString& name, const std::optional<QVariantMap>& parameters)
{
    // An empty map still counts as parameters and is described; only a missing one is left off the
    // line.
    if (parameters)
        Console::print(measurementTag, "event", name, RecordedCall::describeValue(*parameters));
    else
        Console::print(measurementTag, "event", name);
}

// The random id is kept in memory only: it stays the same for every URL this object extends, and
// another object gets its own.
ConsoleMarketingAnalytics::ConsoleMarketingAnalytics()
    : m_visitorId(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

void ConsoleMarketingAnalytics::setLogLevel(int level)
{
    Console::print(marketingTag, "log level", level);
}

void ConsoleMarketingAnalytics::configure(const QString& appId)
{
    // Configuring with an empty id puts the object back in its unconfigured state.
    m_appId = appId;
    Console::print(marketingTag, "configured with app id", appId);
}

void ConsoleMarketingAnalytics::log(int level, const QString& tag, const QString& message)
{
    Console::print(marketingTag, QStringLiteral("<%1>").arg(level), tag, message);
}

void ConsoleMarketingAnalytics::setAdvertisingIdentifier(const QString& identifier)
{
    Console::print(marketingTag, "advertising identifier", RecordedCall::describeValue(identifier));
}

void ConsoleMarketingAnalytics::registerExtensions(const QList<Extension>& extensions)
{
    QStringList names;
    for (Extension extension : extensions)
        names.append(extensionName(extension));
    Console::print(marketingTag, "extensions", names.join(QStringLiteral(", ")));
}

void ConsoleMarketingAnalytics::start(std::function<void()> completion)
{
    Console::print(marketingTag, "started");
    // Calling an empty std::function throws, so a missing completion is not posted.
    if (completion)
        rx::Scheduler::main().post(std::move(completion));
}

void ConsoleMarketingAnalytics::lifecycleStart(const std::optional<TextMap>& additionalData)
{
    if (additionalData)
        Console::print(marketingTag, "lifecycle start",
                       RecordedCall::describeValue(toVariantMap(*additionalData)));
    else
        Console::print(marketingTag, "lifecycle start");
}

void ConsoleMarketingAnalytics::trackState(const QString& name, const TextMap& data)
{
    if (m_appId.isEmpty())
        Console::print(marketingTag, "state", name, "(not configured, not sent)");
    else
        Console::print(marketingTag, "state", name, RecordedCall::describeValue(toVariantMap(data)));
}

void ConsoleMarketingAnalytics::appendVisitorIdentifiers(const QUrl& url, UrlCompletion completion)
{
    QUrl result = url;
    // An unconfigured object or an invalid URL skips the change, yet the completion still runs
    // with the URL as given.
    if (!m_appId.isEmpty() && url.isValid()) {
        QUrlQuery query(url);
        // Existing query items are kept and the new one is added at the end: "?a=1" becomes
        // "?a=1&visitorId=" and the id. An item already named visitorId is not replaced.
        query.addQueryItem(QStringLiteral("visitorId"), m_visitorId);
        result.setQuery(query);
    }
    // The result is captured by value because the lambda outlives this call and its locals.
    if (completion)
        rx::Scheduler::main().post([completion = std::move(completion), result] { completion(result); });
}

// The methods of this class keep nothing and check no order; a call made before initialise prints
// just the same.
void ConsoleSocialNetworkAnalytics::setAppId(const QString& appId)
{
    Console::print(socialTag, "app id", appId);
}

void ConsoleSocialNetworkAnalytics::setDisplayName(const QString& name)
{
    Console::print(socialTag, "display name", name);
}

void ConsoleSocialNetworkAnalytics::setUrlSchemeSuffix(const QString& suffix)
{
    Console::print(socialTag, "URL-scheme suffix", suffix);
}

void ConsoleSocialNetworkAnalytics::initialise()
{
    Console::print(socialTag, "initialised");
}

void ConsoleSocialNetworkAnalytics::logAppEvent(const QString& name)
{
    Console::print(socialTag, "app event", name);
}

} // namespace platform
