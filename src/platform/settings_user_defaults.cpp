#include "platform/settings_user_defaults.h"

namespace platform {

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
    m_settings.setValue(key, value);
}

void SettingsUserDefaults::erase(const QString& key)
{
    m_settings.remove(key);
}

} // namespace platform
