#include "platform/settings_user_defaults.h"

namespace platform {

namespace {

// The types an INI file keeps as their plain text, which it gives back as text when read; not a
// missing value.
bool keptAsText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
        return true;
    default:
        return false;
    }
}

} // namespace

SettingsUserDefaults::SettingsUserDefaults(const QString& filePath)
    : m_settings(filePath, QSettings::IniFormat)
{
}

QVariant SettingsUserDefaults::read(const QString& key) const
{
    return m_settings.value(key);
}

void SettingsUserDefaults::write(const QString& key, const QVariant& value)
{
    // Setting a value rewrites and syncs the whole file on the next turn, even when it holds that value
    // already, as several do at every launch.
    const QVariant stored = m_settings.value(key);
    if (keptAsText(stored) && keptAsText(value) && stored.toString() == value.toString())
        return;
    m_settings.setValue(key, value);
}

void SettingsUserDefaults::erase(const QString& key)
{
    m_settings.remove(key);
}

} // namespace platform
