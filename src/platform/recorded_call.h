#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace platform {

// One call made on a recording test double: the operation's name and its arguments in order.
struct RecordedCall {
    QString operation;
    QVariantList arguments;

    // "operation(argument, ...)", with texts quoted and maps as {key: value}, texts escaped as on the
    // console; for failure messages and console lines.
    QString describe() const;
    // A value as describe() writes it.
    static QString describeValue(const QVariant& value);

    friend bool operator==(const RecordedCall&, const RecordedCall&) = default;
};

using RecordedCalls = QList<RecordedCall>;

// The operation names of a list of calls, in order.
QStringList operationsOf(const RecordedCalls& calls);

} // namespace platform
