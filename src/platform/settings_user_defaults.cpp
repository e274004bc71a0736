#include "platform/settings_user_defaults.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/private_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace platform {

namespace {

// What can still be read of a settings file: its sound lines as they stand, and what was left out.
// Every line the settings object writes is blank, a comment, a [section] or key=value, and ends with a
// line break; a line that is not valid UTF-8, holds a zero byte or another control character, or is none
// of these is damaged, and so is a last line without its break (cut short while written). A damaged line is
// left out, and its setting with it; under a damaged [section] line every setting up to the next sound one is
// left out, since it cannot be told where it belongs.
struct Salvage {
    QByteArray kept;
    QStringList damages; // why, each once, in the order met
    QStringList lostKeys;
    int unnamedLosses = 0; // damaged lines with a setting whose key is empty
    int keptSettings = 0;
    bool onlyCutShort = true;

    bool damaged() const { return !damages.isEmpty(); }

    void noteDamage(const QString& why)
    {
        if (!damages.contains(why))
            damages.append(why);
    }
};

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    return !utf8.hasError();
}

// The settings object writes every control character escaped: one standing in a line came from
// elsewhere. A tab may stand in a hand-written line, a carriage return at the end of a Windows one.
bool holdsControls(QByteArrayView line)
{
    for (const char c : line) {
        if ((uchar(c) < 0x20 && c != '\t' && c != '\r') || c == 0x7f)
            return true;
    }
    return false;
}

// The key a line names, as the file writes it under its section (damaged bytes read as replacement
// characters; the console escapes the rest); empty when the line names none.
QString keyOf(QByteArrayView line, const QString& section)
{
    constexpr qsizetype shownLength = 100;
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return {};
    const QByteArrayView name = line.first(equals).trimmed();
    if (name.isEmpty())
        return {};
    QString key = QString::fromUtf8(name);
    if (key.size() > shownLength)
        key = key.left(shownLength) + QStringLiteral("...");
    const bool general = section.isEmpty() || section.compare(u"General", Qt::CaseInsensitive) == 0;
    return general ? key : section + QLatin1Char('/') + key;
}

Salvage salvaged(const QByteArray& text)
{
    Salvage out;
    out.kept.reserve(text.size());
    QString section;
    bool sectionDamaged = false;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = text.indexOf('\n', start);
        const bool whole = end >= 0;
        const QByteArrayView line = QByteArrayView(text).sliced(start, (whole ? end : text.size()) - start);
        start = whole ? end + 1 : text.size();

        // A last line cut short may end inside a character; one of zero bytes was never written at all.
        QString damage;
        if (line.contains('\0'))
            damage = QStringLiteral("it holds zero bytes");
        else if (!whole)
            damage = QStringLiteral("it was cut short");
        else if (!isValidUtf8(line))
            damage = QStringLiteral("it is not text");
        else if (holdsControls(line))
            damage = QStringLiteral("it holds control characters");
        const QByteArrayView trimmed = line.trimmed();
        const bool isSection = trimmed.startsWith('[');
        if (damage.isEmpty() &&
            !(trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#') ||
              (isSection && trimmed.endsWith(']')) || (!isSection && trimmed.contains('='))))
            damage = QStringLiteral("a line in it is not a setting");

        if (!damage.isEmpty()) {
            out.noteDamage(damage);
            out.onlyCutShort = out.onlyCutShort && damage == QLatin1String("it was cut short");
            if (isSection) {
                sectionDamaged = true;
                continue;
            }
            if (const QString key = keyOf(line, section); !key.isEmpty())
                out.lostKeys.append(key);
            else if (trimmed.contains('='))
                ++out.unnamedLosses;
            continue;
        }
        if (isSection) {
            section = QString::fromUtf8(trimmed.sliced(1, trimmed.size() - 2)).trimmed();
            sectionDamaged = false;
        } else if (trimmed.contains('=') && !trimmed.startsWith(';') && !trimmed.startsWith('#')) {
            if (sectionDamaged) {
                if (const QString key = keyOf(line, QString()); !key.isEmpty())
                    out.lostKeys.append(key);
                continue;
            }
            ++out.keptSettings;
        }
        out.kept += line;
        out.kept += '\n';
    }
    return out;
}

const QString kLostEverything = QStringLiteral(
    "every setting in it is lost (a signed-in user is signed out, trips' positions waiting to be sent are "
    "dropped)");

