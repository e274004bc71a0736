#pragma once

#include "kit/dynamic_color.h"
#include "kit/ui/engine_singleton.h"

#include <QObject>
#include <QQmlPropertyMap>
#include <QtQml/qqmlregistration.h>

namespace kit {
class KitTheme;
}

namespace shell {

// The colours of the shell's screens that the kit's theme does not name, resolved for the current
// appearance of the kit's theme: ShellTheme.colors.<name> in QML. The composition root installs it in
// its engine.
class ShellTheme : public QObject, public kit::EngineSingleton<ShellTheme> {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShellTheme)
    QML_SINGLETON
    Q_PROPERTY(QQmlPropertyMap* colors READ colors CONSTANT)

public:
    // theme must outlive it.
    explicit ShellTheme(const kit::KitTheme& theme, QObject* parent = nullptr);

    QQmlPropertyMap* colors() const { return m_colors; }

    // The platform's fifth grey, behind the sign-in text fields.
    static kit::DynamicColor systemGray5();
    // The platform's primary label colour.
    static kit::DynamicColor label();

    // Resolves every colour again (after the edition or the colour catalogue changed).
    void refresh();

private:
    const kit::KitTheme& m_theme;
    QQmlPropertyMap* m_colors;
};

} // namespace shell
