/*
 * Turns recorded calls into text for reading. describe() passes each argument to describeValue(),
 * which picks a form by the stored type and calls itself for the items of lists and maps, so
 * nested values follow the same rules at every depth.
 */
#include "platform/recorded_call.h"

#include "platform/console.h"

#include <QColor>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace platform {

QString RecordedCall::describeValue(const QVariant& value)
{
    // Tested before the switch, so an absent optional, recorded as an invalid value, reads as
    // none, while the text none reads as "none" in quotes.
    if (!value.isValid())
        return QStringLiteral("none");
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return QLatin1Char('"') + Console::escaped(value.toString()) + QLatin1Char('"');
    case QMetaType::Bool:
        return Console::text(value.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
        return Console::text(value.toDouble());
    case QMetaType::QUrl:
        return Console::escaped(value.toUrl().toString());
    case QMetaType::QColor:
        return value.value<QColor>().name(QColor::HexArgb);
    // toList() also converts a QStringList, so both kinds share one form: the texts a and b give
    // ["a", "b"].
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant& item : value.toList())
            parts.append(describeValue(item));
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case QMetaType::QVariantMap: {
        QStringList parts;
        // QVariantMap iterates in key order, so equal maps give equal text however they were
        // filled.
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts.append(Console::escaped(it.key()) + QStringLiteral(": ") + describeValue(it.value()));
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    default:
        // Integers, for one, come through here: 3 gives 3. A type without a string conversion
        // shows only its type name, so two different values of it read alike.
        if (value.canConvert<QString>())
            return Console::escaped(value.toString());
        return QString::fromLatin1(value.typeName());
    }
}

QString RecordedCall::describe() const
{
    QStringList parts;
    for (const QVariant& argument : arguments)
        parts.append(describeValue(argument));
    return operation + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QStringList operationsOf(const RecordedCalls& calls)
{
    QStringList names;
    for (const RecordedCall& call : calls)
        names.append(call.operation);
    return names;
}

} // namespace platform
