#pragma once

#include "kit/ui/engine_singleton.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kit {

// The look every list of the app shares: its separator lines, their leading inset and its background.
// It is the app's: a list that sets it changes every list drawn afterwards, wherever it is. QML reaches
// it as the singleton ListAppearance, which the composition root installs in its engine.
class ListAppearance : public QObject, public EngineSingleton<ListAppearance> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool showsSeparators READ showsSeparators NOTIFY changed)
    Q_PROPERTY(qreal separatorInset READ separatorInset NOTIFY changed)
    // Lists and their rows lie on the app's background colour rather than the system's.
    Q_PROPERTY(bool usesAppBackground READ usesAppBackground NOTIFY changed)

public:
    // The platform's own list look, until a list sets the app's.
    static constexpr qreal defaultSeparatorInset = 16;

    // No default constructor: Qt 6.4 would make its own singleton instead of calling create().
    explicit ListAppearance(QObject* parent);

    bool showsSeparators() const { return m_showsSeparators; }
    qreal separatorInset() const { return m_separatorInset; }
    bool usesAppBackground() const { return m_usesAppBackground; }

    // No separators, a zero inset and the app's background, from now on for every list.
    Q_INVOKABLE void applyAppListAppearance();
    // Back to the platform's look, for tests.
    void reset();

Q_SIGNALS:
    void changed();

private:
    bool m_showsSeparators = true;
    qreal m_separatorInset = defaultSeparatorInset;
    bool m_usesAppBackground = false;
};

} // namespace kit
