#pragma once

#include "kit/dynamic_color.h"

#include <QObject>
#include <QQmlPropertyMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace shell {

// The colours of the shell's screens that the kit's theme does not name, resolved for the current
// appearance: ShellTheme.colors.<name> in QML.
class ShellTheme : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShellTheme)
    QML_SINGLETON
    Q_PROPERTY(QQmlPropertyMap* colors READ colors CONSTANT)

public:
    explicit ShellTheme(QObject* parent);

    static ShellTheme& sharedInstance();
    static ShellTheme* create(QQmlEngine*, QJSEngine*);

    QQmlPropertyMap* colors() const { return m_colors; }

    // The platform's fifth grey, behind the sign-in text fields.
    static kit::DynamicColor systemGray5();
    // The platform's primary label colour.
    static kit::DynamicColor label();

    // Resolves every colour again (after the edition or the colour catalogue changed).
    void refresh();

private:
    QQmlPropertyMap* m_colors;
};

} // namespace shell
