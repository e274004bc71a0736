#pragma once

#include "platform/user_defaults.h"

#include <QSettings>
#include <QStringList>

namespace platform {

class Clock;

// User defaults kept in an INI settings file; they persist across launches. The file holds the
// session's contact details and trips' positions, so it is made readable only by the user (0600, in a
// folder made 0700), and a wider one is narrowed on opening. A damaged file is moved aside for support
// and every line of it that can still be read is kept: a bad byte, a zero byte or a stray line break
// loses at most the setting on that line, and the console names the settings lost.
class SettingsUserDefaults final : public UserDefaults {
public:
    // `clock` dates the copy of a damaged file kept aside. `knownKeys` are the keys the app writes: in a
    // damaged file they are kept under a damaged section line, and named when their own line is lost.
    SettingsUserDefaults(const QString& filePath, const Clock& clock, const QStringList& knownKeys = {});

    // What can still be read of a settings file's text, as opening it keeps it.
    struct Salvaged {
        bool damaged = false;
        QByteArray kept; // the sound lines, when damaged
        QString said;    // the console's line of what was lost, up to where the damaged copy is kept
    };
    static Salvaged salvage(const QByteArray& text, const QString& filePath, const QStringList& knownKeys);

    // Otherwise pending changes reach the file on a later turn of the loop, or on destruction.
    void synchronize() override { m_settings.sync(); }

protected:
    QVariant read(const QString& key) const override;
    void write(const QString& key, const QVariant& value) override;
    void erase(const QString& key) override;

private:
    // Readies the file for the settings object: private, and whole or aside.
    static const QString& prepared(const QString& filePath, const Clock& clock, const QStringList& knownKeys);

    QSettings m_settings;
};

} // namespace platform
