#include "platform/settings_user_defaults.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/private_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <vector>

namespace platform {

namespace {

bool isValidUtf8(QByteArrayView bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return true;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    return !utf8.hasError();
}

// The settings object writes every control character escaped: one standing in a line came from
// elsewhere. A tab may stand in a hand-written line, a carriage return at the end of a Windows one.
bool holdsControls(QByteArrayView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if ((uchar(c) < 0x20 && c != '\t' && !(c == '\r' && i + 1 == line.size())) || c == 0x7f)
            return true;
    }
    return false;
}

// What can still be read of a settings file: its sound lines as they stand, and what was left out.
// Every line the settings object writes is a [section] or key=value ending with a line break, its
// quotes closed (the settings object reads on past a line break inside quotes, or after a backslash).
// A line that is not valid UTF-8, holds a zero byte or another control character, leaves a quote open,
// or is none of these is damaged, and so is a last line without its break (cut short while written).
// A damaged line is left out, and its setting with it; so is a setting whose line a stray line break
// cut in two, since what is left of it would read as another value. Under a damaged [section] line the
// settings of keys the app knows are kept (it writes them all in the general section); any other
// setting up to the next sound [section] is left out, since it cannot be told where it belongs.
struct Salvage {
    QByteArray kept;
    QStringList damages; // why, each once, in the order met
    QStringList lostKeys;
    int unnamedLosses = 0;   // damaged lines with a setting whose key is empty
    int unreadableLines = 0; // damaged lines that cannot be told to have held a setting or not
    int keptSettings = 0;
    bool onlyCutShort = true;

    bool damaged() const { return !damages.isEmpty(); }

    void noteDamage(const QString& why)
    {
        onlyCutShort = onlyCutShort && why == cutShort();
        if (!damages.contains(why))
            damages.append(why);
    }

    void lose(const QString& key)
    {
        if (!lostKeys.contains(key))
            lostKeys.append(key);
    }

    static QString cutShort() { return QStringLiteral("it was cut short"); }
};

// Marks the bytes of the line that are not part of a valid UTF-8 sequence, or are control characters
// other than a tab (or a carriage return ending a Windows line): the bytes damage put there.
std::vector<char> badBytes(QByteArrayView line)
{
    std::vector<char> bad(size_t(line.size()), false);
    const auto at = [&line](qsizetype i) { return i < line.size() ? uchar(line[i]) : 0; };
    for (qsizetype i = 0; i < line.size();) {
        const uchar c = uchar(line[i]);
        if (c < 0x80) {
            bad[size_t(i)] = (c < 0x20 && c != '\t' && !(c == '\r' && i + 1 == line.size())) || c == 0x7f;
            ++i;
            continue;
        }
        int length = 0;
        uchar low = 0x80;
        uchar high = 0xbf;
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            low = c == 0xe0 ? 0xa0 : 0x80;
            high = c == 0xed ? 0x9f : 0xbf;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            low = c == 0xf0 ? 0x90 : 0x80;
            high = c == 0xf4 ? 0x8f : 0xbf;
        }
        bool valid = length > 0 && at(i + 1) >= low && at(i + 1) <= high;
        for (int k = 2; valid && k < length; ++k)
            valid = at(i + k) >= 0x80 && at(i + k) <= 0xbf;
        if (!valid) {
            bad[size_t(i)] = true;
            ++i;
            continue;
        }
        i += length;
    }
    return bad;
}

bool startsWithSetting(QByteArrayView text, const QString& key)
{
    return text.size() > key.size() && text[key.size()] == '=' && text.first(key.size()) == key.toLatin1();
}

// Whether the line reads as one line to the settings object: every quote closed, and no backslash
// at its end, which carries it on to the next line.
bool closedInItself(QByteArrayView line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') {
            if (++i == line.size())
                return false;
        } else if (line[i] == '"') {
            inQuotes = !inQuotes;
        }
    }
    return !inQuotes;
}

// A section's name as the settings object writes it (other characters escaped), or as a person would.
bool isSectionName(QByteArrayView name)
{
    for (const char c : name) {
        if (!(std::isalnum(uchar(c)) || c == '_' || c == '-' || c == '.' || c == '%' || c == '\\' ||
              c == ' '))
            return false;
    }
    return true;
}

// A line of the file and what it is.
struct Line {
    enum class Kind { blank, comment, section, setting, other };

