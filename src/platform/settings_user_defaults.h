#pragma once

#include "platform/user_defaults.h"

#include <QSettings>

namespace platform {

class Clock;

// User defaults kept in an INI settings file; they persist across launches. The file holds the
// session's contact details and trips' positions, so it is made readable only by the user (0600, in a
// folder made 0700), and a wider one is narrowed on opening. A damaged file is moved aside for support
// and every line of it that can still be read is kept: a stray line, a bad byte or a zero byte loses
// only the setting on that line, and the console names the settings lost.
class SettingsUserDefaults final : public UserDefaults {
public:
    // `clock` dates the copy of a damaged file kept aside.
    SettingsUserDefaults(const QString& filePath, const Clock& clock);

    // Otherwise pending changes reach the file on a later turn of the loop, or on destruction.
    void synchronize() override { m_settings.sync(); }

protected:
    QVariant read(const QString& key) const override;
    void write(const QString& key, const QVariant& value) override;
    void erase(const QString& key) override;

private:
    // Readies the file for the settings object: private, and whole or aside.
    static const QString& prepared(const QString& filePath, const Clock& clock);

    QSettings m_settings;
};

} // namespace platform
