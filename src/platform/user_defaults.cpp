/*
 * Puts typed access and change notices on top of the read, write and erase calls that a subclass
 * supplies. The typed setters go through setValue, which changes the storage first and then posts
 * to the key's observers. Typed getters and typed observers share the same static converters, so
 * both see a stored value alike.
 */
#include "platform/user_defaults.h"

#include <cmath>

namespace platform {

UserDefaults::~UserDefaults() = default;

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        remove(key);
        return;
    }
    write(key, value);
    // Posts what the storage gives back and not the argument, so observers get the same form that
    // a later getter would read.
    m_observers.post(key, read(key));
}

void UserDefaults::remove(const QString& key)
{
    erase(key);
    m_observers.post(key, QVariant());
}

rx::Cancellable UserDefaults::observe(const QString& key, Observer observer)
{
    // Runs before the observer is registered and before it is moved away, so a write to this key
    // from inside this first call is not reported back to it.
    observer(read(key));
    return m_observers.observe(key, std::move(observer));
}

rx::Cancellable UserDefaults::observeBoolean(const QString& key, std::function<void(bool)> observer)
{
    return observe(key, [observer = std::move(observer)](const QVariant& v) { observer(toBool(v)); });
}

rx::Cancellable UserDefaults::observeInteger(const QString& key, std::function<void(qint64)> observer)
{
    return observe(key, [observer = std::move(observer)](const QVariant& v) { observer(toInteger(v)); });
}

// A settings file gives back text for every plain value, so text is read the way the value was
// written: "true"/"false" for booleans, decimal digits for numbers.
bool UserDefaults::toBool(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return false;
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            return true;
        // Other text counts as a number: "1" and "0.5" are true, while "0", "no" and empty text
        // are false.
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok && d != 0;
    }
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok && d != 0;
    }
    }
}

qint64 UserDefaults::toInteger(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        bool ok = false;
        // Whole numbers are tried first because a double cannot hold every 64-bit value:
        // "9007199254740993" would come back ending in 992.
        if (const qint64 n = s.toLongLong(&ok); ok)
            return n;
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return 1;
        // Decimal text is cut towards zero, so "3.7" gives 3 and "-3.7" gives -3; text that is no
        // number, or is infinite, gives 0.
        const double d = s.toDouble(&ok);
        return ok && std::isfinite(d) ? qint64(d) : 0;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        return std::isfinite(d) ? qint64(d) : 0;
    }
    default: {
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        return ok ? n : 0;
    }
    }
}

double UserDefaults::toDouble(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    bool ok = false;
    const double d =
        v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    return ok ? d : 0.0;
}

QString UserDefaults::toString(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
        // QVariant would convert bytes to text by itself; stopping it here keeps stored data from
        // reading as a string.
        return QString();
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return v.toString();
    default:
        return QString();
    }
}

QVariantList UserDefaults::toRecords(const QVariant& v)
{
    if (v.typeId() == QMetaType::QVariantList)
        return v.toList();
    if (v.typeId() == QMetaType::QStringList) {
        // A settings file may hand back a list of records as a list of encoded entries.
        QVariantList out;
        // Each entry becomes a text element and is not decoded here, so callers must expect text
        // as well as maps in the list.
        for (const auto& s : v.toStringList())
            out.append(s);
        return out;
    }
    return {};
}

QByteArray UserDefaults::toData(const QVariant& v)
{
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

} // namespace platform
