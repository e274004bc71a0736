#include "platform/settings_user_defaults.h"

#include "platform/console.h"
#include "platform/private_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace platform {

namespace {

// Every line the settings object writes is blank, a [section] or key=value, and ends with a line
// break. Why the text is not such a file, or empty when it is.
QString damageOf(const QByteArray& text)
{
    if (text.contains('\0'))
        return QStringLiteral("it holds zero bytes");
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(text);
    if (utf8.hasError())
        return QStringLiteral("it is not text");
    for (const QStringView line : QStringView(decoded).split(QLatin1Char('\n'))) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#') ||
            trimmed.contains(u'=') || (trimmed.startsWith(u'[') && trimmed.endsWith(u']')))
            continue;
        return QStringLiteral("it is not a settings file");
    }
    return {};
}

const QString kLostEverything = QStringLiteral(
    "every setting in it is lost (a signed-in user is signed out, trips' positions waiting to be sent are "
    "dropped)");

QString keptAs(const QString& aside)
{
    return aside.isEmpty() ? QStringLiteral("it could not be moved aside")
                           : QStringLiteral("kept as ") + aside;
}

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
    : m_settings(prepared(filePath), QSettings::IniFormat)
{
}

const QString& SettingsUserDefaults::prepared(const QString& filePath)
{
    PrivateFiles::makeFolder(QFileInfo(filePath).absolutePath());
    const QFileInfo info(filePath);
    if (!info.exists() && !info.isSymLink()) {
        // Made private before the settings object writes a byte to it; its later saves keep the mode.
        PrivateFiles::create(filePath);
        return filePath;
    }
    QByteArray text;
    QString damage;
    if (!info.isFile()) {
        damage = QStringLiteral("it is not a file");
    } else {
        PrivateFiles::narrow(filePath);
        QFile file(filePath);
        if (file.open(QIODevice::ReadOnly))
            text = file.readAll();
        else
            damage = file.errorString();
    }
    if (damage.isEmpty())
        damage = damageOf(text);
    if (damage.isEmpty() && !text.isEmpty() && !text.endsWith('\n')) {
        // Cut short while it was written: its whole lines are kept, the last one is lost.
        const qsizetype whole = text.lastIndexOf('\n') + 1;
        const QByteArray cut = text.mid(whole);
        const QString aside = PrivateFiles::putAside(filePath);
        if (!aside.isEmpty()) {
            QSaveFile file(filePath);
            const bool kept = file.open(QIODevice::WriteOnly) &&
                              file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                              file.write(text.left(whole)) >= 0 && file.commit();
            if (!kept)
                Console::print(QStringLiteral("Settings: could not save"), filePath, file.errorString());
        }
        const QString key = QString::fromUtf8(cut.left(cut.indexOf('='))).trimmed();
        Console::print(QStringLiteral("Settings:"), filePath, QStringLiteral("was cut short; the setting"),
                       QStringLiteral("\"") + key + QStringLiteral("\""),
                       QStringLiteral("in its last line is lost;"), keptAs(aside));
        return filePath;
    }
    if (damage.isEmpty())
        return filePath;
    const QString aside = PrivateFiles::putAside(filePath);
    Console::print(QStringLiteral("Settings: could not read"), filePath,
                   QStringLiteral("(") + damage + QStringLiteral(");"), kLostEverything + QLatin1Char(';'),
                   keptAs(aside));
    if (!aside.isEmpty())
        PrivateFiles::create(filePath);
    return filePath;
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
