#pragma once

#include "kit/dynamic_color.h"
#include "kit/ui/engine_singleton.h"
#include "rx/store_property.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QQmlPropertyMap>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace kit {

// What the views read of the kit: the appearance, the named colours resolved for it, texts, images
// and fonts. QML reaches it as the singleton Theme; bindings on Theme.colors.<name> or Theme.isDark
// redraw when the appearance is switched. The composition root installs it in its engine.
class KitTheme : public QObject, public rx::ObservableObject, public EngineSingleton<KitTheme> {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    RX_PROPERTY(bool, isDark, setIsDark, false)
    Q_PROPERTY(QQmlPropertyMap* colors READ colors CONSTANT)

public:
    // No default constructor: Qt 6.4 would make its own singleton instead of calling create().
    explicit KitTheme(QObject* parent);

    Appearance appearance() const { return isDark() ? Appearance::dark : Appearance::light; }
    void setAppearance(Appearance appearance) { setIsDark(appearance == Appearance::dark); }
    QColor resolve(const DynamicColor& color) const { return color.resolved(appearance()); }

    // Every colour set of the catalogue by its name, and the app's named colours by member name.
    QQmlPropertyMap* colors() const { return m_colors; }

    Q_INVOKABLE QString text(const QString& key) const;
    Q_INVOKABLE QString capitalized(const QString& text) const;
    // A shown text's durations in words, for its accessible name ("11mins" reads "11 minutes").
    Q_INVOKABLE QString spokenDuration(const QString& shown) const;
    Q_INVOKABLE QUrl image(const QString& name) const;
    Q_INVOKABLE QUrl symbol(const QString& name) const;
    // weight: "ultraLight", "thin", "light", "regular", "medium", "semibold", "bold", "heavy", "black".
    Q_INVOKABLE QFont font(double size, const QString& weight = QStringLiteral("regular")) const;

private:
    void refreshColors();

    QQmlPropertyMap* m_colors;
};

} // namespace kit
