#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

// One place where a view reads a text or a colour by its name.
struct QmlNameRead {
    QString file; // relative to the scanned folder
    int line = 0;
    QString argument; // the name's expression as written
    // The names it can read: the literal, or each branch of a choice between literals. Empty when the
    // name is built at run time, which a scan cannot follow.
    QStringList names;
    // What a `??` or `||` right after the read gives instead, as written up to the line's end.
    QString fallback;

    QString where() const { return file + QLatin1Char(':') + QString::number(line); }
};

// The views' reads of names, found in the .qml files under a folder. Comments are skipped.
class QmlNameReads {
public:
    explicit QmlNameReads(const QString& folder);

    // Every `<function>(<name>, ...)`, e.g. "Theme.text".
    QList<QmlNameRead> calls(const QString& function) const;
    // Every `<map>.<name>` and `<map>[<name>]`, e.g. "Theme.colors".
    QList<QmlNameRead> members(const QString& map) const;

    // The names written as literals in the parts of a file that the pattern's first group takes, e.g.
    // the keys of a model written in the view.
    QStringList literalsIn(const QString& file, const QString& pattern) const;

    int fileCount() const { return int(m_files.size()); }

private:
    struct File {
        QString path;
        QString code; // comments blanked, lines kept
    };
    QList<File> m_files;
};

} // namespace testsupport