    QByteArrayView bytes;
    QByteArrayView trimmed;
    Kind kind = Kind::other;
    QString damage;          // empty: sound
    bool byteDamage = false; // a bad byte, or cut short: not only a line of the wrong form

    // The key it names (bytes before the first '=', which has no quote before it), or empty.
    QByteArrayView name() const
    {
        const qsizetype equals = trimmed.indexOf('=');
        if (equals < 0 || trimmed.first(equals).contains('"'))
            return {};
        return trimmed.first(equals).trimmed();
    }

    // A damaged line that was, or was meant to be, a [section] line.
    bool sectionLike() const
    {
        return trimmed.startsWith('[') || (trimmed.endsWith(']') && !trimmed.contains('='));
    }
};

Line classified(QByteArrayView bytes, bool whole)
{
    Line line;
    line.bytes = bytes;
    line.trimmed = bytes.trimmed();
    const QByteArrayView t = line.trimmed;
    if (t.isEmpty())
        line.kind = Line::Kind::blank;
    else if (t.startsWith(';'))
        line.kind = Line::Kind::comment;
    else if (t.startsWith('[') && t.endsWith(']') && t.size() >= 2 &&
             isSectionName(t.sliced(1, t.size() - 2)) && closedInItself(t))
        line.kind = Line::Kind::section;
    else if (!line.name().isEmpty() && closedInItself(t))
        line.kind = Line::Kind::setting;

    // A last line cut short may end inside a character; one of zero bytes was never written at all.
    if (bytes.contains('\0'))
        line.damage = QStringLiteral("it holds zero bytes");
    else if (!whole)
        line.damage = Salvage::cutShort();
    else if (!isValidUtf8(bytes))
        line.damage = QStringLiteral("it is not text");
    else if (holdsControls(bytes))
        line.damage = QStringLiteral("it holds control characters");
    line.byteDamage = !line.damage.isEmpty();
    if (line.damage.isEmpty() && line.kind == Line::Kind::other)
        line.damage = QStringLiteral("a line in it is not a setting");
    return line;
}

// The file's lines. A bad byte that took the place of a line break runs two lines into one: where a
// known key's setting starts right after a bad byte, it is read as a line of its own.
std::vector<Line> linesOf(const QByteArray& text, const QStringList& knownKeys)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = text.indexOf('\n', start);
        bool whole = end >= 0;
        QByteArrayView line = QByteArrayView(text).sliced(start, (whole ? end : text.size()) - start);
        qsizetype next = whole ? end + 1 : text.size();
        if (!knownKeys.isEmpty() && classified(line, whole).byteDamage) {
            const std::vector<char> bad = badBytes(line);
            for (qsizetype j = 1; j < line.size(); ++j) {
                if (!bad[size_t(j - 1)])
                    continue;
                const QByteArrayView rest = line.sliced(j);
                if (std::any_of(knownKeys.cbegin(), knownKeys.cend(),
                                [rest](const QString& key) { return startsWithSetting(rest, key); })) {
                    line = line.first(j);
                    whole = true;
                    next = start + j;
                    break;
                }
            }
        }
        lines.push_back(classified(line, whole));
        start = next;
    }
    return lines;
}

// The known key a damaged line was the setting of: its own, or the one it is one byte from (a byte
// changed or put in before the '='), or, for a line cut short, the only one it begins.
QString knownKeyOf(const Line& line, const QStringList& knownKeys)
{
    const QByteArrayView text = line.trimmed;
    QStringList near;
    for (const QString& key : knownKeys) {
        const QByteArray setting = key.toLatin1() + '=';
        const qsizetype n = setting.size();
        if (text.startsWith(setting))
            return key;
        bool matches = false;
        if (text.size() >= n) {
            int changed = 0;
            for (qsizetype i = 0; i < n; ++i)
                changed += text[i] != setting[i];
            matches = changed == 1;
        }
        if (!matches && text.size() > n) {
            qsizetype i = 0;
            while (i < n && text[i] == setting[i])
                ++i;
            matches = text.sliced(i + 1, n - i) == QByteArrayView(setting).sliced(i);
        }
        if (!matches && line.damage == Salvage::cutShort())
            matches = !text.isEmpty() && QByteArrayView(setting).startsWith(text);
        if (matches)
            near.append(key);
    }
    return near.size() == 1 ? near.front() : QString();
}

