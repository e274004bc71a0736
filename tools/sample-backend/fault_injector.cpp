/*
 * Keeps an ordered list of fault rules, hands the first fitting one to a request, and reads and
 * writes rules as JSON. A rule given as text is first rewritten as a JSON object and then goes
 * through fromJson, so both forms pass the same checks. Parsing only returns a rule; it starts to
 * match once add has put it in the list. Taking a rule counts it down in that list, so toJson
 * shows the uses left, not the number first given.
 */
#include "fault_injector.h"

#include <QUrl>

namespace sample {

// The path test is a plain prefix and list order decides: with "/a" added before "/a/b", a request
// for "/a/b" gets the "/a" rule, and so does one for "/abc".
std::optional<FaultRule> FaultInjector::take(const QByteArray& method, const QString& path)
{
    for (int i = 0; i < m_rules.size(); ++i) {
        FaultRule& rule = m_rules[i];
        if (!path.startsWith(rule.path))
            continue;
        if (!rule.method.isEmpty() && rule.method.compare(method, Qt::CaseInsensitive) != 0)
            continue;
        // The copy must come first, because rule refers into m_rules and dangles after removeAt.
        // It holds the count from before this use.
        const FaultRule taken = rule;
        // With times 2 the first use leaves 1 and the second reaches 0 and removes the rule; -1
        // fails the first test and is never counted.
        if (rule.times > 0 && --rule.times == 0)
            m_rules.removeAt(i);
        return taken;
    }
    return std::nullopt;
}

QJsonArray FaultInjector::toJson() const
{
    QJsonArray rules;
    for (const FaultRule& rule : m_rules) {
        QJsonObject object{{QStringLiteral("path"), rule.path},
                           {QStringLiteral("delayMs"), rule.delayMs},
                           {QStringLiteral("drop"), rule.drop},
                           {QStringLiteral("malformed"), rule.malformed},
                           {QStringLiteral("times"), rule.times}};
        // Unset settings are left out, as fromJson would refuse a null status or an empty
        // redirect.
        if (!rule.method.isEmpty())
            object.insert(QStringLiteral("method"), QString::fromLatin1(rule.method));
        if (rule.status)
            object.insert(QStringLiteral("status"), *rule.status);
        if (!rule.redirect.isEmpty())
            object.insert(QStringLiteral("redirect"), rule.redirect);
        rules.append(object);
    }
    return rules;
}

std::optional<FaultRule> FaultInjector::fromJson(const QJsonObject& object, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    FaultRule rule;
    if (!object.value(u"path").isString() || !object.value(u"path").toString().startsWith(u'/'))
        return fail(QStringLiteral("\"path\" must be a text starting with /"));
    rule.path = object.value(u"path").toString();
    if (object.contains(u"method")) {
        if (!object.value(u"method").isString())
            return fail(QStringLiteral("\"method\" must be a text"));
        rule.method = object.value(u"method").toString().toUpper().toLatin1();
    }
    // toInt gives 0 for a number that is not whole or does not fit an int, so 302.5 is compared
    // with 0 and refused, while 302.0 passes.
    const auto integer = [&object](const char* key, int low, int high) -> std::optional<int> {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isDouble() || value.toDouble() != double(value.toInt()) || value.toInt() < low ||
            value.toInt() > high)
            return std::nullopt;
        return value.toInt();
    };
    if (object.contains(u"status")) {
        rule.status = integer("status", 100, 599);
        if (!rule.status)
            return fail(QStringLiteral("\"status\" must be a whole number from 100 to 599"));
    }
    if (object.contains(u"delayMs")) {
        const auto delay = integer("delayMs", 0, 600000);
        if (!delay)
            return fail(QStringLiteral("\"delayMs\" must be a whole number from 0 to 600000"));
        rule.delayMs = *delay;
    }
    if (object.contains(u"times")) {
        const auto times = integer("times", -1, 1000000);
        // Zero lies inside the range and needs its own test: take counts down only values above 0,
        // so such a rule would never be used up.
        if (!times || *times == 0)
            return fail(QStringLiteral("\"times\" must be a positive whole number, or -1"));
        rule.times = *times;
    }
    for (const auto& [key, field] :
         {std::pair{"drop", &rule.drop}, std::pair{"malformed", &rule.malformed}}) {
        if (!object.contains(QLatin1String(key)))
            continue;
        if (!object.value(QLatin1String(key)).isBool())
            return fail(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
        *field = object.value(QLatin1String(key)).toBool();
    }
    if (object.contains(u"redirect")) {
        const QUrl target(object.value(u"redirect").toString(), QUrl::StrictMode);
        if (!object.value(u"redirect").isString() || !target.isValid() || target.host().isEmpty() ||
            (target.scheme() != u"http" && target.scheme() != u"https") ||
            (target.path() != u"" && target.path() != u"/") || target.hasQuery() || target.hasFragment())
            return fail(QStringLiteral("\"redirect\" must be an origin such as http://127.0.0.2:9000"));
        rule.redirect = target.toString(QUrl::StripTrailingSlash);
        // The default is set before the list check, so a redirect without a status passes as 302,
        // while a given 200 is refused here although it lies within 100 to 599.
        if (!rule.status)
            rule.status = 302;
        if (!QList<int>{301, 302, 303, 307, 308}.contains(*rule.status))
            return fail(QStringLiteral("a redirect's \"status\" must be 301, 302, 303, 307 or 308"));
        if (rule.drop || rule.malformed)
            return fail(QStringLiteral("a redirect is neither dropped nor malformed"));
    }
    // A redirect always has a status by now, so it needs no test of its own. A path with only
    // "times" or "method" would change nothing and is refused.
    if (!rule.status && !rule.drop && !rule.malformed && rule.delayMs == 0)
        return fail(QStringLiteral("a fault needs a status, a delay, drop, malformed or a redirect"));
    return rule;
}

std::optional<FaultRule> FaultInjector::fromText(const QString& text, QString* error)
{
    // Only the first colon splits, so a redirect value may hold colons but a path may not.
    // "/a:status=503,times=2" gives path "/a", status 503 and times 2.
    const qsizetype colon = text.indexOf(u':');
    QJsonObject object{{QStringLiteral("path"), colon < 0 ? text : text.left(colon)}};
    if (colon >= 0) {
        for (const QString& pair : text.mid(colon + 1).split(u',', Qt::SkipEmptyParts)) {
            const qsizetype equals = pair.indexOf(u'=');
            const QString key = equals < 0 ? pair : pair.left(equals);
            const QString value = equals < 0 ? QStringLiteral("true") : pair.mid(equals + 1);
            static const QStringList known = {QStringLiteral("status"),  QStringLiteral("delayMs"),
                                              QStringLiteral("drop"),    QStringLiteral("malformed"),
                                              QStringLiteral("times"),   QStringLiteral("method"),
                                              QStringLiteral("redirect")};
            // fromJson passes over keys it does not know, so a misspelt one has to be caught here.
            // "path" is not in the list, so a setting cannot replace the path before the colon.
            if (!known.contains(key)) {
                if (error)
                    *error = QStringLiteral("unknown fault setting \"%1\"").arg(key);
                return std::nullopt;
            }
            if (key == u"drop" || key == u"malformed") {
                object.insert(key, value == u"true" || value == u"1");
            } else if (key == u"method" || key == u"redirect") {
                object.insert(key, value);
            } else {
                // A bare "status" has become "true" by now and fails here. Ranges are left to
                // fromJson.
                bool ok = false;
                const int number = value.toInt(&ok);
                if (!ok) {
                    if (error)
                        *error = QStringLiteral("\"%1\" needs a whole number").arg(key);
                    return std::nullopt;
                }
                object.insert(key, number);
            }
        }
    }
    return fromJson(object, error);
}

QByteArray FaultInjector::redirectLocation(const FaultRule& rule, const QString& path, const QString& query)
{
    QUrl location(rule.redirect);
    location.setPath(path);
    // A null text removes the query altogether; an empty one that is not null would leave a "?" at
    // the end.
    location.setQuery(query.isEmpty() ? QString() : query, QUrl::StrictMode);
    return location.toEncoded();
}

} // namespace sample
