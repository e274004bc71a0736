#pragma once

#include "kit/fatal_error.h"

#include <QJSEngine>
#include <QString>

class QQmlEngine;

namespace kit {

// The process-wide object of a QML singleton that holds state: the composition root (or a test) makes
// it and installs it; C++ callers and QML's create() get that one, and none installed is a fatal error.
// The owner's end uninstalls it.
template <typename T>
class InstalledSingleton {
public:
    static T& sharedInstance()
    {
        if (!s_installed)
            fatalError(QStringLiteral("No %1 installed").arg(QLatin1String(T::staticMetaObject.className())));
        return *s_installed;
    }
    // The installed object, or nullptr.
    static T* installed() { return s_installed; }
    // Not owned; nullptr uninstalls.
    static void setSharedInstance(T* instance)
    {
        s_installed = instance;
        s_installedBase = instance;
    }
    // The installed object, which the engine must not delete.
    static T* create(QQmlEngine*, QJSEngine*)
    {
        T& instance = sharedInstance();
        QJSEngine::setObjectOwnership(&instance, QJSEngine::CppOwnership);
        return &instance;
    }

protected:
    InstalledSingleton() = default;
    ~InstalledSingleton()
    {
        // Compared as this base: the derived part is gone by now.
        if (s_installedBase == this)
            setSharedInstance(nullptr);
    }

private:
    inline static T* s_installed = nullptr;
    inline static const InstalledSingleton* s_installedBase = nullptr;
};

} // namespace kit
