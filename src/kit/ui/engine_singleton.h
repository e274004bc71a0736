#pragma once

#include "kit/fatal_error.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

namespace kit {

// The object that a QML singleton of type T stands for in one engine: its owner (the composition root
// for the app's engine, a test for its own) installs it there before the engine first reads the
// singleton; QML's create() hands that one out, and none installed in the engine is a fatal error.
// Nothing is kept process-wide, so two engines may show two objects.
template <typename T>
class EngineSingleton {
public:
    // Not owned; it must outlive the engine's use of it.
    static void installIn(QQmlEngine& engine, T& instance)
    {
        engine.setProperty(key(), QVariant::fromValue(QPointer<T>(&instance)));
    }
    // The object installed in the engine, or nullptr.
    static T* installedIn(const QQmlEngine& engine)
    {
        return engine.property(key()).template value<QPointer<T>>();
    }
    // The engine's object, which the engine must not delete.
    static T* create(QQmlEngine* engine, QJSEngine*)
    {
        T* instance = engine ? installedIn(*engine) : nullptr;
        if (!instance)
            fatalError(QStringLiteral("No %1 installed in this QML engine")
                           .arg(QLatin1String(T::staticMetaObject.className())));
        QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }

protected:
    EngineSingleton() = default;
    ~EngineSingleton() = default;

private:
    // A dynamic property of the engine, named for the type.
    static const char* key() { return T::staticMetaObject.className(); }
};

} // namespace kit
