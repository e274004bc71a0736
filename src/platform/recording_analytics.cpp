/*
 * Writes each analytics call down as an operation name with its arguments and sends nothing. The
 * marketing double also holds completions back in two queues, one for starts and one for address
 * requests; finishStart() and answerVisitorIdentifiers() release them oldest first. The app
 * measurement double keeps a second list beside its calls, with the parameters in their own type.
 * The toVariant() overloads let optional maps fit into an argument list.
 */
#include "platform/recording_analytics.h"

namespace platform {

namespace {

QVariant toVariant(const std::optional<QVariantMap>& map)
{
    return map ? QVariant(*map) : QVariant();
}

// Rebuilt as a QVariantMap, the map type that RecordedCall::describeValue() spells out. Absent and
// empty stay apart: an absent map reads as none, an empty one as {}.
QVariant toVariant(const std::optional<MarketingAnalytics::TextMap>& map)
{
    if (!map)
        return {};
    QVariantMap out;
    for (auto it = map->cbegin(); it != map->cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

} // namespace

void RecordingAppMeasurement::logEvent(const QString& name, const std::optional<QVariantMap>& parameters)
{
    m_calls.append({QStringLiteral("logEvent"), {name, toVariant(parameters)}});
    m_events.append({name, parameters});
}

// Both lists are emptied together, which keeps the call and the event of one logEvent() at the
// same index.
void RecordingAppMeasurement::clear()
{
    m_calls.clear();
    m_events.clear();
}

void RecordingMarketingAnalytics::setLogLevel(int level)
{
    m_calls.append({QStringLiteral("setLogLevel"), {level}});
}

void RecordingMarketingAnalytics::configure(const QString& appId)
{
    m_calls.append({QStringLiteral("configure"), {appId}});
}

void RecordingMarketingAnalytics::log(int level, const QString& tag, const QString& message)
{
    m_calls.append({QStringLiteral("log"), {level, tag, message}});
}

void RecordingMarketingAnalytics::setAdvertisingIdentifier(const QString& identifier)
{
    m_calls.append({QStringLiteral("setAdvertisingIdentifier"), {identifier}});
}

void RecordingMarketingAnalytics::registerExtensions(const QList<Extension>& extensions)
{
    QStringList names;
    for (Extension extension : extensions)
        names.append(extensionName(extension));
    // The names form one list argument, not one argument each, so the call has a single argument
    // even when no extension is given.
    m_calls.append({QStringLiteral("registerExtensions"), {names}});
}

void RecordingMarketingAnalytics::start(std::function<void()> completion)
{
    m_calls.append({QStringLiteral("start"), {}});
    // An empty completion is queued too, so each start() takes exactly one finishStart() to
    // answer.
    m_startCompletions.push_back(std::move(completion));
}

void RecordingMarketingAnalytics::lifecycleStart(const std::optional<TextMap>& additionalData)
{
    m_calls.append({QStringLiteral("lifecycleStart"), {toVariant(additionalData)}});
}

void RecordingMarketingAnalytics::trackState(const QString& name, const TextMap& data)
{
    // The map is wrapped in an optional only to reach the overload above; it is never absent here,
    // so no data is recorded as an empty map.
    m_calls.append({QStringLiteral("trackState"), {name, toVariant(std::optional<TextMap>(data))}});
}

void RecordingMarketingAnalytics::appendVisitorIdentifiers(const QUrl& url, UrlCompletion completion)
{
    m_calls.append({QStringLiteral("appendVisitorIdentifiers"), {url}});
    m_urlCompletions.push_back(std::move(completion));
}

QStringList RecordingMarketingAnalytics::trackedStates() const
{
    QStringList names;
    for (const RecordedCall& call : m_calls) {
        // Relies on trackState() recording the name as its first argument; a change to that order
        // must be made here as well.
        if (call.operation == QLatin1String("trackState"))
            names.append(call.arguments.value(0).toString());
    }
    return names;
}

bool RecordingMarketingAnalytics::finishStart()
{
    if (m_startCompletions.empty())
        return false;
    // Taken out of the queue before it runs, because the completion may itself call start(),
    // finishStart() or clear() and so change the queue.
    auto completion = std::move(m_startCompletions.front());
    m_startCompletions.pop_front();
    if (completion)
        completion();
    // True means that a start was waiting, even if its completion was empty and nothing ran.
    return true;
}

bool RecordingMarketingAnalytics::answerVisitorIdentifiers(const QUrl& url)
{
    if (m_urlCompletions.empty())
        return false;
    // Leaves the queue before it runs, as in finishStart(), so a completion that asks for another
    // address queues behind those already waiting.
    auto completion = std::move(m_urlCompletions.front());
    m_urlCompletions.pop_front();
    if (completion)
        completion(url);
    return true;
}

// Waiting completions are dropped without being run, so finishStart() and
// answerVisitorIdentifiers() return false until new calls come in.
void RecordingMarketingAnalytics::clear()
{
    m_calls.clear();
    m_startCompletions.clear();
    m_urlCompletions.clear();
}

void RecordingSocialNetworkAnalytics::setAppId(const QString& appId)
{
    m_calls.append({QStringLiteral("setAppId"), {appId}});
}

void RecordingSocialNetworkAnalytics::setDisplayName(const QString& name)
{
    m_calls.append({QStringLiteral("setDisplayName"), {name}});
}

void RecordingSocialNetworkAnalytics::setUrlSchemeSuffix(const QString& suffix)
{
    m_calls.append({QStringLiteral("setUrlSchemeSuffix"), {suffix}});
}

void RecordingSocialNetworkAnalytics::initialise()
{
    m_calls.append({QStringLiteral("initialise"), {}});
}

void RecordingSocialNetworkAnalytics::logAppEvent(const QString& name)
{
    m_calls.append({QStringLiteral("logAppEvent"), {name}});
}

} // namespace platform