QString keptAs(const QString& aside)
{
    return aside.isEmpty() ? QStringLiteral("it could not be moved aside")
                           : QStringLiteral("kept as ") + aside;
}

// The settings left out, for the console: ""A", "B" and 1 without a key", or nothing.
QString lostText(const Salvage& salvage)
{
    QStringList named;
    for (const QString& key : salvage.lostKeys)
        named.append(QLatin1Char('"') + Console::escaped(key) + QLatin1Char('"'));
    if (salvage.unnamedLosses > 0)
        named.append(QString::number(salvage.unnamedLosses) + QStringLiteral(" without a key"));
    if (named.size() < 2)
        return named.value(0);
    return named.mid(0, named.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + named.back();
}

qsizetype lostCount(const Salvage& salvage)
{
    return salvage.lostKeys.size() + salvage.unnamedLosses;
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

SettingsUserDefaults::SettingsUserDefaults(const QString& filePath, const Clock& clock)
    : m_settings(prepared(filePath, clock), QSettings::IniFormat)
{
}

const QString& SettingsUserDefaults::prepared(const QString& filePath, const Clock& clock)
{
    PrivateFiles::makeFolder(QFileInfo(filePath).absolutePath());
    const QFileInfo info(filePath);
    if (!info.exists() && !info.isSymLink()) {
        // Made private before the settings object writes a byte to it; its later saves keep the mode.
        PrivateFiles::create(filePath);
        return filePath;
    }
    QByteArray text;
    QString unreadable;
    if (!info.isFile()) {
        unreadable = QStringLiteral("it is not a file");
    } else {
        PrivateFiles::narrow(filePath);
        QFile file(filePath);
        if (file.open(QIODevice::ReadOnly))
            text = file.readAll();
        else
            unreadable = file.errorString();
    }
    if (!unreadable.isEmpty()) {
        const QString aside = PrivateFiles::putAside(filePath, clock.now());
        Console::print(QStringLiteral("Settings: could not read"), filePath,
                       QStringLiteral("(") + unreadable + QStringLiteral(");"),
                       kLostEverything + QLatin1Char(';'), keptAs(aside));
        if (!aside.isEmpty())
            PrivateFiles::create(filePath);
        return filePath;
    }

    const Salvage salvage = salvaged(text);
    if (!salvage.damaged())
        return filePath;
    // The damaged copy is kept for support; what can still be read takes its place.
    const QString aside = PrivateFiles::putAside(filePath, clock.now());
    if (!aside.isEmpty()) {
        QSaveFile file(filePath);
        const bool kept = file.open(QIODevice::WriteOnly) &&
                          file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                          file.write(salvage.kept) >= 0 && file.commit();
        if (!kept)
            Console::print(QStringLiteral("Settings: could not save"), filePath, file.errorString());
    }
    const QString why =
        QStringLiteral("(") + salvage.damages.join(QStringLiteral(", ")) + QStringLiteral(");");
    const QString lost = lostText(salvage);
    const QString kept = QString::number(salvage.keptSettings);
    QStringList said;
    if (salvage.onlyCutShort) {
        said << QStringLiteral("Settings:") << filePath << QStringLiteral("was cut short;")
             << (lost.isEmpty()
                     ? QStringLiteral("its last line held no setting;")
                     : QStringLiteral("the setting ") + lost + QStringLiteral(" in its last line is lost;"));
    } else if (salvage.keptSettings == 0) {
        said << QStringLiteral("Settings: could not read") << filePath << why
             << kLostEverything + QLatin1Char(';');
        if (!lost.isEmpty())
            said << QStringLiteral("among them ") + lost + QLatin1Char(';');
    } else {
        said << QStringLiteral("Settings: could not read every line of") << filePath << why;
        if (lost.isEmpty())
            said << QStringLiteral("no setting is lost; its ") + kept + QStringLiteral(" settings are kept;");
        else
            said << (lostCount(salvage) == 1
                         ? QStringLiteral("the setting ") + lost + QStringLiteral(" is lost;")
                         : QStringLiteral("the settings ") + lost + QStringLiteral(" are lost;"))
                 << QStringLiteral("the other ") + kept + QStringLiteral(" are kept;");
    }
    said << keptAs(aside);
    Console::print(said.join(QLatin1Char(' ')));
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
