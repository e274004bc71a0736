#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

namespace scenarios {

// What a screen reader finds of this process on the accessibility bus (AT-SPI), as Orca reads it, and
// what on the window it cannot use: a control to activate without a name, a name that is or holds an
// identifier, a text drawn on the window that nothing reads out, a node still showing under a view that
// covers it, a chip or toggle that tells not whether it is on, a wheel (spin button, slider, tumbler)
// that reads no current value, and a group without a name around controls, which a screen reader
// announces by its kind alone as it enters it. The process needs a session bus with the
// accessibility bus on it and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, on a platform with accessibility (xcb).
class ScreenReader {
public:
    struct Node {
        QString path;
        // Index of the parent in the list; -1 under the application.
        int parent = -1;
        QString role;
        QString name;
        QString description;
        QString text;
        QStringList states;
        QStringList actions;
        // Through the value interface, when it has one: the current value and its text.
        bool hasValue = false;
        double value = 0;
        QString valueText;
        // In the window's coordinates.
        QRect extents;
        // The item the node stands for, when it is one.
        QPointer<QQuickItem> item;

        bool showing() const { return states.contains(QLatin1String("showing")); }
        QString describe() const;
    };

    enum class Fault {
        Unnamed,
        Identifier,
        TextNotHeard,
        CoveredButShowing,
        NoCheckedState,
        ValuelessWheel,
        NamelessGroup
    };
    static QString faultName(Fault fault);

    struct Finding {
        Fault fault;
        QString what;
    };

    // The nodes of this process, in reading order; empty with an error when the bus gives none.
    static QList<Node> listen(const QQuickWindow& window, QString* error);
    // What a person using the screen reader cannot use on the window's screen.
    static QList<Finding> check(const QList<Node>& nodes, const QQuickWindow& window);
    // The number of findings of each fault, every fault named ("unnamed 0, identifier 2, ...").
    static QString counts(const QList<Finding>& findings);

    // Whether a name reads as an identifier rather than words: camelCase, snake_case, kebab-case,
    // fields joined by pipes, or a missing-text marker.
    static bool looksLikeIdentifier(const QString& name);
    // Whether a name holds an identifier among its words: a word that is one (fields joined by pipes,
    // snake_case, camelCase, words and numbers joined by hyphens, a long hexadecimal key), or a record's
    // number in brackets, "(518)". Numbers, times, prices and hyphenated words are words.
    static bool holdsIdentifier(const QString& name);
};

} // namespace scenarios
