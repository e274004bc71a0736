#pragma once

#include "fault_rule.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace sample {

class FaultInjector {
public:
    void add(const FaultRule& rule) { m_rules.append(rule); }
    void clear() { m_rules.clear(); }

    // The first rule that matches, used up once.
    std::optional<FaultRule> take(const QByteArray& method, const QString& path);

    QJsonArray toJson() const;

    // {"path", "method", "status", "delayMs", "drop", "malformed", "redirect", "times"}; nothing
    // when the object is not a usable rule, with the reason.
    static std::optional<FaultRule> fromJson(const QJsonObject& object, QString* error);
    // "PATH[:key=value,...]" as given on the command line; a bare key means true.
    static std::optional<FaultRule> fromText(const QString& text, QString* error);

    // Where a redirect rule sends a request: its origin with the request's path and query.
    static QByteArray redirectLocation(const FaultRule& rule, const QString& path, const QString& query);

private:
    QList<FaultRule> m_rules;
};

} // namespace sample
