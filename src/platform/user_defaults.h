#pragma once

#include "platform/notification_center.h"
#include "rx/cancellable.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace platform {

// Key-value user defaults with change observation. Reads are typed: a missing key reads false, 0,
// 0.0, an empty text, an empty list or empty data, and a value of another kind is converted the way
// the platform's defaults convert it (a boolean reads as 1 or 0 through integer(), a number as true
// when not 0 through boolean()). Observers of a key get its current value when they subscribe and the
// new value after every write or removal of that key, equal values included.
class UserDefaults {
public:
    using Observer = std::function<void(const QVariant& value)>;

    virtual ~UserDefaults();

    bool boolean(const QString& key) const { return toBool(value(key)); }
    qint64 integer(const QString& key) const { return toInteger(value(key)); }
    double number(const QString& key) const { return toDouble(value(key)); }
    QString string(const QString& key) const { return toString(value(key)); }
    // Arrays of records: a list of maps from text to plain values.
    QVariantList records(const QString& key) const { return toRecords(value(key)); }
    QByteArray data(const QString& key) const { return toData(value(key)); }
    // The stored value as it is; invalid when the key is missing.
    QVariant value(const QString& key) const { return read(key); }
    bool contains(const QString& key) const { return read(key).isValid(); }

    void setBoolean(const QString& key, bool v) { setValue(key, QVariant(v)); }
    void setInteger(const QString& key, qint64 v) { setValue(key, QVariant(v)); }
    void setNumber(const QString& key, double v) { setValue(key, QVariant(v)); }
    void setString(const QString& key, const QString& v) { setValue(key, QVariant(v)); }
    void setRecords(const QString& key, const QVariantList& v) { setValue(key, QVariant(v)); }
    void setData(const QString& key, const QByteArray& v) { setValue(key, QVariant(v)); }
    // Writing an invalid value removes the key.
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    // Puts the changes made so far into lasting storage now, so that a process killed right after
    // still has them; nothing to do where values do not outlive the object.
    virtual void synchronize() {}

    [[nodiscard]] rx::Cancellable observe(const QString& key, Observer observer);
    [[nodiscard]] rx::Cancellable observeBoolean(const QString& key, std::function<void(bool)> observer);
    [[nodiscard]] rx::Cancellable observeInteger(const QString& key, std::function<void(qint64)> observer);

    static bool toBool(const QVariant& v);
    static qint64 toInteger(const QVariant& v);
    static double toDouble(const QVariant& v);
    static QString toString(const QVariant& v);
    static QVariantList toRecords(const QVariant& v);
    static QByteArray toData(const QVariant& v);

protected:
    UserDefaults() = default;
    virtual QVariant read(const QString& key) const = 0;
    virtual void write(const QString& key, const QVariant& value) = 0;
    virtual void erase(const QString& key) = 0;

private:
    NotificationCenter m_observers;
};

} // namespace platform
