#pragma once

#include "platform/user_defaults.h"

#include <QSettings>

namespace platform {

// User defaults kept in an INI settings file; they persist across launches.
class SettingsUserDefaults final : public UserDefaults {
public:
    explicit SettingsUserDefaults(const QString& filePath);

    // Otherwise pending changes reach the file on a later turn of the loop, or on destruction.
    void synchronize() override { m_settings.sync(); }

protected:
    QVariant read(const QString& key) const override;
    void write(const QString& key, const QVariant& value) override;
    void erase(const QString& key) override;

private:
    QSettings m_settings;
};

} // namespace platform
