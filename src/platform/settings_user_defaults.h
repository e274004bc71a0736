#pragma once

#include "platform/user_defaults.h"

#include <QSettings>

namespace platform {

// User defaults kept in an INI settings file; they persist across launches.
class SettingsUserDefaults final : public UserDefaults {
public:
    explicit SettingsUserDefaults(const QString& filePath);

    // Writes pending changes to the file now (they are also written on destruction).
    void sync() { m_settings.sync(); }

protected:
    QVariant read(const QString& key) const override;
    void write(const QString& key, const QVariant& value) override;
    void erase(const QString& key) override;

private:
    QSettings m_settings;
};

} // namespace platform
