#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kit {

// Whatever holds the keyboard: the item with active focus in the focused window. Screens hide the
// keyboard by making it give up its focus. QML reaches it as the singleton FirstResponder.
class FirstResponder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit FirstResponder(QObject* parent = nullptr);

    // Ends editing in whatever field has the keyboard, in any window; does nothing when none has it.
    Q_INVOKABLE static void resign();
};

} // namespace kit