// The key a line names, as the file writes it under its section (damaged bytes read as replacement
// characters; the console escapes the rest); empty when the line names none.
QString keyOf(const Line& line, const QString& section)
{
    constexpr qsizetype shownLength = 100;
    const QByteArrayView name = line.name();
    // A key is never written with a zero byte: one there is a run of zero bytes, not a key.
    if (name.isEmpty() || name.contains('\0'))
        return {};
    QString key = QString::fromUtf8(name);
    if (key.size() > shownLength)
        key = key.left(shownLength) + QStringLiteral("...");
    const bool general = section.isEmpty() || section.compare(u"General", Qt::CaseInsensitive) == 0;
    return general ? key : section + QLatin1Char('/') + key;
}

Salvage salvaged(const QByteArray& text, const QStringList& knownKeys)
{
    const std::vector<Line> lines = linesOf(text, knownKeys);
    const auto isKnown = [&knownKeys](QByteArrayView name) {
        return !name.isEmpty() && knownKeys.contains(QString::fromUtf8(name));
    };
    struct Kept {
        QByteArrayView bytes;
        size_t line; // the line of the file it is, or -1 when put in
        QString key; // a setting's
    };
    std::vector<Kept> kept;
    Salvage out;
    QString section;
    QString keptSection; // the section of what is kept so far
    bool sectionDamaged = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.damage.isEmpty()) {
            switch (line.kind) {
            case Line::Kind::section:
                section = QString::fromUtf8(line.trimmed.sliced(1, line.trimmed.size() - 2)).trimmed();
                keptSection = section;
                sectionDamaged = false;
                kept.push_back({line.bytes, i, {}});
                break;
            case Line::Kind::setting:
                if (sectionDamaged) {
                    if (!isKnown(line.name())) {
                        out.lose(keyOf(line, QString()));
                        break;
                    }
                    if (!keptSection.isEmpty() && keptSection.compare(u"General", Qt::CaseInsensitive) != 0) {
                        kept.push_back({"[General]", size_t(-1), {}});
                        keptSection = QStringLiteral("General");
                    }
                }
                kept.push_back({line.bytes, i, keyOf(line, sectionDamaged ? QString() : section)});
                ++out.keptSettings;
                break;
            default:
                kept.push_back({line.bytes, i, {}});
            }
            continue;
        }

        out.noteDamage(line.damage);
        if (!line.byteDamage && i + 1 < lines.size()) {
            // A line break put in a line leaves its head here and its tail on the next line, which may
            // read as a setting of another key.
            const Line& next = lines[i + 1];
            const QByteArray joined = line.bytes.toByteArray() + next.bytes.toByteArray();
            const QByteArrayView key = classified(joined, true).name();
            if (isKnown(key) && !(next.damage.isEmpty() && isKnown(next.name()))) {
                if (!next.damage.isEmpty())
                    out.noteDamage(next.damage);
                out.lose(QString::fromUtf8(key));
                ++i;
                continue;
            }
        }
        if (!line.byteDamage && line.name().isEmpty() && !kept.empty() && kept.back().line + 1 == i &&
            !kept.back().key.isEmpty()) {
            // ... or its tail here, after a head that reads as a setting with its value cut short.
            out.lose(kept.back().key);
            kept.pop_back();
            --out.keptSettings;
        }
        if (line.sectionLike()) {
            sectionDamaged = true;
            continue;
        }
        if (const QString key = knownKeyOf(line, knownKeys); !key.isEmpty())
            out.lose(key);
        else if (const QString named = keyOf(line, sectionDamaged ? QString() : section); !named.isEmpty())
            out.lose(named);
        else if (line.name().isEmpty() && line.trimmed.contains('='))
            ++out.unnamedLosses;
        else if (line.byteDamage && line.kind != Line::Kind::blank && line.kind != Line::Kind::comment)
            ++out.unreadableLines;
    }
    out.kept.reserve(text.size());
    for (const Kept& k : kept) {
        out.kept += k.bytes;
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

// What was left out, for the console: ""A", "B", 1 setting without a key and what 2 unreadable lines
// held", or nothing.
QStringList lostItems(const Salvage& salvage)
{
    QStringList items;
    for (const QString& key : salvage.lostKeys)
        items.append(QLatin1Char('"') + Console::escaped(key) + QLatin1Char('"'));
    if (salvage.unnamedLosses == 1)
        items.append(QStringLiteral("1 setting without a key"));
    else if (salvage.unnamedLosses > 1)
        items.append(QString::number(salvage.unnamedLosses) + QStringLiteral(" settings without a key"));
    if (salvage.unreadableLines == 1)
        items.append(QStringLiteral("what 1 unreadable line held"));
    else if (salvage.unreadableLines > 1)
        items.append(QStringLiteral("what ") + QString::number(salvage.unreadableLines) +
                     QStringLiteral(" unreadable lines held"));
    return items;
}

QString joined(const QStringList& items)
{
    if (items.size() < 2)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.back();
}

// "the setting "A" is lost", "the settings "A" and "B" are lost", "what 1 unreadable line held is lost".
QString lossText(const Salvage& salvage)
{
    const QStringList items = lostItems(salvage);
    if (items.isEmpty())
        return {};
    const bool onlyNamed = qsizetype(salvage.lostKeys.size()) == items.size();
    const QString what = joined(items);
    if (!onlyNamed)
        return what + (items.size() == 1 ? QStringLiteral(" is lost") : QStringLiteral(" are lost"));
    return items.size() == 1 ? QStringLiteral("the setting ") + what + QStringLiteral(" is lost")
                             : QStringLiteral("the settings ") + what + QStringLiteral(" are lost");
}

// What the console says of a damaged file, up to where its copy is kept.
QString report(const Salvage& salvage, const QString& filePath)
{
    const QString why =
        QStringLiteral("(") + salvage.damages.join(QStringLiteral(", ")) + QStringLiteral(");");
    const QString kept = QString::number(salvage.keptSettings);
    QStringList said;
    if (salvage.onlyCutShort) {
        said << QStringLiteral("Settings:") << filePath << QStringLiteral("was cut short;");
        if (!salvage.lostKeys.isEmpty())
            said << QStringLiteral("the setting ") + joined(lostItems(salvage)) +
                        QStringLiteral(" in its last line is lost;");
        else if (salvage.unreadableLines + salvage.unnamedLosses > 0)
            said << QStringLiteral("the setting in its last line is lost;");
        else
            said << QStringLiteral("its last line held no setting;");
    } else if (salvage.keptSettings == 0) {
        said << QStringLiteral("Settings: could not read") << filePath << why
             << kLostEverything + QLatin1Char(';');
        if (const QStringList items = lostItems(salvage); !items.isEmpty())
            said << QStringLiteral("among them ") + joined(items) + QLatin1Char(';');
    } else {
        said << QStringLiteral("Settings: could not read every line of") << filePath << why;
        if (const QString lost = lossText(salvage); lost.isEmpty())
            said << QStringLiteral("no setting is lost; its ") + kept + QStringLiteral(" settings are kept;");
        else
            said << lost + QLatin1Char(';')
                 << QStringLiteral("the other ") + kept + QStringLiteral(" are kept;");
    }
    return said.join(QLatin1Char(' '));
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

SettingsUserDefaults::SettingsUserDefaults(const QString& filePath, const Clock& clock,
                                           const QStringList& knownKeys)
    : m_settings(prepared(filePath, clock, knownKeys), QSettings::IniFormat)
{
}

SettingsUserDefaults::Salvaged SettingsUserDefaults::salvage(const QByteArray& text, const QString& filePath,
                                                             const QStringList& knownKeys)
{
    const Salvage salvage = salvaged(text, knownKeys);
    if (!salvage.damaged())
        return {};
    return {true, salvage.kept, report(salvage, filePath)};
}

const QString& SettingsUserDefaults::prepared(const QString& filePath, const Clock& clock,
                                              const QStringList& knownKeys)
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

    const Salvaged salvaged = salvage(text, filePath, knownKeys);
    if (!salvaged.damaged)
        return filePath;
    // The damaged copy is kept for support; what can still be read takes its place.
    const QString aside = PrivateFiles::putAside(filePath, clock.now());
    if (!aside.isEmpty()) {
        QSaveFile file(filePath);
        const bool kept = file.open(QIODevice::WriteOnly) &&
                          file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                          file.write(salvaged.kept) >= 0 && file.commit();
        if (!kept)
            Console::print(QStringLiteral("Settings: could not save"), filePath, file.errorString());
    }
    Console::print(salvaged.said, keptAs(aside));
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
